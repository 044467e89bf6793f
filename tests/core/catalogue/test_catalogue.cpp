/*
 * Checks the song table kept in memory together with the row store and mark store behind it. Row 0
 * holds the headers, and column 0 holds each row's number, with "V " in front when the row is
 * marked. StoreTable copies the table into the stores, while ReloadTable and RefreshTable bring
 * stored content back, so the tests store first and edit afterwards to see which side wins. Each
 * test builds its own catalogue, mostly with cells that name their row and column, so a text that
 * moved tells where it came from.
 */
#include "core/catalogue/catalogue.h"

#include <gtest/gtest.h>

using namespace songrove;

namespace {

// Cell (3, 2) reads "r2c3": the text names the row first, while setCell takes the column first.
// Column 0 is not filled here, because setRowCount numbers new rows itself.
Catalogue tableOf(int n)
{
    Catalogue c;
    c.setRowCount(n);
    for (int r = 1; r <= n; ++r)
        for (int k = 1; k < kColumnCount; ++k)
            c.setCell(k, r, QStringLiteral("r%1c%2").arg(r).arg(k));
    return c;
}

QStringList numbers(const Catalogue &c)
{
    QStringList out;
    for (int r = 1; r <= c.rowCount(); ++r)
        out << c.cell(0, r);
    return out;
}

} // namespace

TEST(Catalogue, StartsEmptyWithStandardHeaders)
{
    Catalogue c;
    EXPECT_EQ(c.rowCount(), 0);
    EXPECT_EQ(c.cell(0, 0), "#");
    EXPECT_EQ(c.cell(Column::Name, 0), "Name");
    EXPECT_EQ(c.cell(Column::Comments, 0), "Comments");
    // Even an empty catalogue counts as modified. Closing it still raises no question, since that
    // also needs a shown table.
    EXPECT_TRUE(c.modified);
    EXPECT_FALSE(c.mainStore);
    EXPECT_FALSE(c.checkAll());
    EXPECT_EQ(c.widthMode, WidthMode::Widest);
}

TEST(Catalogue, CellAccessOutsideTheTableIsHarmless)
{
    Catalogue c = tableOf(2);
    // Columns run from 0 to 9 and this table has rows 0 to 2, so 10 and 3 are each one past the
    // end. Reads there give an empty text.
    EXPECT_EQ(c.cell(10, 1), QString());
    EXPECT_EQ(c.cell(1, 3), QString());
    EXPECT_EQ(c.cell(-1, 0), QString());
    c.setCell(10, 1, "x");
    c.setCell(1, 3, "x");
    c.setCell(1, -1, "x");
    // Writes outside the table are dropped and never make it grow.
    EXPECT_EQ(c.rowCount(), 2);
}

TEST(Catalogue, ToggleMarkAddsAndStripsTwoCharacters)
{
    Catalogue c = tableOf(7);
    c.ToggleMark(7);
    EXPECT_EQ(c.cell(0, 7), "V 7");
    EXPECT_TRUE(c.IsMarked(7));
    c.ToggleMark(7);
    EXPECT_EQ(c.cell(0, 7), "7");
    c.setCell(0, 3, "xV3"); // "V" anywhere marks the row
    EXPECT_TRUE(c.IsMarked(3));
    // Unmarking cuts the first two characters without looking at them, so "xV3" becomes "3".
    c.ToggleMark(3);
    EXPECT_EQ(c.cell(0, 3), "3");
}

TEST(Catalogue, CheckAllAndInvert)
{
    Catalogue c = tableOf(5);
    c.ToggleMark(2);
    c.ToggleMark(4);
    // Toggles only the rows that differ from the wanted state. Rows 2 and 4 are marked already;
    // toggling them too would unmark them.
    c.SetCheckAll(true);
    EXPECT_EQ(numbers(c), QStringList({"V 1", "V 2", "V 3", "V 4", "V 5"}));
    EXPECT_TRUE(c.checkAll());
    c.InvertMarks();
    EXPECT_EQ(numbers(c), QStringList({"1", "2", "3", "4", "5"}));
    // Inverting always clears the flag, whatever marks result, so the negated flag in the next
    // call marks all rows again.
    EXPECT_FALSE(c.checkAll());
    c.SetCheckAll(!c.checkAll());
    EXPECT_EQ(numbers(c), QStringList({"V 1", "V 2", "V 3", "V 4", "V 5"}));
    c.SetCheckAll(false);
    EXPECT_EQ(numbers(c), QStringList({"1", "2", "3", "4", "5"}));
}

