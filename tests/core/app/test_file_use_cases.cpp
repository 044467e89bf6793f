// The renamings, their undo, the copy and the play check through the use-case layer: what
// each tells and in which order, the status marker of a complex renaming, the scan a copy
// hands on, and which file a row would have played.
#include "core/app/songrove_app.h"

#include "core/fileops/messages.h"
#include "fixtures/kar_builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::app;

namespace {

// Each test gets its own folder with two files and a catalogue whose rows 1 and 2 name them. Each
// file holds only its own name as text, so a test that needs a real song must write one first.
class FileUseCases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The slash at the end matters: the tests build paths by joining this string and a file
        // name directly.
        m_songs = m_dir.filePath(QStringLiteral("songs")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(m_songs));
        for (const char *name : {"a.kar", "b.kar"}) {
            QFile file(m_songs + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
            StoredRow row;
            row[0] = QString::fromLatin1(name);
            row[1] = m_songs;
            // The titles become "Song a.kar" and "Song b.kar". The word "Song b" therefore finds
            // only row 2, and a renaming by title gives a name with two endings.
            row[2] = QStringLiteral("Song %1").arg(QString::fromLatin1(name));
            m_app.catalogue().appendStoredRow(row);
        }
        m_app.activate();
    }

    // Static because it runs while m_app is being initialised. With the journal in the test's own
    // folder, no earlier renaming can be there to undo.
    static SongroveApp::Options journalIn(const QTemporaryDir &dir)
    {
        SongroveApp::Options options;
        options.journalPath = dir.filePath(QStringLiteral("last-renaming.journal"));
        return options;
    }

    // The callback keeps a pointer to the fixture and adds to m_told, so a test that counts per
    // pass has to clear the list itself.
    TellFailure collect()
    {
        return [this](const QString &message) { m_told << message; };
    }

    // Must stay declared before m_app: members are initialised in this order, and m_app's journal
    // path is taken from this folder.
    QTemporaryDir m_dir;
    SongroveApp m_app{journalIn(m_dir)};
    QString m_songs;
    QStringList m_told;
};

} // namespace

TEST_F(FileUseCases, RenameFromTheNameColumnTellsTheCountAndIsUndone)
{
    EXPECT_FALSE(m_app.undoAvailable());
    // Only the cell changes here; the file keeps the name a.kar until the renaming runs.
    m_app.catalogue().setCell(Column::Name, 1, QStringLiteral("new.kar"));
    const RenameOutcome renamed = m_app.renameFromNameColumn(collect());
    ASSERT_TRUE(renamed.ok());
    EXPECT_TRUE(m_told.isEmpty());
    // Row 2 still carries its file's name, so the count is 1 and not 2.
    EXPECT_EQ(renamed.messages,
              (std::vector<Message>{{MessageKind::Result, fileopsmsg::renamedLabel(1)}}));
    EXPECT_TRUE(QFile::exists(m_songs + QStringLiteral("new.kar")));
    EXPECT_TRUE(m_app.undoAvailable());
    // The rename from the name column leaves the status bar as it was.
    EXPECT_FALSE(m_app.renamedCount());

    const UndoOutcome undone = m_app.undoLastRenaming();
    ASSERT_TRUE(undone.ok());
    EXPECT_EQ(undone.messages,
              (std::vector<Message>{{MessageKind::Result, fileopsmsg::undoneLabel(1)}}));
    EXPECT_TRUE(QFile::exists(m_songs + QStringLiteral("a.kar")));
    EXPECT_EQ(m_app.catalogue().cell(Column::Name, 1), QStringLiteral("a.kar"));

    // One undo uses up the renaming. A second one is Cancelled, not Failed, and still says why.
    const UndoOutcome nothing = m_app.undoLastRenaming();
    EXPECT_EQ(nothing.status, Status::Cancelled);
    EXPECT_EQ(nothing.messages,
              (std::vector<Message>{{MessageKind::Result, fileopsmsg::kNothingToUndo}}));
}

