#include "core/fileops/messages.h"
#include "core/fileops/rename_journal.h"
#include "core/fileops/rename_undo.h"
#include "core/text/file_names.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fileops;
using songrove::testing::readBytes;
using songrove::testing::writeBytes;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString location = dir.path() + QStringLiteral("/songs/");
    QString journal = dir.path() + QStringLiteral("/data/last-renaming.journal");

    Fixture()
    {
        QDir().mkpath(location);
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
    }
    void put(const QString &name) { writeBytes(location + name, name.toUtf8()); }
    // The file's bytes name the file it was made as.
    QString contentOf(const QString &name) const
    {
        return QString::fromUtf8(readBytes(location + name));
    }
    QStringList names() const
    {
        return QDir(location).entryList(QDir::Files | QDir::System, QDir::Name);
    }
    PlannedRename plan(const QString &from, const QString &to, int row = 0) const
    {
        const Plan p = planRename(location, from, to, row);
        EXPECT_EQ(p.status, PlanStatus::Planned) << from.toStdString();
        return p.rename;
    }
    // Runs the plan through the journal; the statuses in plan order.
    std::vector<RenameStatus> run(const std::vector<PlannedRename> &plan,
                                  RenamingKind kind = RenamingKind::NameColumn) const
    {
        std::vector<RenameStatus> statuses;
        const RunJournal j = runPlan(plan, kind, journal, [&](size_t, const RenameResult &r) {
            statuses.push_back(r.status);
        });
        EXPECT_EQ(j.status, JournalStart::Status::Written) << j.reason.toStdString();
        return statuses;
    }
};

QStringList messagesOf(const UndoReport &report)
{
    QStringList out;
    for (const UndoFailure &f : report.failed)
        out << f.message;
    return out;
}

TEST(RenameJournal, KeepsEveryNameByteForByteAndReadsThePreviousVersion)
{
    const QString odd = QStringLiteral("a b\nc%d Песня ") + filenames::fromBytes("\xff\xfe.kar");
    JournalRun first{RenamingKind::Complex,
                     {{{QStringLiteral("/m/Моя папка/"), odd, QStringLiteral("x.kar"), 2049, 77, 3},
                       true,
                       true}}};
    JournalRun second{
        RenamingKind::Clever,
        {{{QStringLiteral("/m/"), QStringLiteral("y.kar"), odd, 1, 18446744073709551615ull, 0},
          false,
          true},
         {{QStringLiteral("relative/"), QStringLiteral("z.kar"), QStringLiteral("../z.kar"), 1, 2,
           7},
          true,
          false}}};
    QByteArray bytes = serializeJournal(Journal{{first, second}});
    bytes += "D 9\nD 0"; // an index outside the plan, a record cut short by a kill

    const std::optional<Journal> journal = parseJournal(bytes);
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->runs.size(), 2u);
    EXPECT_EQ(journal->runs[0].kind, RenamingKind::Complex);
    EXPECT_EQ(journal->runs[1].kind, RenamingKind::Clever);
    ASSERT_EQ(journal->runs[1].entries.size(), 2u);
    EXPECT_EQ(journal->runs[0].entries[0].rename, first.entries[0].rename);
    EXPECT_TRUE(journal->runs[0].entries[0].done);
    EXPECT_EQ(journal->runs[1].entries[0].rename, second.entries[0].rename);
    EXPECT_FALSE(journal->runs[1].entries[0].done); // its record was cut short
    EXPECT_TRUE(journal->runs[1].entries[1].done);
    EXPECT_FALSE(journal->runs[1].entries[1].valid); // relative folder, "../" in the name

    // The previous version's journal: one run, no rows.
    const std::optional<Journal> old = parseJournal(
        "Songrove renaming journal 1\nkind 2\ncount 1\nR 5 6 %2Fm%2F a.kar b.kar\nend\nD 0\n");
    ASSERT_TRUE(old);
    ASSERT_EQ(old->runs.size(), 1u);
    EXPECT_EQ(old->runs[0].kind, RenamingKind::Clever);
    EXPECT_EQ(old->runs[0].entries[0].rename,
              (PlannedRename{QStringLiteral("/m/"), QStringLiteral("a.kar"),
                             QStringLiteral("b.kar"), 5, 6, 0}));
    EXPECT_TRUE(old->runs[0].entries[0].done);
}

