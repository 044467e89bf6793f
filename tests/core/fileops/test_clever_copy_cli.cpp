// songrove-cli clever-rename and copy, run as a user runs them, on real files.
#include "core/catalogue/catalogue.h"
#include "core/fileops/messages.h"
#include "core/listfile/list_commands.h"

#include "support/cli_run.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace songrove;
using songrove::testing::readBytes;
using songrove::testing::runCli;
using songrove::testing::writeBytes;

namespace {

// Songs in a folder, a list of them (name, singer, marked) and the program's data folder.
struct Songs {
    struct Row {
        QString name;
        QString singer;
        bool marked = false;
    };
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/songs/");

    // Writes one small file and one table row for each song, saves the table as list.sgl and
    // returns its path. The list lies beside the songs folder, not in it, so files(folder) shows
    // songs alone.
    QString list(std::initializer_list<Row> rows)
    {
        QDir().mkpath(folder);
        Catalogue c;
        c.setRowCount(int(rows.size()));
        int r = 0;
        for (const Row &row : rows) {
            ++r;
            writeBytes(folder + row.name, row.name.toUtf8());
            c.setCell(Column::Name, r, row.name);
            c.setCell(Column::Location, r, folder);
            c.setCell(Column::Singer, r, row.singer);
            if (row.marked)
                c.ToggleMark(r);
        }
        const QString path = dir.path() + QStringLiteral("/list.sgl");
        // ASSERT_TRUE needs a function that returns void; here a failed write is recorded and the
        // test runs on.
        EXPECT_TRUE(listfile::writeListFile(c, path).ok());
        return path;
    }
    songrove::testing::CliRun run(const QStringList &args) const
    {
        // A renaming and a later undo-rename both get this data folder. undo-rename is given no
        // path, so it finds the earlier run through the folder, and the data of the user running
        // the tests stays out of play.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        return runCli(args, env);
    }
    QStringList files(const QString &in) const
    {
        return QDir(in).entryList(QDir::Files, QDir::Name);
    }
};

TEST(CleverCopyCli, CleverRenameWritesTheListAndCanBeUndone)
{
    Songs s;
    // Found folded ("BEATLES"), put in front as typed; the second half of a name does not count.
    const QString list = s.list({{"Help.kar", "BEATLES"},
                                 {"Beatles -- Help.kar", "x"},
                                 {"Queen.kar", "Queen"},
                                 {"Yesterday (Beatles).kar", "Beatles"}});
    // Row 1 would become "Beatles -- Help.kar", which row 2's file already has, so it is refused.
    // Row 2 has the word in the first half of its name and row 3 lacks it. That leaves row 4 as
    // the one renamed.
    const QString out = s.dir.path() + QStringLiteral("/out.sgl");
    const auto run = s.run(
        {"clever-rename", list, "--word", "Beatles", "--condition", "1", "--out", out});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString(); // one was refused
    EXPECT_EQ(run.out, fileopsmsg::cleverRenamed(1) + '\n');
    EXPECT_EQ(run.err, fileopsmsg::nameColumnFailure(s.folder + "Help.kar", true) + '\n');
    EXPECT_EQ(s.files(s.folder),
              QStringList({"Beatles -- Help.kar", "Beatles -- Yesterday (Beatles).kar", "Help.kar",
                           "Queen.kar"}));
    Catalogue written;
    ASSERT_TRUE(listfile::openListFile(written, out).ok());
    EXPECT_EQ(written.cell(Column::Name, 1), "Help.kar"); // refused: the name it still has
    EXPECT_EQ(written.cell(Column::Name, 4), "Beatles -- Yesterday (Beatles).kar");

    EXPECT_EQ(s.run({"undo-rename"}).exitCode, 0);
    EXPECT_EQ(
        s.files(s.folder),
        QStringList({"Beatles -- Help.kar", "Help.kar", "Queen.kar", "Yesterday (Beatles).kar"}));

    // Exit code 2 stands for a command that can't be carried out as given (no word, an option
    // without its value, a condition out of range, a list that doesn't exist), as against 1 for a
    // run in which a song was refused.
    for (const QStringList &args :
         {QStringList{"clever-rename", list}, QStringList{"clever-rename", list, "--word"},
          QStringList{"clever-rename", list, "--word", "x", "--condition", "3"},
          QStringList{"clever-rename", s.dir.path() + "/none.sgl", "--word", "x"}})
        EXPECT_EQ(s.run(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST(CleverCopyCli, CopyByWordOrMarkNeverOverwrites)
{
    Songs s;
    const QString list = s.list(
        {{"a.kar", "Beatles", true}, {"b.kar", "BEATLES"}, {"c.kar", "Queen", true}});
    const QString to = s.dir.path() + QStringLiteral("/to");
    // Case is ignored here, so rows 1 and 2 match. Row 3 is marked, but without --checked its mark
    // counts for nothing. The target folder doesn't exist yet and is made by the run.
    auto run = s.run({"copy", list, "--to", to, "--pattern", "beatles"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, fileopsmsg::copiedCount(2, 2) + '\n');
    EXPECT_EQ(s.files(to), QStringList({"a.kar", "b.kar"}));

    writeBytes(to + "/a.kar", "kept");
    run = s.run({"copy", list, "--to", to, "--checked"});
    EXPECT_EQ(run.exitCode, 1); // one of two was not copied
    EXPECT_EQ(run.out, fileopsmsg::copiedCount(1, 2) + '\n');
    EXPECT_TRUE(run.err.startsWith(fileopsmsg::notCopied(s.folder + "a.kar", "")));
    EXPECT_EQ(readBytes(to + "/a.kar"), "kept");
    EXPECT_EQ(s.files(to), QStringList({"a.kar", "b.kar", "c.kar"}));

    // Case sensitive, nothing matches: nothing is copied and no folder is made.
    run = s.run({"copy", list, "--to", to + "/none", "--pattern", "beatles", "--case-sensitive"});
    EXPECT_EQ(run.out, fileopsmsg::copiedCount(0, 0) + '\n');
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(QDir(to + "/none").exists());

    // Just the last folder of a path is made: "to" exists by now, but "no" does not, so "such"
    // can't be created in it.
    run = s.run({"copy", list, "--to", to + "/no/such", "--checked"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Can't create folder " + to + "/no/such: "));
    for (const QStringList &args :
         {QStringList{"copy", list, "--pattern", "x"}, QStringList{"copy", list, "--to", to},
          QStringList{"copy", list, "--to", to, "--pattern", "x", "--checked"},
          QStringList{"copy", list, "--to", to, "--pattern", ""}})
        EXPECT_EQ(s.run(args).exitCode, 2) << args.join(' ').toStdString();
}

// Killed at any moment of copying 3,000 songs: every file under a name in the target is a
// whole copy of its song, and nothing else is there.
TEST(CleverCopyCli, AKilledCopyLeavesOnlyWholeFiles)
{
    Songs s;
    QDir().mkpath(s.folder);
    Catalogue c;
    constexpr int kSongs = 3000;
    c.setRowCount(kSongs);
    for (int r = 1; r <= kSongs; ++r) {
        const QString name = QStringLiteral("song%1.kar").arg(r);
        // Each song has a length of its own, 20001 bytes for song1 up to 23000 for song3000, so a
        // cut-off copy or another song's bytes can't pass as equal even where the letter repeats,
        // as for song1 and song27.
        writeBytes(s.folder + name, QByteArray(20000 + r, char('a' + r % 26)));
        c.setCell(Column::Name, r, name);
        c.setCell(Column::Location, r, s.folder);
    }
    c.SetCheckAll(true);
    const QString list = s.dir.path() + QStringLiteral("/many.sgl");
    ASSERT_TRUE(listfile::writeListFile(c, list).ok());

    for (const int delayMs : {10, 40, 120, 400}) {
        const QString to = s.dir.path() + QStringLiteral("/to%1").arg(delayMs);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), s.dir.path() + QStringLiteral("/data"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(SONGROVE_CLI_PATH), {"copy", list, "--to", to, "--checked"});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(delayMs);
        // On Unix this is SIGKILL, which a process can't catch, so it gets no chance to tidy up a
        // half-written file.
        process.kill();
        ASSERT_TRUE(process.waitForFinished());
        // Hidden entries are listed too, so a leftover temporary file under a dotted name would be
        // seen. After an early kill the folder may be missing or empty; the list is then empty as
        // well, which is a permitted outcome.
        const QStringList there = QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
        for (const QString &name : there) {
            ASSERT_TRUE(name.startsWith("song")) << name.toStdString();
            ASSERT_EQ(readBytes(to + '/' + name), readBytes(s.folder + name)) << name.toStdString();
        }
    }
}

} // namespace
