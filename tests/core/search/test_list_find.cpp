// Check all over a list file read row by row against Check all over the opened table, its
// plain reference: the same rows for every kind of text, in both encodings of the list.
#include "core/listfile/list_commands.h"
#include "core/search/list_find.h"
#include "core/search/text_finder.h"
#include "fixtures/collection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace songrove;

namespace {

// The two lists run in parallel: names[i] is the Name cell of the row numbered rows[i], counted
// from 1.
struct Found {
    std::vector<int> rows;
    QStringList names;
};

// Builds the expected answer the long way: the whole list is loaded into a table and TextFinder
// checks it, so the streamed search is held to the same folding and matching rules.
Found checkAllOnTable(const QString &list, const QString &text, bool caseSensitive)
{
    Catalogue table;
    EXPECT_TRUE(listfile::openListFile(table, list).ok());
    table.RefreshTable();
    TextFinder finder;
    finder.setMode(FindMode::FindAndCheck);
    finder.setCaseSensitive(caseSensitive);
    finder.setText(text);
    Found found;
    found.rows = finder.checkAll(table).rows;
    for (const int row : found.rows)
        found.names << table.cell(Column::Name, row);
    return found;
}

} // namespace

TEST(ListFind, FindsTheRowsCheckAllFindsInTheTable)
{
    QTemporaryDir dir;
    // A list of Windows-1251, and one that needs UTF-8 for a few of its comments.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "UTF-8" : "Windows-1251");
        Catalogue collection = fixtures::randomCollection(3000, wide, 77);
        // These two cells guarantee hits for the "ёлка", "ёж", "№5" and tab texts below, whatever
        // the random collection holds. Row 2999 of 3000 also makes the search go on almost to the
        // end of the file.
        collection.setCell(Column::Comments, 17, QStringLiteral("Ёлка в лесу №5\t(edit)"));
        collection.setCell(Column::MadeBy, 2999, QStringLiteral("-ёж-"));
        collection.StoreTable();
        const QString list = dir.filePath(wide ? QStringLiteral("wide.sgl")
                                               : QStringLiteral("plain.sgl"));
        ASSERT_TRUE(listfile::writeListFile(collection, list).ok());
        // The texts include the same letters in both cases, a tab, a line break that would span
        // two lines of a file, and the empty text. "€" has a code in Windows-1251 while "♫" has
        // none, so the latter cannot be turned into bytes of the plain list.
        const QString texts[] = {
            QStringLiteral("ba"),
            QStringLiteral("BA"),
            QStringLiteral("ка"),
            QStringLiteral("КА"),
            QStringLiteral("/home/user"),
            QStringLiteral(".kar"),
            QStringLiteral("5 - "),
            QStringLiteral("ёлка"),
            QStringLiteral("Ёлка"),
            QStringLiteral("ёж"),
            QStringLiteral("№5"),
            QStringLiteral("\t("),
            QStringLiteral("♫"),
            QStringLiteral("2004"),
            QStringLiteral("12:"),
            QStringLiteral("nowhere"),
            QStringLiteral("a\nb"),
            QStringLiteral("€"),
            QString(),
        };
        for (const QString &text : texts) {
            for (const bool caseSensitive : {false, true}) {
                SCOPED_TRACE(text.toStdString() + (caseSensitive ? " (case)" : ""));
                const Found expected = checkAllOnTable(list, text, caseSensitive);
                Found streamed;
                const ListFindOutcome outcome = findInListFile(list, text, caseSensitive,
                                                               [&](int row, const QString &name) {
                                                                   streamed.rows.push_back(row);
                                                                   streamed.names << name;
                                                               });
                ASSERT_TRUE(outcome.read.ok());
                EXPECT_EQ(outcome.count, int(expected.rows.size()));
                // Comparing whole vectors also fixes the order and the number of reports: a row
                // that matches in two cells must still arrive once, in its place.
                EXPECT_EQ(streamed.rows, expected.rows);
                EXPECT_EQ(streamed.names, expected.names);
            }
        }
    }
}

TEST(ListFind, AListThatCannotBeReadFailsAsOpenListFile)
{
    QTemporaryDir dir;
    const QString notList = dir.filePath(QStringLiteral("not.sgl"));
    const QString badCount = dir.filePath(QStringLiteral("count.sgl"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, which leaves a list of zero bytes.
    QFile(notList).open(QIODevice::WriteOnly);
    {
        QFile file(badCount);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The second line begins with digits but is not a number, so reading must fail instead of
        // going on with 12.
        file.write("Songrove file..\r\n12x\r\n10\r\n");
    }
    for (const QString &path : {notList, badCount, dir.filePath(QStringLiteral("missing.sgl"))}) {
        Catalogue table;
        const listfile::Outcome opened = listfile::openListFile(table, path);
        // The callback is left empty because only the failure is compared here, not any rows.
        const ListFindOutcome found = findInListFile(path, QStringLiteral("a"), false, {});
        // Without this check two successful reads would agree on kind and message as well, and the
        // comparisons below would prove nothing.
        ASSERT_FALSE(found.read.ok()) << path.toStdString();
        EXPECT_EQ(found.read.failure.kind, opened.failure.kind);
        EXPECT_EQ(found.read.failure.message, opened.failure.message);
    }
}