TEST(RenameJournal, RefusesWhatIsNoJournalOfOursAndSaysWhy)
{
    const QByteArray whole = serializeJournal(Journal{
        {{RenamingKind::Complex,
          {{{QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("b"), 1, 2, 1}}}}}});
    ASSERT_TRUE(parseJournal(whole));
    QByteArray crlf = whole;
    crlf.replace("\n", "\r\n");
    QByteArray wrongCount = whole;
    wrongCount.replace("run 1 1", "run 1 2");
    QByteArray badKind = whole;
    badKind.replace("run 1 1", "run 7 1");
    QByteArray badRecord = whole + "D x\n";
    QByteArray otherVersion = whole;
    otherVersion.replace("journal 2", "journal 3");
    const struct {
        const char *what;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"cut plan", whole.left(whole.size() - 4), fileopsmsg::kJournalCut},
        {"empty", QByteArray(), fileopsmsg::kJournalNotOurs},
        {"garbage",
         QByteArray("\x7f"
                    "ELF\x02\x01",
                    6),
         fileopsmsg::kJournalNotOurs},
        {"text of another program", "[Desktop Entry]\nExec=x\n", fileopsmsg::kJournalNotOurs},
        {"CR LF", crlf, fileopsmsg::kJournalNotOurs},
        {"another version", otherVersion,
         fileopsmsg::journalOtherVersion(QStringLiteral("Songrove renaming journal 3"))},
        {"count beyond the plan", wrongCount, fileopsmsg::kJournalCut},
        {"unknown kind", badKind, fileopsmsg::journalBadLine(2)},
        {"a record that is none", badRecord, fileopsmsg::journalBadLine(5)},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(parseJournal(c.bytes, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

// The last renamed first: a chained run (a -> b, then c -> a) undone first to last would
// find a's old name b... taken, and leave b.kar behind with "File exists".
TEST(RenameJournal, UndoTakesBackTheLastRenamedFirst)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    f.put(QStringLiteral("c.kar"));
    const std::vector<PlannedRename> plan = {
        f.plan(QStringLiteral("a.kar"), QStringLiteral("b.kar"), 1),
        f.plan(QStringLiteral("c.kar"), QStringLiteral("a.kar"), 2)};
    EXPECT_EQ(f.run(plan), (std::vector{RenameStatus::Renamed, RenameStatus::Renamed}));
    EXPECT_EQ(f.contentOf(QStringLiteral("a.kar")), QStringLiteral("c.kar"));

    const UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_TRUE(undo.failed.empty()) << messagesOf(undo).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(undo.restored, (std::vector{plan[1], plan[0]}));
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("a.kar"), QStringLiteral("c.kar")}));
    for (const QString &name : f.names())
        EXPECT_EQ(f.contentOf(name), name);
    EXPECT_FALSE(QFile::exists(f.journal));
}

