#pragma once

#include "core/text/work_progress.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>

// How a long use case tells the program around it how far it has come, and learns whether
// to go on. The window shows it as the busy cursor and a progress bar, the command line as
// a percentage on a terminal; a caller that wants nothing passes noProgress().
namespace songrove::app {

// Where a piece of work stands: `done` of `total` on the work's own scale (the scan's
// progress bar runs from 0 to 100, the different-files filter's from 0 to 798), or, with a
// total of 0, a bare count of the items done so far.
struct ProgressStep {
    qint64 done = 0;
    qint64 total = 0;

    bool counted() const { return total <= 0; }
    // From 0 to 1; 0 for a bare count.
    double fraction() const
    {
        return total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    }
};

// The front end's side. A use case calls begin() once, step() at a bounded rate (as often as
// its rule moves a bar, or through a ProgressRate), and end() once, also after a failure.
class Progress
{
public:
    virtual ~Progress() = default;
    // The work starts; `total` is the end of its scale (0: it counts items).
    virtual void begin(qint64 total) { Q_UNUSED(total); }
    // The chance to repaint. False asks the work to stop as soon as it safely can; what was
    // done stays done. Work that cannot stop midway goes on to its end.
    virtual bool step(const ProgressStep &step) = 0;
    virtual void end() {}
};

// Shows nothing and never asks to stop.
Progress &noProgress();

// begin() when made, end() when it goes, and a stop asked for remembered.
class ProgressScope
{
public:
    ProgressScope(Progress &progress, qint64 total);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    // Passes the position on; false once a stop was asked for.
    bool step(qint64 done);
    bool stopped() const { return m_stopped; }
    qint64 total() const { return m_total; }

private:
    Progress &m_progress;
    qint64 m_total;
    bool m_stopped = false;
};

// The rate bound for work that could report every item it passes: a position goes on to
// the Progress only when at least `interval` milliseconds passed since the last one that
// went, and the clock is read only every so many items. The first call always goes on, and
// so does the last position (finish()). Made, it calls begin(); gone, end().
class ProgressRate
{
public:
    static constexpr int kDefaultIntervalMs = 50;

    ProgressRate(Progress &progress, qint64 total, int intervalMs = kDefaultIntervalMs);
    ~ProgressRate();
    ProgressRate(const ProgressRate &) = delete;
    ProgressRate &operator=(const ProgressRate &) = delete;

    // Cheap enough to call for every item; false once a stop was asked for.
    bool step(qint64 done)
    {
        m_last = done;
        if (m_sentOnce && done - m_checked < m_stride)
            return !m_stopped;
        return slowStep(done);
    }
    // Sends the last position given, unless it went already (the destructor calls it).
    void finish();
    bool stopped() const { return m_stopped; }

private:
    bool slowStep(qint64 done);

    Progress &m_progress;
    qint64 m_total;
    int m_intervalMs;
    qint64 m_stride;
    qint64 m_checked = 0;
    qint64 m_sent = -1;
    qint64 m_last = 0;
    bool m_sentOnce = false;
    bool m_stopped = false;
    bool m_finished = false;
    QElapsedTimer m_clock;
};

// A share of a front end's progress for one use case of several that run as one command:
// the positions it reports move the whole from `from` to `to` (fractions of the whole), and
// its begin() and end() pass on as a nested pair.
class ProgressPart final : public Progress
{
public:
    ProgressPart(Progress &whole, double from, double to) : m_whole(whole), m_from(from), m_to(to)
    {
    }

    void begin(qint64) override { m_whole.begin(kScale); }
    bool step(const ProgressStep &step) override
    {
        const double at = m_from + (m_to - m_from) * step.fraction();
        return m_whole.step({qint64(at * kScale), kScale});
    }
    void end() override { m_whole.end(); }

private:
    static constexpr qint64 kScale = 10000;
    Progress &m_whole;
    double m_from;
    double m_to;
};

// One bar for the pieces of work below a use case that report their own done of total
// (rows, bytes): they pass on through a ProgressRate on a scale of kScale, each over the
// share of it that it is given. Made, it calls begin(); gone, it ends full and calls end().
class WorkBar
{
public:
    static constexpr qint64 kScale = 10000;

    explicit WorkBar(Progress &progress) : m_rate(progress, kScale) {}
    // The work is over, whatever its pieces reported last: the bar ends full.
    ~WorkBar() { m_rate.step(kScale); }
    WorkBar(const WorkBar &) = delete;
    WorkBar &operator=(const WorkBar &) = delete;

    // The progress of a piece that moves the bar from `from` to `to` (fractions of it).
    WorkProgress piece(double from, double to)
    {
        const qint64 start = qint64(from * kScale);
        const qint64 end = qint64(to * kScale);
        return [this, start, end](qint64 done, qint64 total) {
            if (total > 0)
                m_rate.step(start + qint64(double(end - start) * double(done) / double(total)));
        };
    }
    // The whole bar for one piece of work.
    WorkProgress whole() { return piece(0, 1); }
    bool stopped() const { return m_rate.stopped(); }

private:
    ProgressRate m_rate;
};

} // namespace songrove::app
