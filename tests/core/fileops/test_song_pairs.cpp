// An MP3+G song is two files: every renaming moves its .cdg with its .mp3, in the same run
// and under the same new base name, never one without the other; undo takes both back;
// copying copies both.
#include "core/fileops/clever_rename.h"
#include "core/fileops/copy_files.h"
#include "core/fileops/renaming.h"
#include "core/fileops/song_pairs.h"
#include "core/search/different_copy.h"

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

// A folder of songs, each file holding its own first name, and a catalogue of the rows
// (the .mp3 of a pair, not its .cdg), stored as the main window stores it.
struct Pairs {
    QTemporaryDir dir;
    QString location = dir.path() + QStringLiteral("/Песни/");
    QString journal = dir.path() + QStringLiteral("/data/last-renaming.journal");
    Catalogue catalogue;
    RenameRunSetup setup;

    Pairs(const QStringList &rows, const QStringList &others)
    {
        QDir().mkpath(location);
        for (const QString &name : rows + others)
            writeBytes(location + name, name.toUtf8());
        catalogue.setRowCount(int(rows.size()));
        for (int r = 1; r <= rows.size(); ++r) {
            catalogue.setCell(Column::Name, r, rows[r - 1]);
            catalogue.setCell(Column::Location, r, location);
            catalogue.setCell(Column::SongName, r, QStringLiteral("Song %1").arg(r));
        }
        catalogue.StoreTable();
        setup.journal = journal;
        setup.errorMessages = false;
    }
    QStringList files() const { return QDir(location).entryList(QDir::Files, QDir::Name); }
    QString madeAs(const QString &name) const
    {
        return QString::fromUtf8(readBytes(location + name));
    }
    void undo()
    {
        const UndoReport report = undoLastRenaming(journal);
        EXPECT_TRUE(report.failed.empty());
        applyUndoToCatalogue(catalogue, report.restored);
    }
};

TEST(SongPairs, ThePartnerOfAnMp3)
{
    Pairs p({}, {"a.mp3", "a.CDG", "b.MP3", "b.cdg", "b.CDG", "c.mp3", "d.cdg", "e.mp3.cdg"});
    EXPECT_EQ(cdgPartnerName(p.location, "a.mp3"), QStringLiteral("a.CDG"));
    // The letter case of the .mp3's extension is looked for first.
    EXPECT_EQ(cdgPartnerName(p.location, "b.MP3"), QStringLiteral("b.CDG"));
    EXPECT_EQ(cdgPartnerName(p.location, "c.mp3"), std::nullopt);
    EXPECT_EQ(cdgPartnerName(p.location, "d.kar"), std::nullopt);
    EXPECT_EQ(cdgPartnerName(p.location, "e.mp3"), std::nullopt);
    EXPECT_EQ(partnerNewName("New name.mp3", "a.CDG"), QStringLiteral("New name.CDG"));
    EXPECT_EQ(partnerNewName("No extension", "a.cdg"), QStringLiteral("No extension.cdg"));
}

TEST(SongPairs, EachRenamingMovesBothAndUndoTakesBothBack)
{
    Pairs p({"Abba - Waterloo.mp3", "lone.mp3", "song.kar"}, {"Abba - Waterloo.CDG"});
    // From the name column.
    p.catalogue.setCell(Column::Name, 1, "Waterloo.mp3");
    p.catalogue.setCell(Column::Name, 2, "alone.mp3");
    const RenameRunReport named = renameFromNameColumn(p.catalogue, p.setup);
    EXPECT_EQ(named.renamed, 2);
    EXPECT_EQ(p.files(), QStringList({"Waterloo.CDG", "Waterloo.mp3", "alone.mp3", "song.kar"}));
    EXPECT_EQ(p.madeAs("Waterloo.CDG"), QStringLiteral("Abba - Waterloo.CDG"));
    p.undo();
    EXPECT_EQ(p.files(),
              QStringList({"Abba - Waterloo.CDG", "Abba - Waterloo.mp3", "lone.mp3", "song.kar"}));
    EXPECT_EQ(p.catalogue.cell(Column::Name, 1), QStringLiteral("Abba - Waterloo.mp3"));

    // Complex: the .mp3 keeps its extension where a karaoke file gets ".kar".
    ComplexChoice choice;
    choice.checked[1] = true; // "3 nd column of your table"
    ASSERT_EQ(complexRename(p.catalogue, choice, p.setup).run.renamed, 3);
    EXPECT_EQ(p.files(), QStringList({"Song 1.CDG", "Song 1.mp3", "Song 2.mp3", "Song 3.kar"}));
    EXPECT_EQ(p.catalogue.cell(Column::Name, 1), QStringLiteral("Song 1.mp3"));
    p.undo();
    EXPECT_EQ(p.files(),
              QStringList({"Abba - Waterloo.CDG", "Abba - Waterloo.mp3", "lone.mp3", "song.kar"}));

    // Clever.
    p.catalogue.StoreTable();
    ASSERT_EQ(cleverRename(p.catalogue, "Song 1", {}, p.setup).renamed, 1);
    EXPECT_TRUE(p.files().contains("Song 1 -- Abba - Waterloo.CDG"));
    EXPECT_TRUE(p.files().contains("Song 1 -- Abba - Waterloo.mp3"));
    p.undo();
    EXPECT_EQ(p.files(),
              QStringList({"Abba - Waterloo.CDG", "Abba - Waterloo.mp3", "lone.mp3", "song.kar"}));
}