TEST(RenameJournal, UndoNeverReplacesAndKeepsWhatItCouldNotGiveBack)
{
    Fixture f;
    for (const char *name : {"a.kar", "b.kar", "c.kar"})
        f.put(QString::fromLatin1(name));
    // b onto c is refused (c exists); the chain c -> d, a -> c is undone last first.
    const std::vector<PlannedRename> plan = {
        f.plan(QStringLiteral("b.kar"), QStringLiteral("c.kar")),
        f.plan(QStringLiteral("c.kar"), QStringLiteral("d.kar")),
        f.plan(QStringLiteral("a.kar"), QStringLiteral("c.kar"))};
    EXPECT_EQ(
        f.run(plan),
        (std::vector{RenameStatus::TargetExists, RenameStatus::Renamed, RenameStatus::Renamed}));
    ASSERT_TRUE(canUndo(f.journal));

    // A new file under an old name blocks its undo; that entry stays in the journal.
    f.put(QStringLiteral("a.kar"));
    const UndoReport first = undoLastRenaming(f.journal);
    EXPECT_EQ(first.restored.size(), 0u);
    ASSERT_EQ(first.failed.size(), 2u); // a blocked, and so c, whose old name a's file holds
    EXPECT_TRUE(first.failed[0].message.startsWith(QStringLiteral("Can't give ")));
    EXPECT_TRUE(canUndo(f.journal));

    QFile::remove(f.location + QStringLiteral("a.kar"));
    const UndoReport second = undoLastRenaming(f.journal);
    EXPECT_EQ(second.restored.size(), 2u);
    EXPECT_TRUE(second.failed.empty());
    EXPECT_EQ(
        f.names(),
        (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
    for (const QString &name : f.names())
        EXPECT_EQ(f.contentOf(name), name);
    EXPECT_FALSE(canUndo(f.journal));
}

// Each entry moves only the file it planned, a regular file of its device and inode, from
// a single name in an absolute folder to another: a hand-written or foreign journal moves
// nothing else, and says so for each entry it refuses.
TEST(RenameJournal, UndoMovesOnlyThePlannedFile)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    EXPECT_EQ(f.run({f.plan(QStringLiteral("a.kar"), QStringLiteral("x.kar"))}),
              std::vector{RenameStatus::Renamed});
    // x.kar replaced by another file (made first, so that it does not get the freed inode).
    f.put(QStringLiteral("new.kar"));
    QFile::remove(f.location + QStringLiteral("x.kar"));
    ASSERT_TRUE(QFile::rename(f.location + QStringLiteral("new.kar"),
                              f.location + QStringLiteral("x.kar")));
    UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_TRUE(undo.restored.empty());
    EXPECT_EQ(messagesOf(undo),
              QStringList{fileopsmsg::undoNotTheFile(f.location + QStringLiteral("x.kar"),
                                                     QStringLiteral("a.kar"))});
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("x.kar")});
    EXPECT_FALSE(canUndo(f.journal)); // refused entries are not kept

    // A hand-written journal: a folder, a name with "../", a relative folder, a file
    // outside the songs whose device and inode it names rightly.
    QDir().mkpath(f.location + QStringLiteral("album"));
    f.put(QStringLiteral("inside.kar"));
    writeBytes(f.dir.path() + QStringLiteral("/outside.kar"), "outside");
    struct stat album, inside, outside;
    ASSERT_EQ(::lstat(QFile::encodeName(f.location + QStringLiteral("album")).constData(), &album),
              0);
    ASSERT_EQ(
        ::lstat(QFile::encodeName(f.location + QStringLiteral("inside.kar")).constData(), &inside),
        0);
    ASSERT_EQ(::lstat(QFile::encodeName(f.dir.path() + QStringLiteral("/outside.kar")).constData(),
                      &outside),
              0);
    auto entry = [](QString folder, QString from, QString to, const struct stat &st) {
        PlannedRename r{std::move(folder),
                        std::move(from),
                        std::move(to),
                        static_cast<quint64>(st.st_dev),
                        static_cast<quint64>(st.st_ino),
                        0};
        JournalEntry e{r, true, true};
        return e;
    };
    JournalRun hostile{
        RenamingKind::NameColumn,
        {entry(f.location, QStringLiteral("gone"), QStringLiteral("album"), album),
         entry(f.location, QStringLiteral("../pulled.kar"), QStringLiteral("inside.kar"), inside),
         entry(f.location, QStringLiteral("pulled.kar"), QStringLiteral("../outside.kar"), outside),
         entry(QStringLiteral("songs/"), QStringLiteral("back.kar"), QStringLiteral("inside.kar"),
               inside)}};
    writeBytes(f.journal, serializeJournal(Journal{{hostile}}));
    const std::optional<Journal> read = parseJournal(readBytes(f.journal));
    ASSERT_TRUE(read);
    for (const JournalEntry &e : read->runs[0].entries)
        EXPECT_EQ(e.valid, e.rename.newName == QStringLiteral("album"))
            << e.rename.newName.toStdString();

    const QString cwd = QDir::currentPath();
    QDir::setCurrent(f.dir.path()); // where the relative folder would lead
    undo = undoLastRenaming(f.journal);
    QDir::setCurrent(cwd);
    EXPECT_TRUE(undo.restored.empty());
    EXPECT_EQ(undo.failed.size(), 4u) << messagesOf(undo).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("inside.kar"), QStringLiteral("x.kar")}));
    EXPECT_TRUE(QFileInfo(f.location + QStringLiteral("album")).isDir());
    EXPECT_TRUE(QFile::exists(f.dir.path() + QStringLiteral("/outside.kar")));
    EXPECT_FALSE(QFile::exists(f.dir.path() + QStringLiteral("/pulled.kar")));
}

