// The renaming commands of songrove-cli, run as a user runs them, on real files.
#include "core/catalogue/catalogue.h"
#include "core/fileops/messages.h"
#include "core/listfile/list_commands.h"
#include "core/settings/settings_file.h"

#include "support/file_bytes.h"
#include "support/pty_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

using namespace songrove;
using songrove::testing::readBytes;
using songrove::testing::writeBytes;

namespace {

// An exitCode of -1 stands for a run that did not end normally; a program's own status is never
// negative here.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// A folder of songs (each file holds the name it was made with), list files of them, and
// the program's own data folder for the journal.
struct Workspace {
    // The order of these members matters: the paths below are built from dir, and journal from
    // dataHome, as they are initialised in turn. The folder and all in it go when the Workspace
    // does.
    QTemporaryDir dir;
    QString songs = dir.path() + QStringLiteral("/songs/");
    QString dataHome = dir.path() + QStringLiteral("/data");
    QString journal = dataHome + QStringLiteral("/songrove/last-renaming.journal");

    // Only the songs folder is made. The data folder is left out, so a renaming has to create it
    // before it can keep a journal.
    Workspace() { QDir().mkpath(songs); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the journal inside the temporary folder; otherwise a test would write over, or
        // undo, the last renaming of whoever runs it.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        return env;
    }
    CliResult run(const QStringList &args) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(SONGROVE_CLI_PATH), args);
        CliResult r;
        // After two minutes, or if the program cannot be started, the result stays at -1 with
        // empty texts. A program still running is killed as process goes out of scope.
        if (!process.waitForFinished(120000))
            return r;
        // A crash is also given as -1, so it cannot pass for one of the statuses 0, 1 and 2 that
        // the tests expect.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
    // A list of the given names (column 3 from songNames) whose files exist.
    QString list(const QString &file, const QStringList &names, const QStringList &songNames = {},
                 bool makeFiles = true)
    {
        Catalogue c;
        c.setRowCount(static_cast<int>(names.size()));
        for (int r = 1; r <= c.rowCount(); ++r) {
            // Rows count from 1 and the lists from 0, hence r - 1. A row beyond the end of
            // songNames gets an empty song name.
            const QString &name = names[r - 1];
            // The content is the file's first name, so a later test can tell which file it has in
            // hand whatever it is called by then. An edited list passes makeFiles as false: its
            // names are wishes, and creating them would put files in the way of the renaming.
            if (makeFiles && !QFile::exists(songs + name))
                writeBytes(songs + name, name.toUtf8());
            c.setCell(Column::Name, r, name);
            c.setCell(Column::Location, r, songs);
            c.setCell(Column::SongName, r, r - 1 < songNames.size() ? songNames[r - 1] : QString());
        }
        const QString path = dir.path() + QLatin1Char('/') + file;
        // EXPECT and not ASSERT, as the latter returns without a value and this method has to give
        // back a path.
        EXPECT_TRUE(listfile::writeListFile(c, path).ok());
        return path;
    }
    QString settings(bool column3) const
    {
        Settings s;
        // parts[1] is the song name, the only part that is ever checked here. With false nothing
        // is checked and the program has nothing to compose.
        s.complexRename.parts[1] = column3;
        const QString path = dir.path() + QStringLiteral("/prop.dat");
        // A true result would be an error. Each call writes the same prop.dat, so the latest call
        // decides what a run reads from it.
        EXPECT_FALSE(settingsfile::saveSettings(path, s, QDateTime::currentDateTime()));
        return path;
    }
    // Sorted by name, so expected lists must be written in that order; Cyrillic names come after
    // Latin ones.
    QStringList files() const { return QDir(songs).entryList(QDir::Files, QDir::Name); }
};

