// The different-files filter: scores, activation step, copy and the scan of the copies.
#include "core/app/songrove_app.h"

#include <algorithm>
#include <cmath>

namespace songrove::app {

namespace {

// The bar's position after a fraction of the scoring of n rows: one step every
// floor(49 n^2 / 798) of the 42 n^2 comparisons; none while that is 0.
class DifferentBar
{
public:
    explicit DifferentBar(int rows)
        : m_interval(std::floor(49.0 * rows * double(rows) / kDifferentProgressMaximum)),
          m_comparisons(42.0 * rows * double(rows))
    {
    }
    qint64 position(double done)
    {
        if (m_interval > 0)
            m_position = qint64(std::min<double>(kDifferentProgressMaximum,
                                                 std::floor(done * m_comparisons / m_interval)));
        return m_position;
    }

private:
    double m_interval;
    double m_comparisons;
    qint64 m_position = 0;
};

} // namespace

DifferentOutcome SongroveApp::differentFiles(const DifferentRequest &request,
                                             const std::function<void()> &newScan,
                                             Progress &progress)
{
    DifferentOutcome outcome;
    // The scoring works on the table as stored, and its working texts never enter the
    // table: whatever stores the table meanwhile (an activation, a focus change) stores the
    // user's texts.
    m_catalogue.StoreTable();
    {
        ProgressScope bar(progress, kDifferentProgressMaximum);
        DifferentBar position(std::max(0, m_catalogue.rowCount()));
        const RandomDraw draw = [this] { return random(kLargestRandomCell + 1); };
        outcome.result = runDifferent(m_catalogue, request.options, draw,
                                      [&](double done) { bar.step(position.position(done)); });
        activate();
        if (request.targetFolder)
            outcome.copied = copyDifferentFiles(m_catalogue, outcome.result.copied,
                                                *request.targetFolder);
    }
    if (outcome.copied.failure) {
        outcome.fail(MessageKind::Error, *outcome.copied.failure);
        return outcome;
    }
    if (request.targetFolder && request.scanTarget) {
        m_settings.lastScanFolder = differentTargetFolder(*request.targetFolder);
        if (newScan)
            newScan();
    }
    return outcome;
}

} // namespace songrove::app