// An undo killed midway: the files it gave back already count as restored, the rest is
// given back, and nothing is reported as failed or kept for ever.
TEST(RenameJournal, AnUndoKilledMidwayFinishesCleanly)
{
    Fixture f;
    for (const char *name : {"a.kar", "b.kar", "c.kar"})
        f.put(QString::fromLatin1(name));
    const std::vector<PlannedRename> plan = {
        f.plan(QStringLiteral("a.kar"), QStringLiteral("A.kar")),
        f.plan(QStringLiteral("b.kar"), QStringLiteral("B.kar")),
        f.plan(QStringLiteral("c.kar"), QStringLiteral("C.kar"))};
    f.run(plan);
    // The killed undo gave back c and b (last first), then stopped.
    ASSERT_TRUE(renameNoReplace(f.location, QStringLiteral("C.kar"), QStringLiteral("c.kar")).ok());
    ASSERT_TRUE(renameNoReplace(f.location, QStringLiteral("B.kar"), QStringLiteral("b.kar")).ok());

    const UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_TRUE(undo.failed.empty()) << messagesOf(undo).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(undo.restored.size(), 3u);
    EXPECT_EQ(
        f.names(),
        (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
    EXPECT_FALSE(QFile::exists(f.journal));
}

// Killed with records still waiting in memory (batched), or between a rename and its
// record: the journal undoes exactly the files that moved, found by device and inode.
TEST(RenameJournal, AKillLeavesAJournalThatUndoesExactlyWhatMoved)
{
    Fixture f;
    std::vector<PlannedRename> plan;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("s%1.kar").arg(i);
        f.put(name);
        plan.push_back(f.plan(name, QStringLiteral("S%1.kar").arg(i), i + 1));
    }
    // A file of someone else under a new name that the run never took.
    f.put(QStringLiteral("S5.kar"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        JournalStart start = JournalWriter::begin(f.journal, RenamingKind::Complex, plan);
        if (!start.writer)
            ::_exit(3);
        start.writer->setBatchBytes(1 << 20);
        for (size_t i = 0; i < 3; ++i)
            performRename(plan[i], start.writer.get(), i);
        start.writer->flush();                                         // records of s0..s2 written
        performRename(plan[3], start.writer.get(), 3);                 // its record waits
        renameNoReplace(f.location, plan[4].oldName, plan[4].newName); // moved, no record
        ::_exit(0); // killed: no destructor runs, the waiting record is lost
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(canUndo(f.journal));
    const UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_TRUE(undo.failed.empty()) << messagesOf(undo).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(undo.restored.size(), 5u);
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << QStringLiteral("s%1.kar").arg(i);
    expected << QStringLiteral("S5.kar");
    expected.sort();
    EXPECT_EQ(f.names(), expected);
    for (const QString &name : f.names())
        EXPECT_EQ(f.contentOf(name), name);
}

// The journal's place holds a link, a FIFO or a folder: never followed, never waited on.
TEST(RenameJournal, ALinkAFifoOrAFolderAtTheJournalsPlace)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    const QString precious = f.dir.path() + QStringLiteral("/precious.txt");
    writeBytes(precious, "keep me");
    ASSERT_TRUE(QFile::link(precious, f.journal));

    UndoCheck check = checkUndo(f.journal);
    EXPECT_EQ(check.state, UndoCheck::State::Damaged);
    EXPECT_EQ(check.problem, fileopsmsg::journalUnreadable(f.journal, fileopsmsg::kJournalIsALink));
    EXPECT_EQ(f.run({f.plan(QStringLiteral("a.kar"), QStringLiteral("b.kar"))}),
              std::vector{RenameStatus::Renamed});
    EXPECT_EQ(readBytes(precious), "keep me");
    EXPECT_FALSE(QFileInfo(f.journal).isSymLink());
    EXPECT_EQ(undoLastRenaming(f.journal).restored.size(), 1u);
    EXPECT_EQ(readBytes(precious), "keep me");

    ASSERT_EQ(::mkfifo(QFile::encodeName(f.journal).constData(), 0600), 0);
    check = checkUndo(f.journal); // returns at once
    EXPECT_EQ(check.state, UndoCheck::State::Damaged);
    EXPECT_EQ(check.problem,
              fileopsmsg::journalUnreadable(f.journal, fileopsmsg::kJournalNotAFile));
    UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_EQ(undo.problem, check.problem);
    EXPECT_FALSE(undo.nothingToUndo);
    QFile::remove(f.journal);

    ASSERT_TRUE(QDir().mkpath(f.journal + QStringLiteral("/inside")));
    EXPECT_EQ(checkUndo(f.journal).state, UndoCheck::State::Damaged);
    const JournalStart start = JournalWriter::begin(
        f.journal, RenamingKind::NameColumn,
        {f.plan(QStringLiteral("a.kar"), QStringLiteral("c.kar"))});
    EXPECT_EQ(start.status, JournalStart::Status::Unwritable);
    EXPECT_FALSE(start.reason.isEmpty());
    EXPECT_TRUE(QFileInfo(f.journal + QStringLiteral("/inside")).isDir());
}

// Two programs renaming at once: the second does not start (nor does an undo) while the
// first holds the journal; afterwards it runs as usual.
TEST(RenameJournal, TwoRunsAtOnceCannotTakeEachOthersUndo)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    f.put(QStringLiteral("b.kar"));
    const PlannedRename a = f.plan(QStringLiteral("a.kar"), QStringLiteral("A.kar"));
    const PlannedRename b = f.plan(QStringLiteral("b.kar"), QStringLiteral("B.kar"));
    {
        JournalStart first = JournalWriter::begin(f.journal, RenamingKind::NameColumn, {a});
        ASSERT_EQ(first.status, JournalStart::Status::Written);
        ASSERT_TRUE(performRename(a, first.writer.get(), 0).ok());
        int called = 0;
        const RunJournal second = runPlan({b}, RenamingKind::Complex, f.journal,
                                          [&](size_t, const RenameResult &) { ++called; });
        EXPECT_EQ(second.status, JournalStart::Status::Busy);
        EXPECT_EQ(called, 0);
        const UndoReport undo = undoLastRenaming(f.journal);
        EXPECT_EQ(undo.problem, fileopsmsg::kUndoBusy);
        EXPECT_TRUE(undo.restored.empty());
    }
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar")}));
    EXPECT_EQ(f.run({b}), std::vector{RenameStatus::Renamed});
    const UndoReport undo = undoLastRenaming(f.journal); // only the last run
    EXPECT_EQ(undo.restored, std::vector{b});
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar")}));
}

// A run whose renames all fail keeps the last run that renamed something undoable; a run
// that renames replaces it.
TEST(RenameJournal, ARunThatRenamesNothingKeepsTheLastRunToUndo)
{
    Fixture f;
    for (const char *name : {"a.kar", "b.kar", "c.kar", "d.kar"})
        f.put(QString::fromLatin1(name));
    const PlannedRename a = f.plan(QStringLiteral("a.kar"), QStringLiteral("A.kar"));
    EXPECT_EQ(f.run({a}), std::vector{RenameStatus::Renamed});
    EXPECT_EQ(f.run({f.plan(QStringLiteral("b.kar"), QStringLiteral("c.kar"))}),
              std::vector{RenameStatus::TargetExists});
    ASSERT_TRUE(canUndo(f.journal));
    EXPECT_EQ(undoLastRenaming(f.journal).restored, std::vector{a});
    EXPECT_EQ(f.names(),
              (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                           QStringLiteral("c.kar"), QStringLiteral("d.kar")}));

    EXPECT_EQ(f.run({f.plan(QStringLiteral("a.kar"), QStringLiteral("A.kar"))}),
              std::vector{RenameStatus::Renamed});
    const PlannedRename d = f.plan(QStringLiteral("d.kar"), QStringLiteral("D.kar"));
    EXPECT_EQ(f.run({d}), std::vector{RenameStatus::Renamed});
    EXPECT_EQ(undoLastRenaming(f.journal).restored, std::vector{d});
    EXPECT_FALSE(canUndo(f.journal)); // the run before the last is not undone any more
    EXPECT_EQ(f.names(),
              (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar"),
                           QStringLiteral("c.kar"), QStringLiteral("d.kar")}));
}

