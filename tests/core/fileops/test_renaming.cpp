#include "core/fileops/messages.h"
#include "core/fileops/renaming.h"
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

struct Song {
    Song(QString n, QString s = {}, QString g = {}, bool e = true)
        : name(std::move(n)), song(std::move(s)), singer(std::move(g)), exists(e)
    {
    }
    QString name;   // the file's name
    QString song;   // column 3
    QString singer; // column 4
    bool exists;    // false: a row without a file
};

// A folder of song files and a catalogue of them, stored as the main window stores it.
struct Collection {
    QTemporaryDir dir;
    QString location = dir.path() + QStringLiteral("/Песни/");
    QString journal = dir.path() + QStringLiteral("/data/last-renaming.journal");
    Catalogue catalogue;
    QStringList messages;
    RenameRunSetup setup;

    explicit Collection(const std::vector<Song> &songs)
    {
        QDir().mkpath(location);
        catalogue.setRowCount(static_cast<int>(songs.size()));
        for (int r = 1; r <= static_cast<int>(songs.size()); ++r) {
            const Song &s = songs[static_cast<size_t>(r - 1)];
            if (s.exists)
                writeBytes(location + s.name, s.name.toUtf8());
            catalogue.setCell(Column::Name, r, s.name);
            catalogue.setCell(Column::Location, r, location);
            catalogue.setCell(Column::SongName, r, s.song);
            catalogue.setCell(Column::Singer, r, s.singer);
        }
        catalogue.StoreTable();
        setup.journal = journal;
        setup.showMessage = [this](const QString &m) { messages << m; };
    }
    QStringList files() const { return QDir(location).entryList(QDir::Files, QDir::Name); }
    // Each file holds the name it was made with.
    QString madeAs(const QString &name) const
    {
        return QString::fromUtf8(readBytes(location + name));
    }
    QString storedName(int r) const { return catalogue.storedRow(r)[0]; }
    void edit(int r, const QString &name) { catalogue.setCell(Column::Name, r, name); }
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

TEST(RenameFromNameColumn, RenamesEditedRowsAndReportsFailuresInTheirLanguage)
{
    Collection c({{QStringLiteral("one.kar")},
                  {QStringLiteral("two.kar")},
                  {QStringLiteral("three.kar")},
                  {QStringLiteral("four.kar")},
                  {QStringLiteral("five.kar")},
                  {QStringLiteral("gone.kar"), {}, {}, false},
                  {QStringLiteral("six.kar")}});
    c.edit(1, QStringLiteral("One.kar"));  // letter case only
    c.edit(2, QStringLiteral("Два"));      // no extension is added
    c.edit(3, QStringLiteral("same.kar")); // 3 and 4 to one name: the second fails
    c.edit(4, QStringLiteral("same.kar"));
    c.edit(6, QStringLiteral("back.kar"));    // no file: skipped without a message
    c.edit(7, QStringLiteral("sub/six.kar")); // not one name: fails

    const RenameRunReport report = renameFromNameColumn(c.catalogue, c.setup);
    EXPECT_EQ(report.renamed, 3);
    const QStringList expected = {
        fileopsmsg::nameColumnFailure(c.location + QStringLiteral("four.kar"), false,
                                      QStringLiteral("same.kar")),
        fileopsmsg::nameColumnFailure(c.location + QStringLiteral("six.kar"), false,
                                      QStringLiteral("sub/six.kar"))};
    EXPECT_EQ(report.failures, expected);
    EXPECT_EQ(c.messages, expected);
    EXPECT_TRUE(expected[0].startsWith(QStringLiteral("Can't rename file ")));
    EXPECT_EQ(c.files(),
              sorted({QStringLiteral("One.kar"), QStringLiteral("Два"), QStringLiteral("same.kar"),
                      QStringLiteral("four.kar"), QStringLiteral("five.kar"),
                      QStringLiteral("six.kar")}));
    EXPECT_EQ(c.madeAs(QStringLiteral("same.kar")), QStringLiteral("three.kar"));
    EXPECT_EQ(c.storedName(1), QStringLiteral("One.kar"));
    EXPECT_EQ(c.storedName(4), QStringLiteral("four.kar"));
    EXPECT_EQ(c.storedName(6), QStringLiteral("gone.kar"));
    // The failed rows show the names their files kept; the row without a file keeps its edit.
    EXPECT_EQ(c.catalogue.cell(Column::Name, 4), QStringLiteral("four.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 7), QStringLiteral("six.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 6), QStringLiteral("back.kar"));

    // Again, edited once more: the failures come silently while "Messages about errors" is
    // off, in Russian after a sort.
    c.messages.clear();
    c.setup.errorMessages = false;
    c.catalogue.mainStore = true;
    c.edit(4, QStringLiteral("same.kar"));
    c.edit(7, QStringLiteral("."));
    const RenameRunReport again = renameFromNameColumn(c.catalogue, c.setup);
    EXPECT_EQ(again.renamed, 0);
    ASSERT_EQ(again.failures.size(), 2);
    EXPECT_TRUE(again.failures[0].startsWith(QStringLiteral("Не удалось переименовать ")));
    EXPECT_TRUE(again.failures[0].endsWith(QStringLiteral("\nОтклонённое имя: same.kar")));
    EXPECT_TRUE(c.messages.isEmpty());
}

// Two rows edited to one name: the first is renamed, the second fails and keeps naming its
// own file, in its cell and in the row store, whatever a message box stored meanwhile. So
// the next store keeps it, and correcting it renames its own file, not the first row's.
TEST(RenameFromNameColumn, AFailedRowKeepsNamingItsOwnFile)
{
    Collection c({{QStringLiteral("road.kar")},
                  {QStringLiteral("street.kar")},
                  {QStringLiteral("lane.kar")}});
    c.edit(1, QStringLiteral("road_fixed.kar"));
    c.edit(2, QStringLiteral("road_fixed.kar"));
    c.setup.showMessage = [&c](const QString &) { c.catalogue.StoreTable(); };
    EXPECT_EQ(renameFromNameColumn(c.catalogue, c.setup).renamed, 1);
    c.catalogue.StoreTable(); // the next store (a window shown)
    EXPECT_EQ(c.storedName(2), QStringLiteral("street.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 2), QStringLiteral("street.kar"));

    c.edit(2, QStringLiteral("street_fixed.kar"));
    EXPECT_EQ(renameFromNameColumn(c.catalogue, c.setup).renamed, 1);
    EXPECT_EQ(c.madeAs(QStringLiteral("road_fixed.kar")), QStringLiteral("road.kar"));
    EXPECT_EQ(c.madeAs(QStringLiteral("street_fixed.kar")), QStringLiteral("street.kar"));
}

// Complex and clever renamings: a "Can't rename" row names its own file afterwards too,
// though its cell showed another name during the run.
TEST(ComplexRename, AFailedRowKeepsNamingItsOwnFile)
{
    Collection c({{QStringLiteral("a.kar"), QStringLiteral("Same")},
                  {QStringLiteral("b.kar"), QStringLiteral("Same")},
                  {QStringLiteral("c.kar"), QString()}});
    c.edit(2, QStringLiteral("Same.kar")); // an edit not stored when the run starts
    c.edit(3, QStringLiteral("a.kar"));
    ComplexChoice choice;
    choice.checked[1] = true; // column 3; row 3 composes an empty name
    c.setup.showMessage = [&c](const QString &) { c.catalogue.StoreTable(); };
    const ComplexRunReport report = complexRename(c.catalogue, choice, c.setup);
    EXPECT_EQ(report.run.renamed, 1);
    EXPECT_EQ(report.run.failures.size(), 2);
    for (int r : {2, 3}) {
        EXPECT_EQ(c.catalogue.cell(Column::Name, r), c.madeAs(c.storedName(r))) << r;
        EXPECT_EQ(c.storedName(r), r == 2 ? QStringLiteral("b.kar") : QStringLiteral("c.kar"));
    }
}

// The chooser stores the table when it is shown, and a message box does so during the
// run: the names on disk taken before still decide, and the stored names end as the files'.
TEST(RenameFromNameColumn, StoredNamesTakenBeforeTheTableWasStored)
{
    Collection c({{QStringLiteral("a.kar")}, {QStringLiteral("b.kar")}, {QStringLiteral("c.kar")}});
    c.edit(1, QStringLiteral("b.kar")); // fails: b exists
    c.edit(2, QStringLiteral("x.kar"));
    c.edit(3, QStringLiteral("y.kar"));
    const std::vector<QString> before = namesOnDisk(c.catalogue);
    c.catalogue.StoreTable(); // the chooser is shown
    c.setup.showMessage = [&c](const QString &) { c.catalogue.StoreTable(); };

    const RenameRunReport report = renameFromNameColumn(c.catalogue, c.setup, &before);
    EXPECT_EQ(report.renamed, 2);
    EXPECT_EQ(report.failures.size(), 1);
    EXPECT_EQ(
        c.files(),
        (QStringList{QStringLiteral("a.kar"), QStringLiteral("x.kar"), QStringLiteral("y.kar")}));
    EXPECT_EQ(c.storedName(1), QStringLiteral("a.kar"));
    EXPECT_EQ(c.storedName(2), QStringLiteral("x.kar"));
    EXPECT_EQ(c.storedName(3), QStringLiteral("y.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 1), QStringLiteral("a.kar"));
}

// A NUL in a stored name or location (a list file can hold one) would cut the path short
// there and name another file: such a row fails.
TEST(RenameFromNameColumn, ANulInTheStoredPathFailsTheRow)
{
    Collection c({{QStringLiteral("a.kar")}, {QStringLiteral("b.kar")}});
    const QString nulName = QStringLiteral("a.kar") + QChar(u'\0') + QStringLiteral("x.kar");
    c.catalogue.setStoredCell(Column::Name, 1, nulName);
    c.catalogue.setStoredCell(Column::Location, 2, c.location + QChar(u'\0'));
    c.edit(1, QStringLiteral("one.kar"));
    c.edit(2, QStringLiteral("two.kar"));
    const RenameRunReport report = renameFromNameColumn(c.catalogue, c.setup);
    EXPECT_EQ(report.renamed, 0);
    EXPECT_EQ(report.failures.size(), 2);
    EXPECT_EQ(c.files(), (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar")}));

    ComplexChoice choice;
    choice.checked[0] = true;
    c.catalogue.ReloadTable();
    EXPECT_EQ(complexRename(c.catalogue, choice, c.setup).run.failures.size(), 2);
    EXPECT_EQ(c.files(), (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar")}));
}

ComplexChoice songAndSinger()
{
    ComplexChoice choice;
    choice.checked[1] = choice.checked[2] = true; // columns 3 and 4
    choice.separator = QStringLiteral(" -- ");
    return choice;
}

TEST(ComplexRename, RenamesRowsByTheComposedNameAndKeepsTheTable)
{
    const QString longSong = QString(200, QChar(0x0416)); // 400 bytes as a file name
    Collection c(
        {{QStringLiteral("track01.kar"), QStringLiteral("Yesterday"), QStringLiteral("Beatles")},
         {QStringLiteral("track02.kar"), QStringLiteral("Yesterday"), QStringLiteral("Beatles")},
         {QStringLiteral("track03.kar"), QStringLiteral("Why?"), QStringLiteral("A/B")},
         {QStringLiteral("track04.kar"), longSong, QString()},
         {QStringLiteral("gone.kar"), QStringLiteral("Gone"), QString(), false}});
    const ComplexRunReport report = complexRename(c.catalogue, songAndSinger(), c.setup);
    EXPECT_FALSE(report.nothingChecked);
    EXPECT_EQ(report.run.renamed, 3);
    EXPECT_EQ(
        report.run.failures,
        QStringList{fileopsmsg::complexFailure(c.location + QStringLiteral("track02.kar"), false)});
    const QString cut = QString(125, QChar(0x0416)) + QStringLiteral(".kar"); // 254 bytes
    EXPECT_EQ(c.files(),
              sorted({QStringLiteral("Yesterday -- Beatles.kar"), QStringLiteral("track02.kar"),
                      QStringLiteral("Why  -- A B.kar"), cut}));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 1), QStringLiteral("Yesterday -- Beatles.kar"));
    EXPECT_EQ(c.storedName(4), cut);
    EXPECT_EQ(c.catalogue.cell(Column::Name, 2), QStringLiteral("track02.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 5), QStringLiteral("gone.kar"));
    EXPECT_TRUE(c.catalogue.skipReload);
}

TEST(ComplexRename, OnlyCheckedEmptyNamesAndNothingChecked)
{
    Collection c({{QStringLiteral("a.kar"), QStringLiteral("A")},
                  {QStringLiteral("b.kar"), QString()},
                  {QStringLiteral("c.kar"), QStringLiteral("C")}});
    c.catalogue.ToggleMark(2);
    c.catalogue.ToggleMark(3);
    ComplexChoice choice;
    EXPECT_TRUE(complexRename(c.catalogue, choice, c.setup).nothingChecked);
    EXPECT_FALSE(c.catalogue.skipReload);

    choice.checked[1] = true;
    choice.onlyChecked = true;
    c.catalogue.mainStore = true;
    const ComplexRunReport report = complexRename(c.catalogue, choice, c.setup);
    EXPECT_EQ(report.run.renamed, 1);
    EXPECT_EQ(
        c.messages,
        QStringList{fileopsmsg::complexEmptyName(c.location + QStringLiteral("b.kar"), true)});
    EXPECT_EQ(
        c.files(),
        (QStringList{QStringLiteral("C.kar"), QStringLiteral("a.kar"), QStringLiteral("b.kar")}));
}

// Undo changes the rows of the run it takes back and no other: not a row that names the
// same file by an edit or a list, and after a sort the row that moved with the file.
TEST(UndoLastRenaming, ChangesExactlyTheRowsOfItsRun)
{
    Collection c({{QStringLiteral("a.kar")}, {QStringLiteral("b.kar")}, {QStringLiteral("c.kar")}});
    c.edit(1, QStringLiteral("x.kar"));
    ASSERT_EQ(renameFromNameColumn(c.catalogue, c.setup).renamed, 1);
    c.edit(3, QStringLiteral("x.kar")); // typed, never renamed, then stored
    c.catalogue.StoreTable();
    UndoReport undo = undoLastRenaming(c.journal);
    applyUndoToCatalogue(c.catalogue, undo.restored);
    EXPECT_EQ(c.storedName(1), QStringLiteral("a.kar"));
    EXPECT_EQ(c.storedName(3), QStringLiteral("x.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 3), QStringLiteral("x.kar"));

    // Rows 1 and 2 change places after the run (a sort): the file's row follows it.
    c.edit(3, QStringLiteral("c.kar"));
    c.edit(1, QStringLiteral("y.kar"));
    ASSERT_EQ(renameFromNameColumn(c.catalogue, c.setup).renamed, 1);
    c.edit(1, QStringLiteral("b.kar"));
    c.edit(2, QStringLiteral("y.kar"));
    c.catalogue.StoreTable();
    undo = undoLastRenaming(c.journal);
    ASSERT_EQ(undo.restored.size(), 1u);
    EXPECT_EQ(undo.restored[0].row, 1);
    applyUndoToCatalogue(c.catalogue, undo.restored);
    EXPECT_EQ(c.storedName(1), QStringLiteral("b.kar"));
    EXPECT_EQ(c.storedName(2), QStringLiteral("a.kar"));
    EXPECT_EQ(
        c.files(),
        (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
}

TEST(UndoLastRenaming, PutsBackTheFilesAndTheCatalogueAfterEachRenaming)
{
    Collection c({{QStringLiteral("a.kar"), QStringLiteral("A")},
                  {QStringLiteral("b.kar"), QStringLiteral("B")}});
    c.edit(1, QStringLiteral("first.kar"));
    ASSERT_EQ(renameFromNameColumn(c.catalogue, c.setup).renamed, 1);
    UndoReport undo = undoLastRenaming(c.journal);
    applyUndoToCatalogue(c.catalogue, undo.restored);
    EXPECT_EQ(c.files(), (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar")}));
    EXPECT_EQ(c.storedName(1), QStringLiteral("a.kar"));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 1), QStringLiteral("a.kar"));
    EXPECT_FALSE(canUndo(c.journal));

    ComplexChoice choice;
    choice.checked[1] = true;
    ASSERT_EQ(complexRename(c.catalogue, choice, c.setup).run.renamed, 2);
    EXPECT_EQ(c.files(), (QStringList{QStringLiteral("A.kar"), QStringLiteral("B.kar")}));
    undo = undoLastRenaming(c.journal);
    EXPECT_EQ(undo.restored.size(), 2u);
    applyUndoToCatalogue(c.catalogue, undo.restored);
    EXPECT_EQ(c.files(), (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar")}));
    EXPECT_EQ(c.catalogue.cell(Column::Name, 2), QStringLiteral("b.kar"));
    EXPECT_EQ(c.madeAs(QStringLiteral("b.kar")), QStringLiteral("b.kar"));
}

} // namespace