TEST(RenameCli, RenameWritesTheListAndUndoGivesTheNamesBack)
{
    Workspace w;
    const QString stored = w.list(
        QStringLiteral("stored.sgl"),
        {QStringLiteral("a.kar"), QStringLiteral("b.kar"), QStringLiteral("c.kar")});
    // Row 1 asks for a free name, row 2 for one that the third file holds, and row 3 for the name
    // it has. That makes one renaming, one refusal and one row with nothing to do.
    const QString edited = w.list(
        QStringLiteral("edited.sgl"),
        {QStringLiteral("Первая.kar"), QStringLiteral("c.kar"), QStringLiteral("c.kar")}, {},
        false);
    const QString out = w.dir.path() + QStringLiteral("/out.sgl");

    const CliResult renamed = w.run(
        {QStringLiteral("rename"), stored, edited, QStringLiteral("--out"), out});
    EXPECT_EQ(renamed.exitCode, 1) << renamed.err.toStdString(); // one was refused
    // The unchanged third row is neither counted nor reported as a failure.
    EXPECT_EQ(renamed.out, fileopsmsg::renamedLabel(1) + QLatin1Char('\n'));
    EXPECT_EQ(renamed.err,
              fileopsmsg::nameColumnFailure(w.songs + QStringLiteral("b.kar"), false,
                                            QStringLiteral("c.kar"))
                  + QLatin1Char('\n'));
    EXPECT_EQ(w.files(),
              (QStringList{QStringLiteral("b.kar"), QStringLiteral("c.kar"),
                           QStringLiteral("Первая.kar")}));
    // The list given to --out must match the disk, not the wishes: the refused row goes back to
    // b.kar.
    Catalogue written;
    ASSERT_TRUE(listfile::openListFile(written, out).ok());
    EXPECT_EQ(written.cell(Column::Name, 1), QStringLiteral("Первая.kar"));
    EXPECT_EQ(written.cell(Column::Name, 2), QStringLiteral("b.kar")); // the name it still has

    const CliResult undone = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(undone.exitCode, 0);
    EXPECT_EQ(undone.out, fileopsmsg::undoneLabel(1) + QLatin1Char('\n'));
    EXPECT_EQ(
        w.files(),
        (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
    // A completed undo leaves nothing behind to undo, so a second one changes no file and says so.
    EXPECT_EQ(w.run({QStringLiteral("undo-rename")}).out,
              fileopsmsg::kNothingToUndo + QLatin1Char('\n'));
}

TEST(RenameCli, ComplexRenameAndItsUsageErrors)
{
    Workspace w;
    // The question mark may not stay in a file name and becomes a space, so "Why?" ends up as "Why
    // .kar".
    const QString list = w.list(QStringLiteral("list.sgl"),
                                {QStringLiteral("a.kar"), QStringLiteral("b.kar")},
                                {QStringLiteral("Yesterday"), QStringLiteral("Why?")});
    const CliResult run = w.run(
        {QStringLiteral("complex-rename"), list, QStringLiteral("--settings"), w.settings(true)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, fileopsmsg::renamedStatus(2) + QLatin1Char('\n'));
    EXPECT_EQ(w.files(),
              (QStringList{QStringLiteral("Why .kar"), QStringLiteral("Yesterday.kar")}));

    // The list still has the old names, which are gone from the disk. That does not matter: with
    // no part checked the run ends before it looks for a file.
    const CliResult nothing = w.run(
        {QStringLiteral("complex-rename"), list, QStringLiteral("--settings"), w.settings(false)});
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_TRUE(nothing.err.contains(fileopsmsg::kNothingChecked));
    // In turn: no settings given, a settings file that does not exist, a list that does not exist,
    // one list where two are needed, and an argument too many. An absent input file counts as bad
    // usage, 2, and not as an item that failed, 1.
    for (const QStringList &args :
         {QStringList{QStringLiteral("complex-rename"), list},
          QStringList{QStringLiteral("complex-rename"), list, QStringLiteral("--settings"),
                      w.dir.path() + QStringLiteral("/none.dat")},
          QStringList{QStringLiteral("complex-rename"), w.dir.path() + QStringLiteral("/none.sgl"),
                      QStringLiteral("--settings"), w.settings(true)},
          QStringList{QStringLiteral("rename"), list},
          QStringList{QStringLiteral("undo-rename"), list}})
        EXPECT_EQ(w.run(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
}

// Exit status 0 only when everything was done, 1 when an item was not, 2 for bad usage.
TEST(RenameCli, ExitStatusSaysWhetherEverythingWasDone)
{
    Workspace w;
    const QString stored = w.list(QStringLiteral("stored.sgl"),
                                  {QStringLiteral("a.kar"), QStringLiteral("b.kar")});
    // The names differ from the stored ones only in case. The test counts on a file system that
    // tells a.kar from A.kar, as the next step puts both side by side.
    const QString allGood = w.list(QStringLiteral("good.sgl"),
                                   {QStringLiteral("A.kar"), QStringLiteral("B.kar")}, {}, false);
    CliResult r = w.run({QStringLiteral("rename"), stored, allGood});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());

    // The undo cannot give a's name back: a new a.kar is in the way.
    writeBytes(w.songs + QStringLiteral("a.kar"), "new");
    // B.kar gets its name back and A.kar does not, so one is counted and the status is 1.
    r = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, fileopsmsg::undoneLabel(1) + QLatin1Char('\n'));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Can't give ") + w.songs + QStringLiteral("A.kar")))
        << r.err.toStdString();
    // With the obstacle gone, a second undo finishes the part that failed: the journal must have
    // kept that entry. The third run then finds it empty.
    QFile::remove(w.songs + QStringLiteral("a.kar"));
    r = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, fileopsmsg::kNothingToUndo + QLatin1Char('\n'));

    // Nine of twelve refused.
    QStringList names, edits;
    // The first three go to free names, t0 to t2. From s3 on each file asks for the name of the
    // next, s3 for s4 up to s10 for s11, and those are all taken.
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("s%1.kar").arg(i);
        edits << (i < 3 ? QStringLiteral("t%1.kar").arg(i) : QStringLiteral("s%1.kar").arg(i + 1));
    }
    // Closes the ring. Left alone, the last file would ask for s12.kar, a free name, and would be
    // renamed, leaving eight refusals instead of nine.
    edits[11] = QStringLiteral("s3.kar");
    r = w.run({QStringLiteral("rename"), w.list(QStringLiteral("many.sgl"), names),
               w.list(QStringLiteral("many-edited.sgl"), edits, {}, false)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, fileopsmsg::renamedLabel(3) + QLatin1Char('\n'));
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 18); // nine failures of two lines

    // An option without its value and an option that undo-rename does not know are both bad usage.
    EXPECT_EQ(w.run({QStringLiteral("rename"), stored, QStringLiteral("--out")}).exitCode, 2);
    EXPECT_EQ(w.run({QStringLiteral("undo-rename"), QStringLiteral("--all")}).exitCode, 2);
}

// A damaged journal, a FIFO or a folder at its place, a journal that cannot be written:
// each said so, with status 1, and none is taken for "There is no renaming to undo.".
TEST(RenameCli, TheJournalsTroublesAreSaid)
{
    Workspace w;
    // The tests below write the journal themselves, before any run of the program could have made
    // its folder.
    QDir().mkpath(w.dataHome + QStringLiteral("/songrove"));
    const QString fifo = w.journal;
    // Each entry spoils one thing. The cut plan announces more than its single line gives and has
    // no end line; the last one has all its lines, but with CR LF at their ends.
    const struct {
        const char *what;
        QByteArray bytes;
    } damaged[] = {
        {"cut plan", "Songrove renaming journal 2\nrun 0 2\nR 1 1 1 %2Fm%2F a b\n"},
        {"garbage", "\x89PNG\r\n\x1a\n"},
        {"another version", "Songrove renaming journal 9\n"},
        {"CR LF", "Songrove renaming journal 2\r\nrun 0 0\r\nend\r\n"},
    };
    for (const auto &d : damaged) {
        writeBytes(w.journal, d.bytes);
        const CliResult r = w.run({QStringLiteral("undo-rename")});
        EXPECT_EQ(r.exitCode, 1) << d.what;
        EXPECT_TRUE(
            r.err.startsWith(QStringLiteral("The journal of the last renaming, ") + w.journal))
            << d.what << ": " << r.err.toStdString();
        // An empty standard output rules out that the program also said there was nothing to undo.
        EXPECT_TRUE(r.out.isEmpty()) << d.what;
    }
    // mkfifo fails if the path exists, so the last damaged journal has to go first.
    QFile::remove(w.journal);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A program that waited for a writer would run into the limit in run() and come back as -1.
    CliResult r = w.run({QStringLiteral("undo-rename")}); // returns: no writer needed
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              fileopsmsg::journalUnreadable(w.journal, fileopsmsg::kJournalNotAFile)
                  + QLatin1Char('\n'));
    QFile::remove(w.journal);
    // Making a folder x below it turns the journal's path itself into a folder, and one that is
    // not empty, so it cannot simply be removed or replaced.
    QDir().mkpath(w.journal + QStringLiteral("/x"));
    r = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Is a directory"))) << r.err.toStdString();

    // The folder at the journal's place stops the journal, not the renaming.
    const QString stored = w.list(QStringLiteral("stored.sgl"), {QStringLiteral("a.kar")});
    const QString edited = w.list(QStringLiteral("edited.sgl"), {QStringLiteral("b.kar")}, {},
                                  false);
    // The file is renamed all the same and counted. The status is 1 because the way back is lost,
    // and the message has to say that.
    r = w.run({QStringLiteral("rename"), stored, edited});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, fileopsmsg::renamedLabel(1) + QLatin1Char('\n'));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("The journal ") + w.journal
                                 + QStringLiteral(" cannot be written")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(QStringLiteral("this renaming cannot be undone.\n")));
    EXPECT_EQ(w.files(), QStringList{QStringLiteral("b.kar")});
}