TEST(RenameJournal, AJournalThatCannotBeWrittenDoesNotStopTheRun)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    const QString blocked = f.location
        + QStringLiteral("a.kar/last-renaming.journal"); // under a file
    std::vector<RenameStatus> statuses;
    const RunJournal j = runPlan(
        {f.plan(QStringLiteral("a.kar"), QStringLiteral("b.kar"))}, RenamingKind::NameColumn,
        blocked, [&](size_t, const RenameResult &r) { statuses.push_back(r.status); });
    EXPECT_EQ(j.status, JournalStart::Status::Unwritable);
    EXPECT_FALSE(j.reason.isEmpty());
    EXPECT_EQ(statuses, std::vector{RenameStatus::Renamed});
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("b.kar")});
    EXPECT_FALSE(canUndo(blocked));
}

TEST(RenameJournal, PlansOnlyRegularFilesWhosePathsTheSystemCanTake)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    QDir().mkpath(f.location + QStringLiteral("folder.kar"));
    ASSERT_TRUE(
        QFile::link(f.location + QStringLiteral("a.kar"), f.location + QStringLiteral("link.kar")));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(f.location + QStringLiteral("pipe.kar")).constData(), 0600), 0);
    const QString nul = QStringLiteral("a.kar") + QChar(u'\0') + QStringLiteral("x");
    const struct {
        QString folder;
        QString name;
        PlanStatus status;
    } cases[] = {
        {f.location, QStringLiteral("a.kar"), PlanStatus::Planned},
        {f.location, QStringLiteral("none.kar"), PlanStatus::NoFile},
        {f.location, QStringLiteral("folder.kar"), PlanStatus::NoFile},
        {f.location, QStringLiteral("link.kar"), PlanStatus::NotAFile},
        {f.location, QStringLiteral("pipe.kar"), PlanStatus::NotAFile},
        {f.location, nul, PlanStatus::BadPath}, // would find a.kar
        {f.location + QChar(u'\0'), QStringLiteral("a.kar"), PlanStatus::BadPath},
    };
    for (const auto &c : cases)
        EXPECT_EQ(planRename(c.folder, c.name, QStringLiteral("n.kar")).status, c.status)
            << c.name.toStdString();
}

} // namespace

