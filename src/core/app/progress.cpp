/*
 * Carries positions from working code to a Progress and remembers a request to stop. ProgressScope
 * passes each position on, while ProgressRate thins them by item stride and by clock; both pair
 * begin() in the constructor with end() in the destructor.
 */
#include "core/app/progress.h"

namespace songrove::app {

namespace {

class NoProgress final : public Progress
{
public:
    bool step(const ProgressStep &) override { return true; }
};

// Items between two readings of the clock: a thousandth of a known total, else a fixed
// number, so that a million calls read the clock a thousand times.
constexpr qint64 kCountedStride = 256;
constexpr qint64 kStepsPerTotal = 1000;

} // namespace

Progress &noProgress()
{
    static NoProgress none;
    return none;
}

ProgressScope::ProgressScope(Progress &progress, qint64 total)
    : m_progress(progress), m_total(total)
{
    m_progress.begin(m_total);
}

ProgressScope::~ProgressScope()
{
    m_progress.end();
}

bool ProgressScope::step(qint64 done)
{
    if (!m_progress.step({done, m_total}))
        m_stopped = true;
    return !m_stopped;
}

// The stride is at least 1, since a total under 1000 divides to 0; a total of 10000 gives 10.
ProgressRate::ProgressRate(Progress &progress, qint64 total, int intervalMs)
    : m_progress(progress),
      m_total(total),
      m_intervalMs(intervalMs),
      m_stride(total > 0 ? std::max<qint64>(1, total / kStepsPerTotal) : kCountedStride)
{
    m_progress.begin(m_total);
    m_clock.start();
}

ProgressRate::~ProgressRate()
{
    finish();
    m_progress.end();
}

bool ProgressRate::slowStep(qint64 done)
{
    // Noted even when nothing is sent, so the next clock reading is again a full stride away.
    m_checked = done;
    if (m_sentOnce && m_clock.elapsed() < m_intervalMs)
        return !m_stopped;
    m_sentOnce = true;
    m_sent = done;
    m_clock.restart();
    if (!m_progress.step({done, m_total}))
        m_stopped = true;
    return !m_stopped;
}

void ProgressRate::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Nothing is sent when no step was made, when the last position went already, or after a stop.
    if (m_sentOnce && m_sent != m_last && !m_stopped && !m_progress.step({m_last, m_total}))
        m_stopped = true;
}

} // namespace songrove::app
