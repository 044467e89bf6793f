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
    QString storedName(int r) const { return catalogue.rowStore()[static_cast<size_t>(r - 1)][0]; }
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
        fileopsmsg::nameColumnFailure(c.location + QStringLiteral("four.kar"), false),
        fileopsmsg::nameColumnFailure(c.location + QStringLiteral("six.kar"), false)};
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

    // Again: the stored names of the renamed rows now equal their cells; the failed ones are
    // tried again, silently while "Messages about errors" is off, in Russian after a sort.
    c.messages.clear();
    c.setup.errorMessages = false;
    c.catalogue.mainStore = true;
    const RenameRunReport again = renameFromNameColumn(c.catalogue, c.setup);
    EXPECT_EQ(again.renamed, 0);
    ASSERT_EQ(again.failures.size(), 2);
    EXPECT_TRUE(again.failures[0].startsWith(QStringLiteral("Не удалось переименовать ")));
    EXPECT_TRUE(c.messages.isEmpty());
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