// Past a few looks a folder's files are found through its listing, read once: they are
// found as a look at each name finds them (the plain reference), renames of ours followed.
TEST(RenameJournal, FolderListingFindsWhatEachLookFinds)
{
    Fixture f;
    QStringList names;
    for (int i = 0; i < FolderLook::kLooksBeforeListing + 8; ++i) {
        names << QStringLiteral("song%1.kar").arg(i);
        f.put(names.back());
    }
    QDir().mkpath(f.location + QStringLiteral("album"));
    ASSERT_EQ(::symlink("song0.kar", QFile::encodeName(f.location + QStringLiteral("link.kar"))),
              0);
    names << QStringLiteral("album") << QStringLiteral("link.kar") << QStringLiteral("none.kar")
          << QStringLiteral("album/inner.kar");

    FolderLook look;
    for (int round = 0; round < 2; ++round) { // by name first, then from the listing
        for (const QString &name : names) {
            const Plan listed = planRename(f.location, name, QStringLiteral("x.kar"), 1, &look);
            const Plan each = planRename(f.location, name, QStringLiteral("x.kar"), 1);
            EXPECT_EQ(listed.status, each.status) << name.toStdString();
            EXPECT_TRUE(listed.rename == each.rename) << name.toStdString();
        }
    }
    const PlannedRename moved = f.plan(names[3], QStringLiteral("moved.kar"));
    ASSERT_EQ(f.run({moved}), std::vector{RenameStatus::Renamed});
    look.renamed(f.location, names[3], QStringLiteral("moved.kar"));
    EXPECT_EQ(whereIs(moved, &look), EntryFile::UnderNewName);
    EXPECT_EQ(whereIs(moved, &look), whereIs(moved));
    EXPECT_FALSE(planRename(f.location, names[3], QString(), 1, &look).status
                 == PlanStatus::Planned);
}

// An undo of many files in one folder, found through its listing and checked afresh once
// they are moved, gives every planned file back and nothing else.
TEST(RenameJournal, UndoOfAWholeFolderGivesBackEveryFile)
{
    Fixture f;
    std::vector<PlannedRename> plan;
    for (int i = 0; i < 3 * FolderLook::kLooksBeforeListing; ++i) {
        const QString name = QStringLiteral("t%1.kar").arg(i);
        f.put(name);
        plan.push_back(f.plan(name, QStringLiteral("Song %1.kar").arg(i), i + 1));
    }
    ASSERT_EQ(f.run(plan).size(), plan.size());
    const UndoReport undo = undoLastRenaming(f.journal);
    EXPECT_TRUE(undo.failed.empty());
    ASSERT_EQ(undo.restored.size(), plan.size());
    for (const PlannedRename &r : plan)
        EXPECT_EQ(f.contentOf(r.oldName), r.oldName);
    EXPECT_FALSE(canUndo(f.journal));
}