// Killed in the middle of renaming 5,000 files: each file is under its old or its new
// name, none lost and none doubled, and undo-rename brings every one back.
TEST(RenameCli, KillInTheMiddleOfAComplexRenameThenUndo)
{
    constexpr int kFiles = 5000;
    Workspace w;
    QStringList names, songNames;
    for (int i = 0; i < kFiles; ++i) {
        // Four digits with leading zeros, track0000 to track4999, make the order of the names the
        // order of the numbers.
        names << QStringLiteral("track%1.kar").arg(i, 4, 10, QLatin1Char('0'));
        songNames << QStringLiteral("Песня %1").arg(i);
    }
    const QString list = w.list(QStringLiteral("list.sgl"), names, songNames);
    const QString settings = w.settings(true);

    // Kill as soon as the journal holds its first records: the plan is some 400 kB, each
    // record a few bytes. On a busy machine the run may end first: then undo and again.
    const QByteArray journalPath = QFile::encodeName(w.journal);
    bool killed = false;
    for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
        // A journal left by an earlier attempt would be taken for this run's plan, and the kill
        // would be timed by the wrong size.
        QFile::remove(w.journal);
        QProcess process;
        process.setProcessEnvironment(w.environment());
        process.start(
            QStringLiteral(SONGROVE_CLI_PATH),
            {QStringLiteral("complex-rename"), list, QStringLiteral("--settings"), settings});
        ASSERT_TRUE(process.waitForStarted());
        // -1 means that no journal has been seen yet.
        qint64 planSize = -1;
        QElapsedTimer timer;
        timer.start();
        // Polls without a pause, since the run may be over in moments and the kill has to fall
        // inside it. The minute is only a limit for a program that hangs.
        while (process.state() == QProcess::Running && timer.elapsed() < 60000) {
            struct stat st;
            if (::stat(journalPath.constData(), &st) != 0)
                continue;
            // The first size seen is the base. More than 200 bytes on top of it, at some five
            // bytes a record, means about 40 renamings noted, with thousands still to come.
            if (planSize < 0) {
                planSize = st.st_size;
            } else if (st.st_size > planSize + 200) {
                // SIGKILL cannot be caught, so the program has no chance to tidy up or complete
                // its journal; the undo must do with what is on the disk.
                killed = ::kill(static_cast<pid_t>(process.processId()), SIGKILL) == 0;
                break;
            }
        }
        ASSERT_TRUE(process.waitForFinished());
        // A kill that returns 0 only means the signal was sent. CrashExit shows that the program
        // ended by it and not by itself a moment earlier.
        if (killed)
            killed = process.exitStatus() == QProcess::CrashExit;
        else
            ASSERT_EQ(w.run({QStringLiteral("undo-rename")}).exitCode, 0);
    }
    ASSERT_TRUE(killed);

    int moved = 0;
    QSet<QString> seen;
    for (const QString &file : w.files()) {
        const QString madeAs = QString::fromUtf8(readBytes(w.songs + file));
        // Content that is not one of the first names gives -1, so a damaged or foreign file stops
        // the test.
        const qsizetype i = names.indexOf(madeAs);
        ASSERT_GE(i, 0) << file.toStdString();
        ASSERT_FALSE(seen.contains(madeAs)) << "doubled: " << madeAs.toStdString();
        seen.insert(madeAs);
        // A new name has to belong to the same index: "Песня 7.kar" must hold "track0007.kar". Any
        // other file must still have the name it was made with.
        if (file == songNames[i] + QStringLiteral(".kar"))
            ++moved;
        else
            ASSERT_EQ(file, madeAs);
    }
    // Each file held a known name and none came twice, so 5,000 different ones mean that not one
    // is lost.
    EXPECT_EQ(seen.size(), kFiles);
    // Strictly between none and all: only then did the kill really fall in the middle and the undo
    // below have both kinds to deal with.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, kFiles);

    const CliResult undone = w.run({QStringLiteral("undo-rename")});
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    // moved was counted on the disk, not read from the journal. A renaming made just before the
    // kill therefore has to be undone and counted even if its record never got written.
    EXPECT_EQ(undone.out, fileopsmsg::undoneLabel(moved) + QLatin1Char('\n'));
    QStringList sortedNames = names;
    sortedNames.sort();
    EXPECT_EQ(w.files(), sortedNames);
    // The right names alone would not reveal two files that had changed places; the contents do.
    for (const QString &name : names)
        ASSERT_EQ(QString::fromUtf8(readBytes(w.songs + name)), name);
}

} // namespace

