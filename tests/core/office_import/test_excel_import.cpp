/*
 * Feeds hand-built cell values to importValues and checks what reaches the catalogue's table, its
 * stores and its settings, without reading a workbook file. Rows are written as nested vectors,
 * and sheet() turns them into a ValueArray counted from 1, while the table keeps its headings in
 * row 0 and its numbering in column 0. A successful import replaces table and stores together; a
 * refused shape changes neither; an error value met while filling leaves a partly filled table
 * beside the old stores. The last test checks cellText alone, the conversion of one cell to text
 * in a given locale.
 */
#include "core/office/excel_import.h"
#include "core/office/import_messages.h"

#include <gtest/gtest.h>

using namespace songrove;

namespace {

// Decodes the literal as UTF-8, which headings such as "№" and the Cyrillic titles need to arrive
// intact.
CellValue T(const char *text)
{
    return CellValue::ofText(QString::fromUtf8(text));
}
// The kind matters, not just the digits: a number in column A of the second-to-last row is
// refused, while the same digits as text pass.
CellValue N(double v)
{
    return CellValue::ofNumber(v);
}
// Holds the place of a blank cell so that later cells in the row keep their column.
const CellValue E{};

// Shifts the zero-based vectors to sheet counting, so rows[0][0] becomes A1. Rows may differ in
// length; cells past a row's end are simply not set.
ValueArray sheet(const std::vector<std::vector<CellValue>> &rows)
{
    ValueArray values;
    // An empty inner vector sets nothing but still uses up a row number, so the rows below it keep
    // their place.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            values.set(static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c], ReadLimits{});
    return values;
}

// A fixed locale keeps the expected texts independent of the machine's settings.
const QLocale kC = QLocale::c();
// Seven units per character make widths predictable without a font: 15 characters measure 105.
int measureChars(const QString &text)
{
    return static_cast<int>(text.size()) * 7;
}

// The shape the export writes: header row, data rows, and optionally an empty row, the
// title row and the item row below the table.
std::vector<std::vector<CellValue>> exportedRows(bool numbers, bool block)
{
    std::vector<std::vector<CellValue>> rows;
    std::vector<CellValue> header;
    // Without this cell all headings move one column left, so "Name" stands in A1 instead of B1.
    if (numbers)
        header.push_back(T("#"));
    for (const char *h : {"Name", "Location", "Name of song", "Group or singer", "Made by...",
                          "Comments", "Size (bytes)", "Date", "Time"})
        header.push_back(T(h));
    rows.push_back(header);
    for (int r = 1; r <= 3; ++r) {
        std::vector<CellValue> row;
        // The row numbers are text on purpose. Without the block, sheet row 3 is the
        // second-to-last row, and a number of number kind in its column A would make the import
        // fail.
        if (numbers)
            row.push_back(T(QByteArray::number(r).constData()));
        // Needs a name of its own because the list below holds a pointer into its bytes.
        const QByteArray name = "song" + QByteArray::number(r) + ".kar";
        for (const char *v : {name.constData(), "/music/", "Калинка", "Хор", "me", "", "1024",
                              "01.02.2024", "10:00:00"})
            row.push_back(T(v));
        rows.push_back(row);
    }
    // With the block the sheet has 7 rows: header, three data rows, a blank, the title in row 6
    // and the item in row 7. Dropping the last three leaves the same 3 data rows as without it.
    if (block) {
        rows.push_back({});
        rows.push_back({E, T("Additional information:")});
        rows.push_back({E, T("31.Dec.2026"), T("Made in Earth")});
    }
    return rows;
}

// One expectation serves all four variants, so a sheet without numbers must end up numbered and in
// the same columns as one with them. A failed ASSERT here leaves only this helper; the calling
// test goes on.
void expectExportedTable(const Catalogue &cat)
{
    ASSERT_EQ(cat.rowCount(), 3);
    EXPECT_EQ(cat.cell(0, 0), "#");
    EXPECT_EQ(cat.cell(1, 0), "Name");
    EXPECT_EQ(cat.cell(9, 0), "Time");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cat.cell(0, r), QString::number(r));
        EXPECT_EQ(cat.cell(1, r), QStringLiteral("song%1.kar").arg(r));
        EXPECT_EQ(cat.cell(3, r), QStringLiteral("Калинка"));
        EXPECT_EQ(cat.cell(6, r), "");
        EXPECT_EQ(cat.cell(9, r), "10:00:00");
    }
}