TEST(Catalogue, InsertRowKeepsNumberCellsInPlace)
{
    Catalogue c = tableOf(3);
    c.ToggleMark(3);
    // Only columns 1 to 9 move down. The mark stays on row 3, although the song that was there is
    // now in row 4 and the unmarked one from row 2 has taken its place.
    c.InsertRow(2);
    ASSERT_EQ(c.rowCount(), 4);
    EXPECT_EQ(numbers(c), QStringList({"1", "2", "V 3", "4"}));
    for (int k = 1; k < kColumnCount; ++k)
        EXPECT_TRUE(c.cell(k, 2).isEmpty());
    EXPECT_EQ(c.cell(1, 1), "r1c1");
    EXPECT_EQ(c.cell(1, 3), "r2c1");
    EXPECT_EQ(c.cell(9, 4), "r3c9");
}

TEST(Catalogue, InsertRowInALargeTable)
{
    Catalogue c = tableOf(1000);
    c.InsertRow(300);
    ASSERT_EQ(c.rowCount(), 1001);
    EXPECT_TRUE(c.cell(5, 300).isEmpty());
    for (int r = 300; r <= 1000; ++r)
        ASSERT_EQ(c.cell(5, r + 1), QStringLiteral("r%1c5").arg(r));
    EXPECT_EQ(c.cell(0, 1001), "1001");
}

// A table grown a row at a time (an import, row inserts) keeps every row's texts.
TEST(Catalogue, GrowingARowAtATimeKeepsEveryRow)
{
    Catalogue c;
    for (int n = 1; n <= 60000; ++n) {
        c.setRowCount(n);
        c.setCell(Column::Name, n, QStringLiteral("song %1").arg(n));
    }
    // Each insert at the top pushes every song down by one; n only counts them. After ten, "song
    // 1" is in row 11 and "song 60000" in row 60010, while the number cells still match their
    // rows.
    for (int n = 60001; n <= 60010; ++n)
        c.InsertRow(1);
    ASSERT_EQ(c.rowCount(), 60010);
    EXPECT_EQ(c.cell(0, 60010), "60010");
    EXPECT_TRUE(c.cell(Column::Name, 10).isEmpty());
    EXPECT_EQ(c.cell(Column::Name, 11), "song 1");
    EXPECT_EQ(c.cell(Column::Name, 60010), "song 60000");
}

TEST(Catalogue, SortMarksAndHeaders)
{
    Catalogue c = tableOf(1);
    c.setCell(1, 0, "Name*");
    c.setCell(7, 0, "Bytes");
    // Puts the standard text back in each header without an asterisk, so "Bytes" is replaced and
    // "Name*" stays until ClearSortMarks takes the asterisk off.
    c.ResetHeaders();
    EXPECT_EQ(c.cell(1, 0), "Name*"); // a header with a sort mark is left alone
    EXPECT_EQ(c.cell(7, 0), "Size (bytes)");
    c.ClearSortMarks();
    EXPECT_EQ(c.cell(1, 0), "Name");
    c.setListFileHeaders();
    EXPECT_EQ(c.cell(1, 0), "Name of file");
    EXPECT_EQ(c.cell(6, 0), "Comments...");
}

TEST(Catalogue, StoreReloadRefresh)
{
    Catalogue c = tableOf(12);
    c.ToggleMark(5);
    c.StoreTable();
    EXPECT_EQ(c.storedCount(), 12);
    // Shrinking and editing after the store touch the table only, so the reload has to bring back
    // all 12 rows and the old text.
    c.setRowCount(3);
    c.setCell(1, 1, "edited");
    c.ReloadTable();
    ASSERT_EQ(c.rowCount(), 12);
    EXPECT_EQ(c.cell(1, 1), "r1c1");
    c.setCell(0, 5, "5");
    c.setCell(0, 6, "V 6");
    // Both number cells were set against the mark store. Its entry for row 5 is "V 5" and wins;
    // its entry for row 6 has no mark, so the plain row number is written.
    c.RefreshTable();
    EXPECT_EQ(c.cell(0, 5), "V 5"); // from the mark store
    EXPECT_EQ(c.cell(0, 6), "6");
}