TEST_F(FileUseCases, AFailureIsToldAsItHappensOnlyWhileMessagesAreOn)
{
    for (const bool messages : {true, false}) {
        m_told.clear();
        m_app.settings().general.errorMessages = messages;
        // Both rows asked for one name: the second rename is refused.
        m_app.catalogue().setCell(Column::Name, 1, QStringLiteral("same.kar"));
        m_app.catalogue().setCell(Column::Name, 2, QStringLiteral("same.kar"));
        const RenameOutcome outcome = m_app.renameFromNameColumn(collect());
        // The report lists the refused row in both passes; the setting decides only whether the
        // callback hears of it.
        EXPECT_EQ(outcome.report.failures.size(), 1);
        EXPECT_EQ(m_told.size(), messages ? 1 : 0);
        EXPECT_EQ(outcome.text(MessageKind::Result), fileopsmsg::renamedLabel(1));
        // Puts a.kar back, so that the second pass starts from the same files.
        ASSERT_TRUE(m_app.undoLastRenaming().ok());
    }
}

TEST_F(FileUseCases, AComplexRenamingSetsTheStatusMarker)
{
    fileops::ComplexChoice none;
    const RenameOutcome refused = m_app.complexRename(none, collect());
    EXPECT_TRUE(refused.nothingChecked);
    EXPECT_EQ(refused.messages,
              (std::vector<Message>{{MessageKind::Warning, fileopsmsg::kNothingChecked}}));
    EXPECT_FALSE(m_app.renamedCount());

    fileops::ComplexChoice songName;
    songName.checked[1] = true; // "Name of song" in the default order
    const RenameOutcome renamed = m_app.complexRename(songName, collect());
    ASSERT_TRUE(renamed.ok());
    // Unlike the renaming from the name column, this one gives no result message; its count is
    // read from renamedCount().
    EXPECT_TRUE(renamed.messages.empty());
    EXPECT_EQ(m_app.renamedCount(), 2);
    // The title "Song a.kar" is taken whole and the file's ending is added after it.
    EXPECT_TRUE(QFile::exists(m_songs + QStringLiteral("Song a.kar.kar")));
}

TEST_F(FileUseCases, ACopyTellsWhatStoppedItAndHandsOnTheScan)
{
    fileops::CopyFilesRequest request;
    request.targetFolder = m_dir.filePath(QStringLiteral("copies"));
    int scans = 0;
    // One counter serves the whole test, so the 1 expected after the first real copy also shows
    // that the cancelled call scanned nothing.
    const auto scan = [&] { ++scans; };

    const CopyOutcome noWord = m_app.copyFiles(request, true, scan);
    EXPECT_EQ(noWord.status, Status::Cancelled);
    EXPECT_EQ(noWord.messages,
              (std::vector<Message>{{MessageKind::Information, fileopsmsg::enterRequiredWord()}}));

    request.word = QStringLiteral("Song b");
    const CopyOutcome copied = m_app.copyFiles(request, true, scan);
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(copied.copied, 1);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(m_app.settings().lastScanFolder, request.targetFolder);
    // Again: the copy is there already, nothing is written over and nothing told.
    const CopyOutcome again = m_app.copyFiles(request);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.copied, 0);
    EXPECT_TRUE(again.messages.empty());

    // The earlier target lacked only its last folder and could be made; here the parent folders
    // are missing too.
    request.targetFolder = m_dir.filePath(QStringLiteral("no/such/copies"));
    const CopyOutcome failed = m_app.copyFiles(request, true, scan);
    EXPECT_EQ(failed.status, Status::Failed);
    ASSERT_EQ(failed.messages.size(), 1u);
    EXPECT_EQ(failed.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(scans, 1);
}

TEST_F(FileUseCases, OnlyASongIsHandedToThePlayer)
{
    // Row 1's file holds no MIDI data, row 2's is a karaoke file.
    QFile song(m_songs + QStringLiteral("b.kar"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(fixtures::plainKar("Song"));
    // Closing writes out the buffered bytes before playCheck looks at the file by its path.
    song.close();
    const PlayOutcome played = m_app.playCheck(2);
    ASSERT_TRUE(played.ok());
    EXPECT_EQ(played.path, m_songs + QStringLiteral("b.kar"));
    // The temporary folder may be reached through a link, so the resolved path is compared in
    // canonical form.
    EXPECT_EQ(played.check.resolvedPath, QFileInfo(played.path).canonicalFilePath());

    const PlayOutcome refused = m_app.playCheck(1);
    EXPECT_EQ(refused.status, Status::Failed);
    EXPECT_EQ(refused.messages,
              (std::vector<Message>{
                  {MessageKind::Error, fileops::playRefusal(refused.check, refused.path)}}));
    // Both rows end in .kar, so the verdict follows the file's content and not its name.
    EXPECT_EQ(refused.check.verdict, fileops::PlayVerdict::NotASong);
}