TEST(ExcelImport, ExportedWorkbookComesBackWithAndWithoutNumbersAndBlock)
{
    for (bool numbers : {true, false}) {
        for (bool block : {true, false}) {
            SCOPED_TRACE(testing::Message() << "numbers " << numbers << " block " << block);
            Catalogue cat;
            cat.listFileName = QStringLiteral("/tmp/old.sgl");
            const ImportResult result = importValues(sheet(exportedRows(numbers, block)), cat, kC,
                                                     measureChars);
            ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
            EXPECT_EQ(result.records, 3);
            expectExportedTable(cat);
            // The stores hold the imported table; the list file name is forgotten.
            EXPECT_EQ(cat.storedCount(), 3);
            // Stored rows leave out the number column, so index 0 is table column 1.
            EXPECT_EQ(cat.storedRow(3)[0], "song3.kar");
            EXPECT_EQ(cat.markEntry(1), "1");
            EXPECT_TRUE(cat.mainStore);
            EXPECT_FALSE(cat.listFileName.has_value());
        }
    }
}

TEST(ExcelImport, NumeroSignInA1TakesAllRowsAndRenumbers)
{
    // Column A holds 7, "9" and a blank, yet the table shows 1, 2 and 3: the import counts the
    // rows itself.
    Catalogue cat;
    // A number in column A is fine outside the second-to-last row, which the block test compares.
    const auto values = sheet(
        {{T("№"), T("Name")}, {N(7), T("a.kar")}, {T("9"), T("b.kar")}, {E, T("c.kar")}});
    const ImportResult result = importValues(values, cat, kC, {});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(cat.cell(0, 0), "#");
    EXPECT_EQ(cat.cell(1, 0), "Name");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(cat.cell(0, r), QString::number(r));
    EXPECT_EQ(cat.cell(1, 3), "c.kar");
}

TEST(ExcelImport, ColumnsBeyondTheTableAreDropped)
{
    // Twelve columns exceed what the table keeps. With numbers the last one kept is sheet column
    // 10, without them column 9, so the error placed at index 10, sheet column 11, is dropped in
    // both variants.
    std::vector<CellValue> header, data;
    for (int j = 1; j <= 12; ++j) {
        header.push_back(T(QByteArray("H" + QByteArray::number(j)).constData()));
        data.push_back(T(QByteArray("v" + QByteArray::number(j)).constData()));
    }
    // An error value in a column that is dropped does not stop the import.
    data[10] = CellValue::ofError(QStringLiteral("#REF!"));
    for (bool numbered : {false, true}) {
        SCOPED_TRACE(numbered);
        auto rows = std::vector<std::vector<CellValue>>{header, data, data};
        // A1 alone decides: with "#" column A is taken as numbering, with "H1" it is data and
        // lands in table column 1.
        if (numbered)
            rows[0][0] = T("#");
        Catalogue cat;
        const ImportResult result = importValues(sheet(rows), cat, kC, {});
        ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
        const int shift = numbered ? 0 : 1;
        // Sheet column j lands in table column j - 1 + shift; column 9 holds the last one kept.
        EXPECT_EQ(cat.cell(9, 1), QStringLiteral("v%1").arg(10 - shift));
        EXPECT_EQ(cat.cell(1, 1), QStringLiteral("v%1").arg(2 - shift));
        // In the numbered sheet column A holds "v1", but the table still shows its own count.
        EXPECT_EQ(cat.cell(0, 1), "1");
    }
}

struct BlockCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<CellValue> titleRow; // the second-to-last used row
    bool dropped;
};

class TrailingBlock : public testing::TestWithParam<BlockCase>
{
};

// Sheet row 1 is the header, rows 2 to 6 are data, row 7 is the title row under test and row 8 is
// the last. A recognised block takes rows 6 to 8, leaving rows 2 to 5. Row 6 is an ordinary data
// row here, so the row above the title goes even when it is not blank.
TEST_P(TrailingBlock, LastThreeRowsDroppedOnlyWhenRecognised)
{
    const BlockCase &c = GetParam();
    std::vector<std::vector<CellValue>> rows = {{T("Name"), T("Song")}};
    for (int r = 1; r <= 5; ++r)
        rows.push_back({T("n"), T("s")});
    rows.push_back(c.titleRow);
    rows.push_back({T("last"), T("row")});
    Catalogue cat;
    const ImportResult result = importValues(sheet(rows), cat, kC, {});
    ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
    // 8 used rows: 7 data rows, or 4 when the last three are the block.
    EXPECT_EQ(result.records, c.dropped ? 4 : 7);
    EXPECT_EQ(cat.rowCount(), result.records);
}

