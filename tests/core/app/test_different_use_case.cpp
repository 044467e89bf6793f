// The different-files filter through the use-case layer: the worked example's scores and
// copies, the scan of the target folder it hands on, a target folder that cannot be made,
// and the progress bar's steps.
#include "core/app/songrove_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::app;

namespace {

struct Positions final : Progress {
    std::vector<qint64> seen;
    qint64 total = -1;
    bool ended = false;
    void begin(qint64 t) override { total = t; }
    bool step(const ProgressStep &s) override
    {
        seen.push_back(s.done);
        return true;
    }
    void end() override { ended = true; }
};

class DifferentUseCase : public ::testing::Test
{
protected:
    // The worked example: "Love" is in "love forever" both ways round, so rows 2 and 3 score
    // 2 each and nothing else matches; at 50 % only rows 1 and 4 pass.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString songs = m_dir.filePath(QStringLiteral("songs"));
        ASSERT_TRUE(QDir().mkpath(songs));
        const char *names[] = {"one.kar", "two.kar", "three.kar", "four.kar"};
        const char *titles[] = {"", "Love", "love forever", ""};
        for (int i = 0; i < 4; ++i) {
            StoredRow row;
            row[0] = QString::fromLatin1(names[i]);
            row[1] = songs + QLatin1Char('/');
            row[2] = QString::fromLatin1(titles[i]);
            row[6] = QString::number(1001 * (i + 1));
            m_app.catalogue().appendStoredRow(row);
            QFile file(songs + QLatin1Char('/') + row[0]);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(names[i]);
        }
        m_app.activate();
        m_request.options.significance = 50;
    }

    QString target() const { return m_dir.filePath(QStringLiteral("target/New")); }

    // The cells left out (the comments, by default) take random numbers: distinct ones
    // that are in no other cell, so that they match nothing.
    static SongroveApp::Options distinctRandoms()
    {
        SongroveApp::Options options;
        options.random = [next = 90000](int) mutable { return next++; };
        return options;
    }

    QTemporaryDir m_dir;
    SongroveApp m_app{distinctRandoms()};
    DifferentRequest m_request;
};

} // namespace

TEST_F(DifferentUseCase, ScoresWithoutATargetCopyNothing)
{
    const DifferentOutcome outcome = m_app.differentFiles(m_request);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.result.scores, (Scores{0, 2, 2, 0}));
    EXPECT_EQ(outcome.result.copied, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(outcome.copied.tried, 0);
}

TEST_F(DifferentUseCase, CopiesThePassingFilesAndHandsOnTheScan)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("target"))));
    m_request.targetFolder = QStringLiteral("  ") + target() + QStringLiteral(" ");
    m_request.scanTarget = true;
    int scans = 0;
    const DifferentOutcome outcome = m_app.differentFiles(m_request, [&] {
        ++scans;
        EXPECT_EQ(m_app.settings().lastScanFolder, target());
    });
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(QDir(target()).entryList(QDir::Files), (QStringList{"four.kar", "one.kar"}));
}

TEST_F(DifferentUseCase, ATargetThatCannotBeMadeIsToldAndScansNothing)
{
    m_request.targetFolder = m_dir.filePath(QStringLiteral("missing/deeper/New"));
    m_request.scanTarget = true;
    int scans = 0;
    Positions bar;
    const DifferentOutcome outcome = m_app.differentFiles(
        m_request, [&] { ++scans; }, bar);
    EXPECT_EQ(outcome.status, Status::Failed);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_TRUE(outcome.messages[0].text.contains(*m_request.targetFolder));
    EXPECT_EQ(scans, 0);
    EXPECT_TRUE(bar.ended);
}

TEST_F(DifferentUseCase, TheBarStepsOncePerInterval)
{
    // 30 rows: a step every floor(49 * 900 / 798) = 55 of the 37,800 comparisons.
    for (int r = 5; r <= 30; ++r) {
        StoredRow row;
        row[0] = QStringLiteral("song%1.kar").arg(r);
        row[2] = QStringLiteral("title %1").arg(r);
        m_app.catalogue().appendStoredRow(row);
    }
    m_app.activate();
    Positions bar;
    ASSERT_TRUE(m_app.differentFiles(m_request, {}, bar).ok());
    EXPECT_EQ(bar.total, kDifferentProgressMaximum);
    ASSERT_FALSE(bar.seen.empty());
    EXPECT_TRUE(std::is_sorted(bar.seen.begin(), bar.seen.end()));
    EXPECT_EQ(bar.seen.back(), 37800 / 55);
}