TEST(Catalogue, StoringAgainKeepsEveryEditOfAStoredRow)
{
    Catalogue c = tableOf(3);
    c.StoreTable();
    // Edits that keep each text's length, in the first and the last stored column, and a
    // cell set to an equal text of its own.
    c.setCell(9, 1, QStringLiteral("r1cX"));
    // "r2c1" becomes "r2cY", four characters as before, so telling changed rows by text length
    // alone would lose this edit.
    c.setCell(1, 2, QStringLiteral("r2cY"));
    c.setCell(4, 3, c.cell(4, 3));
    c.StoreTable();
    // Empties the table, so every text checked below must come from the store.
    c.setRowCount(0);
    c.ReloadTable();
    ASSERT_EQ(c.rowCount(), 3);
    EXPECT_EQ(c.cell(9, 1), "r1cX");
    EXPECT_EQ(c.cell(1, 2), "r2cY");
    EXPECT_EQ(c.cell(4, 3), "r3c4");
    EXPECT_EQ(c.cell(1, 1), "r1c1");
}

TEST(Catalogue, RefreshWithAnEmptyStoreKeepsTheCells)
{
    Catalogue c = tableOf(2);
    // With a stored count of 0 the refresh skips the reload, which would otherwise cut the table
    // down to no rows.
    c.RefreshTable();
    EXPECT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.cell(3, 2), "r2c3");
    EXPECT_EQ(c.cell(0, 2), "2"); // no mark-store entry: numbered
}

TEST(Catalogue, RenumberingReplacesEveryTextButTheRowsOwnNumber)
{
    // Number cells that read like their row's number in some way but are not its text.
    const QStringList cells = {QStringLiteral("01"),
                               QStringLiteral("2"),
                               QStringLiteral(" 3"),
                               QStringLiteral("4 "),
                               QString(),
                               QStringLiteral("66"),
                               QStringLiteral("\u0667"),
                               QStringLiteral("8.0"),
                               QStringLiteral("+9"),
                               QStringLiteral("10"),
                               QStringLiteral("0011"),
                               QStringLiteral("4294967308"), // 2^32 + 12: equal to 12 in 32 bits
                               QStringLiteral("99999999913"),
                               QStringLiteral("1\u00004"),
                               QStringLiteral("V 15")};
    Catalogue c = tableOf(int(cells.size()));
    for (int r = 1; r <= int(cells.size()); ++r)
        c.setCell(0, r, cells[r - 1]);
    // Only a text exactly equal to the row's number may stand; comparing by numeric value would
    // let "01" or "0011" through. Nothing was stored, so there is no mark entry to keep "V 15" and
    // it becomes "15".
    c.RenumberRows();
    for (int r = 1; r <= int(cells.size()); ++r)
        EXPECT_EQ(c.cell(0, r), QString::number(r)) << "row " << r;
}

TEST(Catalogue, ColumnWidthsByMode)
{
    Catalogue c = tableOf(2);
    // Column 4 is emptied in both rows, which leaves its header alone to set the widest width.
    c.setCell(4, 1, "");
    c.setCell(4, 2, "");
    c.setCell(3, 2, "a much longer text");
    const MeasureText measure = [](const QString &t) { return static_cast<int>(t.size()) * 7; };
    c.widthMode = WidthMode::Fixed;
    c.ApplyColumnWidths(measure);
    EXPECT_EQ(c.widths, kFixedWidths);
    c.widthMode = WidthMode::User;
    c.userWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    c.ApplyColumnWidths(measure);
    EXPECT_EQ(c.widths, c.userWidths);
    c.widthMode = WidthMode::Widest;
    c.applyWidthsAndRecordWidest(measure);
    // The 1 is left over from the user widths applied just before.
    EXPECT_EQ(c.widths[0], 1); // column 0 keeps its width
    // The longest text has 18 characters at 7 each, and 4 are added: 130.
    EXPECT_EQ(c.widths[3], 18 * 7 + 4);
    EXPECT_EQ(c.widths[4], 15 * 7 + 4); // only the header "Group or singer"
    // widestLengths starts at column 1, so index 2 belongs to column 3. It keeps lengths in
    // characters, not measured widths.
    EXPECT_EQ(c.widestLengths[2], 18);
    EXPECT_EQ(c.widestLengths[3], 15);
}
