// New scan through the use-case layer: the question about unsaved changes, a cancelled or
// vanished folder, and a walk with its progress bar and its count.
#include "core/app/songrove_app.h"

#include "core/scan/messages.h"
#include "fixtures/fixture_tree.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::app;

namespace {

// Every call the use case makes to its progress, in order: "begin", a position, "end".
struct Recorder final : Progress {
    QStringList calls;
    void begin(qint64 total) override { calls << QStringLiteral("begin %1").arg(total); }
    bool step(const ProgressStep &s) override
    {
        calls << QString::number(s.done);
        return true;
    }
    void end() override { calls << QStringLiteral("end"); }
};

ScanQuestions answering(const QString &folder, bool goOn = true, int *asked = nullptr)
{
    ScanQuestions ask;
    ask.goOnWithChanges = [goOn, asked] {
        if (asked)
            ++*asked;
        return goOn;
    };
    ask.chooseFolder = [folder](const QString &) { return folder; };
    return ask;
}

class ScanUseCase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.isValid());
        for (const char *name : {"a.kar", "b.KAR", "c.Kar", "sub/d.kar"})
            ASSERT_TRUE(m_tree.addFile(QString::fromLatin1(name), "not midi"));
    }
    fixtures::FixtureTree m_tree;
};

} // namespace

TEST_F(ScanUseCase, AWalkFillsTheTableWithItsProgressAroundIt)
{
    SongroveApp app;
    Recorder bar;
    QString startedAt = QStringLiteral("unasked");
    ScanQuestions ask = answering(m_tree.path());
    ask.chooseFolder = [&](const QString &last) {
        startedAt = last;
        bar.calls << QStringLiteral("folder");
        return m_tree.path();
    };
    const ScanOutcome outcome = app.newScan(ask, bar);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.walked);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(startedAt, QString());
    EXPECT_EQ(bar.calls, (QStringList{"begin 100", "folder", "0", "end"}));
    EXPECT_EQ(app.catalogue().rowCount(), 3);
    EXPECT_TRUE(app.tableShown());
    EXPECT_EQ(app.scanCounter(), 1);
    EXPECT_EQ(app.settings().lastScanFolder, m_tree.path());
    EXPECT_TRUE(app.catalogue().modified);
    EXPECT_TRUE(app.catalogue().mainStore);
}

TEST_F(ScanUseCase, UnsavedChangesOfAShownTableAreAskedAboutFirst)
{
    SongroveApp app;
    ASSERT_TRUE(app.newScan(answering(m_tree.path())).ok());
    app.setRenamedCount(3);
    int asked = 0;
    // Left open: nothing is scanned, nothing counted.
    const ScanOutcome waiting = app.newScan(answering(m_tree.path(), false, &asked));
    EXPECT_EQ(waiting.status, Status::Waiting);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app.scanCounter(), 1);
    EXPECT_EQ(app.renamedCount(), 3);
    // Saved or given up: no question.
    app.discardChanges();
    EXPECT_TRUE(app.newScan(answering(m_tree.path(), false, &asked)).ok());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app.scanCounter(), 2);
    EXPECT_FALSE(app.renamedCount());
}

TEST_F(ScanUseCase, ACancelledOrVanishedFolderWalksNothing)
{
    SongroveApp app;
    ASSERT_TRUE(app.newScan(answering(m_tree.path())).ok());
    app.catalogue().setCell(Column::Number, 2, QStringLiteral("V 2"));
    app.discardChanges();
    for (const QString &folder : {QString(), m_tree.filePath(QStringLiteral("gone"))}) {
        Recorder bar;
        const ScanOutcome outcome = app.newScan(answering(folder), bar);
        EXPECT_FALSE(outcome.walked);
        EXPECT_EQ(bar.calls, (QStringList{"begin 100", "end"}));
        EXPECT_EQ(outcome.status, folder.isEmpty() ? Status::Cancelled : Status::Failed);
        // Told to the command line, which names a folder; the window asked for an existing one.
        EXPECT_TRUE(outcome.messages.empty());
        if (!folder.isEmpty()) {
            EXPECT_EQ(outcome.scan.end, ScanEnd::MissingFolder);
            EXPECT_EQ(outcome.scan.message->text, scanmsg::missingFolder(folder));
        }
        // The table as it was, marks included.
        EXPECT_EQ(app.catalogue().rowCount(), 3);
        EXPECT_EQ(app.catalogue().cell(Column::Number, 2), QStringLiteral("V 2"));
        EXPECT_EQ(app.settings().lastScanFolder, m_tree.path());
    }
    EXPECT_EQ(app.scanCounter(), 3);
}
