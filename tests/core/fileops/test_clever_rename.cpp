/*
 * Checks how a word found in a song's row is put in front of its name, first in the table and then
 * on disk. The parameterised cases run the marking phase alone on a one-row catalogue: the name
 * cell may change, the stored row may not, and no file is needed. The fixture's tests run the
 * whole renaming on real files and compare the cells, the stored rows, the messages and the
 * folder. Catalogues come from catalogueOf, which stores them, so the old name is still in the
 * stored row while the cell holds the new one. The journal written by a run is what the undo
 * reads.
 */
#include "core/fileops/clever_rename.h"

#include "core/fileops/messages.h"
#include "core/fileops/rename_undo.h"

#include "core/fileops/fileops_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

using namespace songrove;
using namespace songrove::fileopsfixtures;

namespace {

// One row and one search. An expectedName equal to row.name means that the row must be left alone
// and not counted as changed.
struct MarkCase {
    const char *what;
    QString word;
    bool caseSensitive;
    CleverCondition condition;
    Row row;
    QString expectedName;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarkCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MarkCase &c, std::ostream *os)
{
    *os << c.what;
}

class CleverMarking : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(CleverMarking, NameCellAfterPhaseOne)
{
    const MarkCase &c = GetParam();
    Catalogue cat = catalogueOf({c.row});
    const int changed = fileops::markCleverNames(cat, c.word, {c.condition, c.caseSensitive});
    EXPECT_EQ(cat.cell(Column::Name, 1), c.expectedName);
    EXPECT_EQ(changed, c.expectedName != c.row.name ? 1 : 0);
    EXPECT_EQ(storedName(cat, 1), c.row.name); // phase 1 touches the table only
}

// These decide what a word already in the name means; the word must occur somewhere in the row
// under each of them. "Yesterday (Beatles).kar" has 23 characters and the word starts at the 12th,
// past the middle: kNotIn sees it and leaves the name, kFirstHalf does not and adds the word in
// front.
constexpr auto kNotIn = CleverCondition::NotInName;
constexpr auto kFirstHalf = CleverCondition::NotInFirstHalf;
constexpr auto kAlways = CleverCondition::Always;

INSTANTIATE_TEST_SUITE_P(
    Conditions, CleverMarking,
    ::testing::Values(
        MarkCase{"found in comments",
                 "Beatles",
                 false,
                 kNotIn,
                 {"Yesterday.kar", "/music/", "", "", "by Beatles"},
                 "Beatles -- Yesterday.kar"},
        MarkCase{"already in the name",
                 "Beatles",
                 false,
                 kNotIn,
                 {"Beatles -- Yesterday.kar", "/music/", "", "", "Beatles"},
                 "Beatles -- Yesterday.kar"},
        MarkCase{"second half, condition 1",
                 "Beatles",
                 false,
                 kFirstHalf,
                 {"Yesterday (Beatles).kar"},
                 "Beatles -- Yesterday (Beatles).kar"},
        MarkCase{"second half, condition 0",
                 "Beatles",
                 false,
                 kNotIn,
                 {"Yesterday (Beatles).kar"},
                 "Yesterday (Beatles).kar"},
        MarkCase{"first half, condition 1",
                 "Beatles",
                 false,
                 kFirstHalf,
                 {"Beatles - Help.kar"},
                 "Beatles - Help.kar"},
        MarkCase{"condition 2 always",
                 "Beatles",
                 false,
                 kAlways,
                 {"Beatles -- Help.kar"},
                 "Beatles -- Beatles -- Help.kar"},
        MarkCase{"folded match, word as typed",
                 "beatles",
                 false,
                 kNotIn,
                 {"Help.kar", "/music/", "", "BEATLES"},
                 "beatles -- Help.kar"},
        MarkCase{"folded name holds it",
                 "beatles",
                 false,
                 kNotIn,
                 {"BEATLES - Help.kar", "/music/", "", "Beatles"},
                 "BEATLES - Help.kar"},
        MarkCase{"case sensitive misses",
                 "beatles",
                 true,
                 kNotIn,
                 {"Help.kar", "/music/", "", "BEATLES"},
                 "Help.kar"},
        MarkCase{"case sensitive, name differs in case",
                 "Beatles",
                 true,
                 kNotIn,
                 {"beatles - Help.kar", "/music/", "", "Beatles"},
                 "Beatles -- beatles - Help.kar"},
        MarkCase{"only in the location",
                 "Beatles",
                 false,
                 kNotIn,
                 {"Help.kar", "/music/Beatles/"},
                 "Beatles -- Help.kar"},
        MarkCase{"Cyrillic folded",
                 "кино",
                 false,
                 kNotIn,
                 {"Звезда.kar", "/music/", "", "КИНО"},
                 "кино -- Звезда.kar"},
        MarkCase{"not in the row",
                 "Queen",
                 false,
                 kAlways,
                 {"Help.kar", "/music/", "", "Beatles"},
                 "Help.kar"},
        MarkCase{"empty word", "", false, kAlways, {"Help.kar"}, "Help.kar"},
        // Folding drops a leading digit: the folded word is empty and never occurs.
        MarkCase{
            "word folded to nothing", "2", false, kAlways, {"Help.kar", "/music/2/"}, "Help.kar"},
        MarkCase{"the check mark counts",
                 "V 1",
                 true,
                 kNotIn,
                 {"Help.kar", "/music/", "", "", "", true},
                 "V 1 -- Help.kar"}));

// Song files in a temporary folder, and a journal beside them.
class CleverRenameRun : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Returns void because ASSERT_TRUE requires it. A failure leaves this helper, not the calling
    // test. The file is closed, and so flushed, on return, before any renaming.
    void write(const QString &name, const QByteArray &bytes = "song")
    {
        QFile f(loc + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList files() const { return QDir(loc).entryList(QDir::Files); }
    static QStringList names(const Catalogue &cat)
    {
        QStringList out;
        for (int r = 1; r <= cat.rowCount(); ++r)
            out << cat.cell(Column::Name, r);
        return out;
    }
    // Two directories, so that the journal never turns up in files(). Both are declared before loc
    // and journal, whose initialisers read their paths.
    QTemporaryDir dir;
    QTemporaryDir data;
    const QString loc = dir.path() + QLatin1Char('/');
    const QString journal = data.path() + QStringLiteral("/last-renaming.journal");
};

TEST_F(CleverRenameRun, RenamesChangedRowsAndKeepsStoredNamesOfFailures)
{
    for (const char *name :
         {"Help.kar", "Let it be.kar", "Beatles -- Let it be.kar", "Queen - x.kar", "Hey Jude.kar"})
        write(name);
    // Rows 1 and 5 can be renamed. Row 5 stands below the refused row 3, so it also shows that a
    // refusal doesn't end the run. Row 6 already has the word in its name and holds the name that
    // row 3 would get.
    Catalogue cat = catalogueOf({
        {"Help.kar", loc, "", "Beatles"},
        {"Missing.kar", loc, "", "Beatles"},   // no such file: passed over silently
        {"Let it be.kar", loc, "", "Beatles"}, // its new name is taken
        {"Queen - x.kar", loc, "", "Queen"},   // no word: not touched
        {"Hey Jude.kar", loc, "", "Beatles"},
        {"Beatles -- Let it be.kar", loc, "", "Other"},
    });
    QStringList shown;
    // Storing in the middle of the run copies the new names over the old ones in the stored rows.
    // The run must therefore not count on finding an old name there once a message has been shown.
    fileops::RenameRunSetup setup{true, journal, [&](const QString &m) {
                                      shown << m;
                                      // A message box takes the main window's activation,
                                      // which stores the table.
                                      cat.StoreTable();
                                  }};
    const auto result = fileops::cleverRename(cat, "Beatles", {}, setup);

    EXPECT_EQ(result.renamed, 2);
    // Spelled out in full instead of built with fileopsmsg, so that a change to the wording shows
    // up here.
    const QString failure = "Не удалось переименовать " + loc
        + "Let it be.kar. Недопустимое имя файла или файл занят другим приложением.";
    EXPECT_EQ(shown, QStringList{failure});
    EXPECT_EQ(result.failures, QStringList{failure});
    // The refused row names its own file at once, whatever the message box stored.
    EXPECT_EQ(cat.cell(Column::Name, 3), "Let it be.kar");
    EXPECT_EQ(fileopsfixtures::storedName(cat, 3), "Let it be.kar");
    // The reload of the next activation shows what the disk holds; the missing file's row
    // gets its old name back.
    cat.ReloadTable();
    EXPECT_EQ(names(cat),
              QStringList({"Beatles -- Help.kar", "Missing.kar", "Let it be.kar", "Queen - x.kar",
                           "Beatles -- Hey Jude.kar", "Beatles -- Let it be.kar"}));
    EXPECT_EQ(files(),
              QStringList({"Beatles -- Help.kar", "Beatles -- Hey Jude.kar",
                           "Beatles -- Let it be.kar", "Let it be.kar", "Queen - x.kar"}));

    // Run again: the renamed names hold the word; only the refused one is tried again.
    Catalogue again = cat;
    // This run works on a copy and isn't given the journal, so the first run's record is still
    // there for the undo below.
    EXPECT_EQ(fileops::cleverRename(again, "Beatles", {}, {}).renamed, 0);
    EXPECT_EQ(files().size(), 5);

    // The run can be undone.
    const fileops::UndoReport undo = fileops::undoLastRenaming(journal);
    EXPECT_EQ(undo.restored.size(), 2u);
    EXPECT_EQ(files(),
              QStringList({"Beatles -- Let it be.kar", "Help.kar", "Hey Jude.kar", "Let it be.kar",
                           "Queen - x.kar"}));
}

TEST_F(CleverRenameRun, AWordThatIsNoNameComponentIsRefused)
{
    write("Thunder.kar");
    // With this word the new name would be "AC/DC -- Thunder.kar", where the slash separates
    // folders. The second row doesn't contain the word, so its name, "..", has to come through
    // untouched.
    Catalogue cat = catalogueOf({{"Thunder.kar", loc, "", "AC/DC"}, {"..", loc, "", "x"}});
    // Off, the message is not shown but still reported.
    auto result = fileops::cleverRename(
        cat, "AC/DC", {}, {false, journal, [](const QString &) { ADD_FAILURE() << "shown"; }});
    EXPECT_EQ(result.renamed, 0);
    EXPECT_EQ(result.failures,
              QStringList{fileopsmsg::nameColumnFailure(loc + "Thunder.kar", true)});
    // Neither the table nor the folder may keep a trace of the refused name after the reload.
    cat.ReloadTable();
    EXPECT_EQ(names(cat), QStringList({"Thunder.kar", ".."}));
    EXPECT_EQ(files(), QStringList{"Thunder.kar"});
}

} // namespace