// In B either fragment is enough by itself: "Additional info" has no " infor", and "some infor"
// has no "Addit". Column A matches with the whole title but not with "Additional" alone.
INSTANTIATE_TEST_SUITE_P(
    ExcelImport, TrailingBlock,
    testing::Values(BlockCase{"TitleInB", {E, T("Additional information:")}, true},
                    BlockCase{"TitleInA", {T("Additional information:"), T("x")}, true},
                    BlockCase{"AdditInB", {T("x"), T("Additional info")}, true},
                    BlockCase{"InforInB", {E, T("some infor")}, true},
                    // Only B is searched for the fragments; "infor" needs its blank.
                    BlockCase{"AdditOnlyInA", {T("Additional"), T("x")}, false},
                    BlockCase{"InforWithoutBlank", {E, T("information")}, false},
                    BlockCase{"TitleInC", {E, E, T("Additional information:")}, false},
                    // A number in A of the title row is not compared once B has matched.
                    BlockCase{"NumberInAButTitleInB", {N(4), T("Additional information:")}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The last three rows would be 0 to 2. Row 1 stays as the header and row 2 goes, which leaves no
// data rows.
TEST(ExcelImport, BlockAboveTheFirstRowKeepsTheHeaderRow)
{
    // Two used rows, the first being the title: the table keeps sheet row 1 as its header.
    Catalogue cat;
    // Old rows are present so that an import without records is seen to empty the table.
    cat.setRowCount(5);
    const ImportResult result = importValues(
        sheet({{T("#"), T("Additional information:")}, {E, T("x")}}), cat, kC, {});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.records, 0);
    EXPECT_EQ(cat.rowCount(), 0);
    EXPECT_EQ(cat.cell(1, 0), "Additional information:");
    EXPECT_EQ(cat.storedCount(), 0);
}

struct ShapeCase {
    const char *name;
    std::vector<std::vector<CellValue>> rows;
    ImportErrorKind kind;
    const char *cell; // named in the message when not null
};

class BadShape : public testing::TestWithParam<ShapeCase>
{
};

// The catalogue gets recognisable contents in its table, stores, file name and lengths first, so a
// change to any of these before the refusal would show.
TEST_P(BadShape, FailsWithTheCatalogueUntouched)
{
    const ShapeCase &c = GetParam();
    Catalogue cat;
    cat.setRowCount(2);
    cat.setCell(1, 1, QStringLiteral("keep me"));
    cat.StoreTable();
    cat.listFileName = QStringLiteral("/tmp/list.sgl");
    cat.widestLengths = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Catalogue before = cat;

    const ImportResult result = importValues(sheet(c.rows), cat, kC, measureChars);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->kind, c.kind);
    if (c.cell) {
        EXPECT_TRUE(result.error->message.contains(QLatin1String(c.cell)))
            << result.error->message.toStdString();
    }
    EXPECT_EQ(cat.rowCount(), 2);
    EXPECT_EQ(cat.cell(1, 1), "keep me");
    EXPECT_EQ(cat.storedCount(), before.storedCount());
    EXPECT_EQ(cat.listFileName, before.listFileName);
    EXPECT_EQ(cat.widestLengths, before.widestLengths);
    // A successful import turns this on.
    EXPECT_FALSE(cat.mainStore);
}

// The import needs at least two rows and two columns. It also reads A1 and then A and B of the
// second-to-last row as text, which is row 2 of three or row 3 of four, hence B2, A2 and A3. This
// happens before any filling, so an error value in that row is reported as NotText, not as
// ErrorValue.
INSTANTIATE_TEST_SUITE_P(
    ExcelImport, BadShape,
    testing::Values(
        ShapeCase{"EmptySheet", {}, ImportErrorKind::SheetShape, nullptr},
        ShapeCase{"OneCell", {{T("#")}}, ImportErrorKind::SheetShape, nullptr},
        ShapeCase{"OneRow", {{T("Name"), T("Song")}}, ImportErrorKind::SheetShape, nullptr},
        ShapeCase{
            "OneColumn", {{T("Name")}, {T("a")}, {T("b")}}, ImportErrorKind::SheetShape, nullptr},
        ShapeCase{"NumberInA1", {{N(1), T("x")}, {T("a"), T("b")}}, ImportErrorKind::NotText, "A1"},
        ShapeCase{"DateInBOfTitleRow",
                  {{T("#"), T("x")}, {T("a"), CellValue::ofDate(45000)}, {T("a"), T("b")}},
                  ImportErrorKind::NotText,
                  "B2"},
        ShapeCase{"TruthInAOfTitleRow",
                  {{T("#"), T("x")}, {CellValue::ofTruth(true), T("b")}, {T("a"), T("b")}},
                  ImportErrorKind::NotText,
                  "A2"},
        ShapeCase{"NumberInAOfTitleRow",
                  {{T("#"), T("x")}, {T("1"), T("b")}, {N(2), T("c")}, {T("3"), T("d")}},
                  ImportErrorKind::NotText,
                  "A3"},
        ShapeCase{"ErrorInBOfTitleRow",
                  {{T("#"), T("x")}, {T("1"), CellValue::ofError("#N/A")}, {T("a"), T("b")}},
                  ImportErrorKind::NotText,
                  "B2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExcelImport, ErrorValueInTheTableStopsAtThatCellKeepingRowsFilled)
{
    Catalogue cat;
    cat.setRowCount(4);
    cat.setCell(1, 4, QStringLiteral("old"));
    cat.StoreTable();
    // The error sits in row 3 of 5, outside the second-to-last row, so the shape checks pass and
    // only the filling meets it.
    const auto values = sheet({{T("Name"), T("Song")},
                               {T("a.kar"), T("A")},
                               {T("b.kar"), CellValue::ofError(QStringLiteral("#DIV/0!"))},
                               {T("c.kar"), T("C")},
                               {T("d.kar"), T("D")}});
    const ImportResult result = importValues(values, cat, kC, {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->kind, ImportErrorKind::ErrorValue);
    EXPECT_TRUE(result.error->message.contains(QLatin1String("B3")))
        << result.error->message.toStdString();
    EXPECT_TRUE(result.error->message.contains(QLatin1String("#DIV/0!")));
    // Rows up to the failing cell are in the table; the stores still hold the former table.
    ASSERT_EQ(cat.rowCount(), 2);
    EXPECT_EQ(cat.cell(1, 1), "a.kar");
    EXPECT_EQ(cat.cell(1, 2), "b.kar");
    // This is B3 itself. Its row was already begun, so it counts in rowCount and has its name, but
    // the failing cell stays empty.
    EXPECT_EQ(cat.cell(2, 2), "");
    EXPECT_EQ(cat.storedCount(), 4);
    EXPECT_EQ(cat.storedRow(4)[0], "old");
    EXPECT_FALSE(cat.mainStore);
    // The next activation brings the former table back from the stores.
    cat.RefreshTable();
    EXPECT_EQ(cat.rowCount(), 4);
    EXPECT_EQ(cat.cell(1, 4), "old");
}

TEST(ExcelImport, ReplacesALargerTableAndLeavesNoOldCells)
{
    Catalogue cat;
    cat.setRowCount(50);
    for (int r = 1; r <= 50; ++r)
        for (int c = 1; c < kColumnCount; ++c)
            cat.setCell(c, r, QStringLiteral("old"));
    // A mark on row 1 would show in its number cell if the import did not reset it.
    cat.ToggleMark(1);
    cat.StoreTable();
    // The short rows leave B2 and A3 unset; those table cells must become empty rather than keep
    // "old".
    const ImportResult result = importValues(
        sheet({{T("Name"), T("Song")}, {T("a.kar")}, {E, T("b")}}), cat, kC, {});
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(cat.rowCount(), 2);
    EXPECT_EQ(cat.cell(0, 1), "1"); // no row is marked
    EXPECT_EQ(cat.cell(2, 1), "");
    EXPECT_EQ(cat.cell(1, 2), "");
    EXPECT_EQ(cat.cell(9, 2), "");
    // Headings follow position, not meaning: B1 goes above Location, and columns the sheet lacks
    // get an empty heading.
    EXPECT_EQ(cat.cell(Column::Location, 0), "Song");
    EXPECT_EQ(cat.cell(Column::SongName, 0), "");
    EXPECT_EQ(cat.storedCount(), 2);
    EXPECT_EQ(cat.markEntry(1), "1");
}

TEST(ExcelImport, WidthsAndWidestLengthsOnlyInWidestMode)
{
    const auto values = sheet({{T("Name"), T("Song")}, {T("a-long-name.kar"), T("S")}});
    Catalogue widest;
    widest.widthMode = WidthMode::Widest;
    ASSERT_TRUE(importValues(values, widest, kC, measureChars).ok());
    // The lengths start at table column 1 while widths count the number column as 0, so
    // widestLengths[0] and widths[1] belong to the same column.
    EXPECT_EQ(widest.widestLengths[0], 15); // "a-long-name.kar"
    // The heading counts too: it is longer than the only value, "S".
    EXPECT_EQ(widest.widestLengths[1], 4);  // "Song"
    // 105 for the text plus 4 makes 109.
    EXPECT_EQ(widest.widths[1], 15 * 7 + 4);

    Catalogue fixed;
    fixed.widthMode = WidthMode::Fixed;
    // 77 and 3 differ from the 109 and 15 that widest mode gives, so any recalculation would show.
    fixed.widths[1] = 77;
    fixed.widestLengths[0] = 3;
    ASSERT_TRUE(importValues(values, fixed, kC, measureChars).ok());
    EXPECT_EQ(fixed.widths[1], 77);
    EXPECT_EQ(fixed.widestLengths[0], 3);
}

TEST(ExcelImport, ResultTextForAHundredAndTwentyRecords)
{
    // Numbers in column A of the data rows; the block below keeps them out of the tests.
    std::vector<std::vector<CellValue>> rows = {{T("#"), T("Name")}};
    for (int r = 1; r <= 120; ++r)
        rows.push_back({N(r), T("x.kar")});
    // The title lands in row 123 of 124, and dropping rows 122 to 124 leaves 120 records. Without
    // these rows the second-to-last row would be row 120 with the number 119 in column A, and the
    // import would be refused.
    rows.push_back({});
    rows.push_back({E, T("Additional information:")});
    rows.push_back({E, T("item")});
    Catalogue cat;
    const ImportResult result = importValues(sheet(rows), cat, kC, {});
    ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
    EXPECT_EQ(result.records, 120);
    EXPECT_EQ(cat.cell(0, 120), "120");
    EXPECT_EQ(importmsg::imported(result.records), "Import from Ms Excel file 120 record(s)");
}

TEST(CellText, KindsInTheLocale)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The locale sets the decimal sign, but no thousands separators are added.
    EXPECT_EQ(cellText(N(1234567.5), de), "1234567,5");
    EXPECT_EQ(cellText(N(1234567.5), us), "1234567.5");
    EXPECT_EQ(cellText(N(42), de), "42");
    EXPECT_EQ(cellText(N(-0.25), us), "-0.25");
    // Truth values give the same English words in both locales.
    EXPECT_EQ(cellText(CellValue::ofTruth(true), us), "True");
    EXPECT_EQ(cellText(CellValue::ofTruth(false), de), "False");
    EXPECT_EQ(cellText(E, us), "");
    EXPECT_EQ(cellText(T("  spaced "), us), "  spaced ");
    // An error has no text at all, which keeps it distinct from an empty cell's empty text.
    EXPECT_FALSE(cellText(CellValue::ofError(QStringLiteral("#N/A")), us).has_value());

    // 45366 is 2024-03-15; a date shows without time, a time of day without date.
    const QDate day(2024, 3, 15);
    EXPECT_EQ(cellText(CellValue::ofDate(45366), de), de.toString(day, QLocale::ShortFormat));
    // The fraction is the part of the day: .5 is 12:00, joined to the date by one blank.
    EXPECT_EQ(cellText(CellValue::ofDate(45366.5), de),
              de.toString(day, QLocale::ShortFormat) + u' '
                  + de.toString(QTime(12, 0), QStringLiteral("HH:mm:ss")));
    // With a whole part of 0 there is no date to show, and 0.75 of a day is 18:00.
    EXPECT_EQ(cellText(CellValue::ofDate(0.75), de),
              de.toString(QTime(18, 0), QStringLiteral("HH:mm:ss")));
}

} // namespace