TEST(SongPairs, NeverOneWithoutTheOther)
{
    // The .cdg's new name is taken: neither file moves, and the row fails.
    Pairs p({"a.mp3", "b.mp3"}, {"a.cdg", "b.cdg", "x.cdg"});
    p.catalogue.setCell(Column::Name, 1, "x.mp3");
    const RenameRunReport report = renameFromNameColumn(p.catalogue, p.setup);
    EXPECT_EQ(report.renamed, 0);
    EXPECT_EQ(report.failures.size(), 1);
    EXPECT_EQ(p.files(), QStringList({"a.cdg", "a.mp3", "b.cdg", "b.mp3", "x.cdg"}));
    EXPECT_EQ(p.catalogue.cell(Column::Name, 1), QStringLiteral("a.mp3"));

    // A .cdg that is a link cannot be renamed with it: the row fails before the run.
    ASSERT_TRUE(QFile::remove(p.location + "b.cdg"));
    ASSERT_TRUE(QFile::link(p.location + "x.cdg", p.location + "b.cdg"));
    p.catalogue.setCell(Column::Name, 2, "y.mp3");
    EXPECT_EQ(renameFromNameColumn(p.catalogue, p.setup).renamed, 0);
    EXPECT_TRUE(p.files().contains("b.mp3"));

    // The .cdg's rename failing after the .mp3 moved (the target made in between) puts the
    // .mp3 back.
    const std::optional<Plan> partner = planPartner({p.location, "a.mp3", "z.mp3", 0, 0, 1});
    ASSERT_TRUE(partner && partner->status == PlanStatus::Planned);
    const Plan song = planRename(p.location, "a.mp3", "z.mp3", 1);
    PlannedRename blocked = partner->rename;
    blocked.newName = "x.cdg"; // taken, as though it had appeared after the check
    const RenameResult result = renameWithPartner(song.rename, 0, &blocked, 1, nullptr);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(p.files().contains("a.mp3"));
    EXPECT_FALSE(p.files().contains("z.mp3"));
}

TEST(SongPairs, CopiesTakeTheCdgAlong)
{
    Pairs p({"Abba - Waterloo.mp3", "lone.mp3", "song.kar"}, {"Abba - Waterloo.cdg"});
    for (int r = 1; r <= p.catalogue.rowCount(); ++r)
        p.catalogue.ToggleMark(r);
    CopyFilesRequest request;
    request.choice = CopyChoice::Checked;
    request.targetFolder = p.dir.filePath("copies");
    const CopyFilesResult copied = copyFiles(p.catalogue, request);
    EXPECT_EQ(copied.copiedCount, 3);
    EXPECT_EQ(QDir(request.targetFolder).entryList(QDir::Files, QDir::Name),
              QStringList({"Abba - Waterloo.cdg", "Abba - Waterloo.mp3", "lone.mp3", "song.kar"}));
    EXPECT_EQ(readBytes(request.targetFolder + "/Abba - Waterloo.cdg"), "Abba - Waterloo.cdg");

    const DifferentCopyResult different = copyDifferentFiles(p.catalogue, {true, false, false},
                                                             p.dir.filePath("different"));
    EXPECT_EQ(different.copied, 1);
    EXPECT_EQ(QDir(p.dir.filePath("different")).entryList(QDir::Files, QDir::Name),
              QStringList({"Abba - Waterloo.cdg", "Abba - Waterloo.mp3"}));
}

} // namespace