// On a terminal a renaming shows its percentage, and a failure printed midway stands on a
// line of its own above it.
TEST(RenameCli, ProgressOnATerminalLeavesTheMessagesWhole)
{
    Workspace w;
    QStringList names, renamed;
    for (int i = 0; i < 300; ++i) {
        names << QStringLiteral("t%1.kar").arg(i);
        renamed << QStringLiteral("Song %1.kar").arg(i);
    }
    // One of the 300 new names is taken, halfway through, so the failure comes while a percentage
    // stands on the line.
    writeBytes(w.songs + renamed[150], "in the way");
    const QString stored = w.list(QStringLiteral("stored.sgl"), names);
    const QString edited = w.list(QStringLiteral("edited.sgl"), renamed, {}, false);
    // runCliOnTerminal is given only arguments, so the data folder goes through this process's own
    // environment. It stays set after the test; run() puts its own Workspace's folder in its
    // place.
    qputenv("XDG_DATA_HOME", w.dataHome.toUtf8());

    // The other tests read through pipes; the percentage needs a terminal, so this run gets a
    // pseudo-terminal.
    const songrove::testing::PtyRun run = songrove::testing::runCliOnTerminal(
        {QStringLiteral("rename"), stored, edited});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString(); // one file was not renamed
    const QString output = QString::fromUtf8(run.output);
    // The line is wiped by going back to its start, writing five blanks over it and going back
    // again. "100%", the longest text, has four characters.
    EXPECT_TRUE(output.contains(QStringLiteral("%\r     \r"))) << output.toStdString();
    const QString failure = fileopsmsg::nameColumnFailure(w.songs + names[150], false);
    // The message follows the wiping directly, so no digit of the percentage is left in front of
    // it.
    EXPECT_TRUE(output.contains(QStringLiteral("\r     \r") + failure)) << output.toStdString();
    EXPECT_TRUE(output.contains(fileopsmsg::renamedLabel(299)));

    const songrove::testing::PtyRun undo = songrove::testing::runCliOnTerminal(
        {QStringLiteral("undo-rename")});
    EXPECT_EQ(undo.exitCode, 0) << undo.output.toStdString();
    // All 299 renamings can be undone, so the percentage runs to its end.
    EXPECT_TRUE(undo.output.contains("100%")) << undo.output.toStdString();
    EXPECT_TRUE(QFile::exists(w.songs + names[0]));
}
