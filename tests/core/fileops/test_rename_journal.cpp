#include "core/fileops/rename_journal.h"
#include "core/text/file_names.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::fileops;
using songrove::testing::readBytes;
using songrove::testing::writeBytes;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString location = dir.path() + QStringLiteral("/songs/");
    QString journal = dir.path() + QStringLiteral("/data/last-renaming.journal");

    Fixture() { QDir().mkpath(location); }
    void put(const QString &name) { writeBytes(location + name, name.toUtf8()); }
    // The file's bytes name the file it was made as.
    QString contentOf(const QString &name) const
    {
        return QString::fromUtf8(readBytes(location + name));
    }
    QStringList names() const { return QDir(location).entryList(QDir::Files, QDir::Name); }
    PlannedRename plan(const QString &from, const QString &to) const
    {
        return planRename(location, from, to).value();
    }
};

TEST(RenameJournal, KeepsEveryNameByteForByte)
{
    const QString odd = QStringLiteral("a b\nc%d Песня ") + filenames::fromBytes("\xff\xfe.kar");
    const std::vector<PlannedRename> plan = {
        {QStringLiteral("/m/Моя папка/"), odd, QStringLiteral("x.kar"), 2049, 77},
        {QStringLiteral("/m/"), QStringLiteral("y.kar"), odd, 1, 18446744073709551615ull},
    };
    QByteArray bytes = serializeJournal(RenamingKind::Clever, plan);
    bytes += "D 1\nD 9\nD 0"; // an index outside the plan, a record cut short by a kill

    const std::optional<Journal> journal = parseJournal(bytes);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->kind, RenamingKind::Clever);
    ASSERT_EQ(journal->entries.size(), 2u);
    EXPECT_EQ(journal->entries[0].rename, plan[0]);
    EXPECT_EQ(journal->entries[1].rename, plan[1]);
    EXPECT_FALSE(journal->entries[0].done);
    EXPECT_TRUE(journal->entries[1].done);
}

TEST(RenameJournal, RefusesAPlanThatIsNotWhole)
{
    const QByteArray whole = serializeJournal(
        RenamingKind::Complex,
        {{QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("b"), 1, 2}});
    ASSERT_TRUE(parseJournal(whole));
    QByteArray wrongCount = whole;
    wrongCount.replace("count 1", "count 2");
    QByteArray badKind = whole;
    badKind.replace("kind 1", "kind 7");
    for (const QByteArray &bytes :
         {whole.left(whole.size() - 4), wrongCount, badKind, QByteArray()})
        EXPECT_FALSE(parseJournal(bytes)) << bytes.toStdString();
}

TEST(RenameJournal, UndoTakesBackTheRunAndNeverReplaces)
{
    Fixture f;
    for (const char *name : {"a.kar", "b.kar", "c.kar"})
        f.put(QString::fromLatin1(name));
    // b onto c is refused (c exists); the chain c -> d, a -> c must be undone last first.
    const std::vector<PlannedRename> plan = {
        f.plan(QStringLiteral("b.kar"), QStringLiteral("c.kar")),
        f.plan(QStringLiteral("c.kar"), QStringLiteral("d.kar")),
        f.plan(QStringLiteral("a.kar"), QStringLiteral("c.kar"))};
    std::vector<RenameStatus> statuses;
    runPlan(plan, RenamingKind::NameColumn, f.journal,
            [&](size_t, const RenameResult &r) { statuses.push_back(r.status); });
    EXPECT_EQ(
        statuses,
        (std::vector{RenameStatus::TargetExists, RenameStatus::Renamed, RenameStatus::Renamed}));
    EXPECT_EQ(f.contentOf(QStringLiteral("c.kar")), QStringLiteral("a.kar"));
    ASSERT_TRUE(canUndo(f.journal));

    // A new file under an old name blocks its undo; that entry stays in the journal.
    f.put(QStringLiteral("a.kar"));
    UndoReport first = undoLastRenaming(f.journal);
    EXPECT_EQ(first.restored.size(), 0u);
    ASSERT_EQ(first.failed.size(), 2u); // a blocked, and so c, whose old name a's file holds
    EXPECT_EQ(first.failed[0].second.status, RenameStatus::TargetExists);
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
    EXPECT_FALSE(QFile::exists(f.journal));
    EXPECT_FALSE(canUndo(f.journal));
}

TEST(RenameJournal, UndoAfterAKillBetweenRenameAndRecord)
{
    Fixture f;
    for (const char *name : {"a.kar", "b.kar", "c.kar"})
        f.put(QString::fromLatin1(name));
    const std::vector<PlannedRename> plan = {
        f.plan(QStringLiteral("a.kar"), QStringLiteral("A.kar")),
        f.plan(QStringLiteral("b.kar"), QStringLiteral("B.kar")),
        f.plan(QStringLiteral("c.kar"), QStringLiteral("C.kar"))};
    {
        auto journal = JournalWriter::begin(f.journal, RenamingKind::Complex, plan);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(performRename(plan[0], journal.get(), 0).ok());
        ASSERT_TRUE(
            renameNoReplace(f.location, QStringLiteral("b.kar"), QStringLiteral("B.kar")).ok());
        // killed here: b moved without its record, c never started. Someone else's file
        // under c's new name must stay where it is.
        f.put(QStringLiteral("C.kar"));
    }
    ASSERT_TRUE(canUndo(f.journal));
    const UndoReport report = undoLastRenaming(f.journal);
    EXPECT_EQ(report.restored.size(), 2u);
    EXPECT_EQ(f.names(),
              (QStringList{QStringLiteral("C.kar"), QStringLiteral("a.kar"),
                           QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
}

TEST(RenameJournal, AJournalThatCannotBeWrittenDoesNotStopTheRun)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    const QString blocked = f.location
        + QStringLiteral("a.kar/last-renaming.journal"); // under a file
    QString error;
    EXPECT_FALSE(JournalWriter::begin(blocked, RenamingKind::NameColumn, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    int renamed = 0;
    runPlan({f.plan(QStringLiteral("a.kar"), QStringLiteral("b.kar"))}, RenamingKind::NameColumn,
            blocked, [&](size_t, const RenameResult &r) { renamed += r.ok(); });
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("b.kar")});
    EXPECT_FALSE(canUndo(blocked));
}

TEST(RenameJournal, ARunThatRenamedNothingLeavesNothingToUndo)
{
    Fixture f;
    f.put(QStringLiteral("a.kar"));
    f.put(QStringLiteral("b.kar"));
    runPlan({f.plan(QStringLiteral("a.kar"), QStringLiteral("b.kar"))}, RenamingKind::NameColumn,
            f.journal, [](size_t, const RenameResult &) {});
    EXPECT_FALSE(QFile::exists(f.journal));
}

} // namespace
