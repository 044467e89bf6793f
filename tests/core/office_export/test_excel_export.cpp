/*
 * Builds export sheets from sample catalogues and checks the values, fills, fonts, borders and
 * widths cell by cell. The helpers supply a fixed input and unwrap the result, so a test changes
 * just the options it is about. The first full test pins down the defaults, and the later ones
 * check what changes when an option differs. Sheet rows and columns count from 1, with catalogue
 * row 0 going to sheet row 1, so a list of n rows ends at sheet row n + 1, called R in the tests.
 */
#include "core/office/excel_export.h"
#include "office_test_support.h"

#include <gtest/gtest.h>

using namespace songrove;
using songrove::testing::sampleCatalogue;

namespace {

// The two lines share a colour and differ in weight, so a check that mixes up table and header
// borders fails on the weight.
const BorderLine kThin{LineStyle::Continuous, BorderWeight::Thin, 0xFF0000};
const BorderLine kHeader{LineStyle::Continuous, BorderWeight::Medium, 0xFF0000};
// Each column has its own width, so a width put on the wrong column shows.
const std::array<int, kStoredColumns> kWidest = {11, 12, 13, 14, 15, 16, 17, 18, 19};

// The fixed moment and the C locale make the expected date texts the same on every machine. Day,
// month, hour, minute and second are single digits, which also shows the zero padding.
ExcelExportInput input(ExcelExportOptions options = {})
{
    ExcelExportInput in;
    in.options = options;
    in.widestLengths = kWidest;
    in.now = QDateTime(QDate(2026, 3, 7), QTime(5, 4, 3));
    in.locale = QLocale::c();
    return in;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing sheet is
// therefore replaced by an empty one, and the caller goes on to fail its own checks rather than
// read from an empty optional.
Sheet exported(const Catalogue &catalogue, const ExcelExportInput &in)
{
    ExcelExportResult result = buildExportSheet(catalogue, in);
    EXPECT_TRUE(result.error.ok()) << result.error.message.toStdString();
    EXPECT_TRUE(result.sheet.has_value());
    return result.sheet ? std::move(*result.sheet) : Sheet();
}

// 'A' gives 1 and 'J' gives 10. Only single capital letters work.
int col(char letter)
{
    return letter - 'A' + 1;
}

std::optional<Rgb> fillOf(const Sheet &sheet, int row, char letter)
{
    return sheet.format(row, col(letter)).fill.color();
}

// Every edge of every cell in the rectangle.
std::vector<std::array<BorderLine, 4>> edges(const Sheet &sheet, int rows, int columns)
{
    std::vector<std::array<BorderLine, 4>> all;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c)
            all.push_back(sheet.format(r, c).edges);
    }
    return all;
}

} // namespace

TEST(ExcelExport, NothingWithoutAFirstNumberCell)
{
    // An empty catalogue gives no sheet, and neither does one whose first number cell is empty,
    // even though its other cells are filled. Having nothing to export is not an error.
    EXPECT_FALSE(buildExportSheet(Catalogue(), input()).sheet.has_value());
    Catalogue catalogue = sampleCatalogue(2);
    catalogue.setCell(Column::Number, 1, QString());
    const ExcelExportResult result = buildExportSheet(catalogue, input());
    EXPECT_FALSE(result.sheet.has_value());
    EXPECT_TRUE(result.error.ok());
}

TEST(ExcelExport, ShippedDefaultsWithThreeRows)
{
    const Catalogue catalogue = sampleCatalogue(3);
    const Sheet sheet = exported(catalogue, input());
    // The last row of the table: one heading row and three data rows.
    const int R = 4;

    EXPECT_EQ(sheet.name(), QStringLiteral("List of Karaoke files"));
    for (int r = 1; r <= R; ++r) {
        // The catalogue's columns count from 0 and the sheet's from 1, and its row 0 holds the
        // column names. Sheet cell (2, 2) is therefore catalogue cell (1, 1), "r1c1".
        for (int c = 0; c < kColumnCount; ++c)
            EXPECT_EQ(sheet.value(r, c + 1), catalogue.cell(c, r - 1)) << r << "," << c;
    }

    // Fills: header yellow to G only, numbers turquoise, the table per column.
    for (const char letter : std::string_view("ABCDEFG"))
        EXPECT_EQ(fillOf(sheet, 1, letter), Rgb{0xFFFF00}) << letter;
    // Going through a string_view visits the letters alone. A plain literal would also yield its
    // terminating zero.
    for (const char letter : std::string_view("HIJ"))
        EXPECT_EQ(fillOf(sheet, 1, letter), std::nullopt) << letter;
    // H to J are filled in the data rows although their headings are not.
    const std::pair<char, Rgb> fills[] = {
        {'A', 0x00FFFF}, {'B', 0xCCCCFF}, {'C', 0x00FF00}, {'D', 0xFFFFCC}, {'E', 0xFF8080},
        {'F', 0xCCFFFF}, {'G', 0xC0C0C0}, {'H', 0x00FFFF}, {'I', 0x00FFFF}, {'J', 0x00FFFF}};
    for (int r = 2; r <= R; ++r) {
        for (const auto &[letter, rgb] : fills)
            EXPECT_EQ(fillOf(sheet, r, letter), rgb) << letter << r;
    }

    // Font colours: numbers and headers blue, the table per column.
    const std::pair<char, Rgb> colours[] = {
        {'A', 0x0000FF}, {'B', 0xFF0000}, {'C', 0x000080}, {'D', 0x008000}, {'E', 0x800080},
        {'F', 0x008080}, {'G', 0x0000FF}, {'H', 0x000000}, {'I', 0x000000}, {'J', 0x000000}};
    // Row 3 stands for the data rows and row 1 for the headings, which are blue whatever colour
    // their column has.
    for (const auto &[letter, rgb] : colours) {
        EXPECT_EQ(sheet.format(3, col(letter)).fontColor, rgb) << letter;
        EXPECT_EQ(sheet.format(1, col(letter)).fontColor, Rgb{0x0000FF}) << letter;
    }

    // Column A: centred, bold, italic; headers centred and bold; the rest right-aligned.
    for (int r = 1; r <= R; ++r) {
        const CellFormat a = sheet.format(r, 1);
        EXPECT_TRUE(a.bold && a.italic) << r;
        EXPECT_EQ(a.alignment, HorizontalAlignment::Center) << r;
    }
    EXPECT_TRUE(sheet.format(1, col('F')).bold);
    EXPECT_EQ(sheet.format(1, col('F')).alignment, HorizontalAlignment::Center);
    EXPECT_FALSE(sheet.format(2, col('F')).bold);
    EXPECT_EQ(sheet.format(2, col('F')).alignment, HorizontalAlignment::Right);

    // Thin boxes around every cell of the table; header boxes on column A and row 1.
    for (int r = 2; r <= R; ++r) {
        for (int c = col('B'); c <= col('J'); ++c) {
            const CellFormat f = sheet.format(r, c);
            EXPECT_EQ(f.edge(Edge::Bottom), kThin) << r << "," << c;
            EXPECT_EQ(f.edge(Edge::Right), kThin) << r << "," << c;
            // Neighbouring cells share an edge, so the heavier line shows from both sides: the top
            // of row 2 is the bottom of the headings, and the left of column B is the right of
            // column A.
            EXPECT_EQ(f.edge(Edge::Top), r == 2 ? kHeader : kThin) << r << "," << c;
            EXPECT_EQ(f.edge(Edge::Left), c == col('B') ? kHeader : kThin) << r << "," << c;
        }
        const CellFormat a = sheet.format(r, 1);
        EXPECT_EQ(a.edge(Edge::Left), kHeader);
        EXPECT_EQ(a.edge(Edge::Right), kHeader);
        // Every number cell has a header line on top, so column A is boxed cell by cell and not as
        // one tall box.
        EXPECT_EQ(a.edge(Edge::Top), kHeader);
    }
    EXPECT_EQ(sheet.format(R, 1).edge(Edge::Bottom), kHeader);
    for (int c = 1; c <= kColumnCount; ++c) {
        const CellFormat h = sheet.format(1, c);
        EXPECT_EQ(h.edge(Edge::Top), kHeader) << c;
        EXPECT_EQ(h.edge(Edge::Bottom), kHeader) << c;
        EXPECT_EQ(h.edge(Edge::Left), kHeader) << c;
        EXPECT_EQ(h.edge(Edge::Right), kHeader) << c;
    }

    // Widths: A 9, B to J the widest lengths, the rest 14.
    EXPECT_EQ(sheet.columnWidth(1), 9);
    // Column B gets 11 and column J gets 19. Column 11, just past the table, gets the common width
    // instead.
    for (int i = 0; i < kStoredColumns; ++i)
        EXPECT_EQ(sheet.columnWidth(2 + i), kWidest[static_cast<std::size_t>(i)]);
    EXPECT_EQ(sheet.columnWidth(11), 14);

    // The information block: row 5 empty, title in B6, date and list #2 in row 7.
    EXPECT_EQ(sheet.lastColumn(R + 1), 0);
    EXPECT_EQ(sheet.value(R + 2, 2), QStringLiteral("Additional information:"));
    EXPECT_EQ(fillOf(sheet, R + 2, 'B'), Rgb{0xFFFF00});
    EXPECT_EQ(sheet.format(R + 2, 2).alignment, HorizontalAlignment::Left);
    EXPECT_EQ(sheet.value(R + 3, 2), QStringLiteral("07.Mar.2026"));
    EXPECT_EQ(sheet.format(R + 3, 2).fontColor, Rgb{0x000080});
    EXPECT_EQ(sheet.format(R + 3, 2).alignment, HorizontalAlignment::Right);
    EXPECT_EQ(sheet.value(R + 3, 3), QStringLiteral("Made in Earth"));
    // By default just the date and the second list are written, so the cell after them stays
    // empty.
    EXPECT_EQ(sheet.value(R + 3, 4), QString());
}

TEST(ExcelExport, WithoutNumbersTheTableMovesToColumnsAToI)
{
    ExcelExportOptions options;
    options.numberOfRow = false;
    const Catalogue catalogue = sampleCatalogue(3);
    const Sheet sheet = exported(catalogue, input(options));

    for (int r = 1; r <= 4; ++r) {
        // With the number column gone, catalogue column c lands in sheet column c, and the tenth
        // column is left empty.
        for (int c = 1; c < kColumnCount; ++c)
            EXPECT_EQ(sheet.value(r, c), catalogue.cell(c, r - 1)) << r << "," << c;
        EXPECT_EQ(sheet.value(r, 10), QString());
    }
    // The same colours as for B to J in the test above, each one letter further left.
    const std::pair<char, Rgb> fills[] = {{'A', 0xCCCCFF}, {'B', 0x00FF00}, {'C', 0xFFFFCC},
                                          {'D', 0xFF8080}, {'E', 0xCCFFFF}, {'F', 0xC0C0C0},
                                          {'G', 0x00FFFF}, {'H', 0x00FFFF}, {'I', 0x00FFFF}};
    for (const auto &[letter, rgb] : fills)
        EXPECT_EQ(fillOf(sheet, 3, letter), rgb) << letter;
    EXPECT_EQ(fillOf(sheet, 3, 'J'), std::nullopt);
    // The header fill covers Name to Comments.
    for (const char letter : std::string_view("ABCDEF"))
        EXPECT_EQ(fillOf(sheet, 1, letter), Rgb{0xFFFF00}) << letter;
    EXPECT_EQ(fillOf(sheet, 1, 'G'), std::nullopt);
    // Column A now holds an ordinary table column, so none of the number column's bold type or
    // header borders may remain on it.
    EXPECT_FALSE(sheet.format(2, 1).bold);
    EXPECT_EQ(sheet.format(2, 1).fontColor, Rgb{0xFF0000});
    EXPECT_EQ(sheet.format(2, 1).edge(Edge::Left), kThin);

    for (int i = 0; i < kStoredColumns; ++i)
        EXPECT_EQ(sheet.columnWidth(1 + i), kWidest[static_cast<std::size_t>(i)]);
    EXPECT_EQ(sheet.columnWidth(10), 14);
    // The information block does not move along with the table: its items still start in column B.
    EXPECT_EQ(sheet.value(7, 2), QStringLiteral("07.Mar.2026"));
}

TEST(ExcelExport, HorizontalBordersStopAtTheCommentsColumn)
{
    for (const bool numbers : {true, false}) {
        SCOPED_TRACE(numbers ? "with numbers" : "without numbers");
        ExcelExportOptions options;
        options.borders = ExportBorders::Horizontal;
        options.numberOfRow = numbers;
        // With the heading borders off, row 1 carries the same thin lines as the data and can go
        // through the same loop.
        options.colourHeadingsBorders = false;
        const Sheet sheet = exported(sampleCatalogue(3), input(options));
        // Comments is the last column inside the bordered band: G with the number column, F
        // without it.
        const int comments = numbers ? col('G') : col('F');
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(sheet.format(r, comments).edge(Edge::Right), kThin) << r;
            EXPECT_EQ(sheet.format(r, comments).edge(Edge::Bottom), kThin) << r;
            // Its left edge is left out of the checks, because that is the same line as the right
            // edge of the Comments column, which is set.
            const CellFormat after = sheet.format(r, comments + 1);
            EXPECT_FALSE(after.edge(Edge::Top).isSet()) << r;
            EXPECT_FALSE(after.edge(Edge::Bottom).isSet()) << r;
            EXPECT_FALSE(after.edge(Edge::Right).isSet()) << r;
            // The band has a line on its far left only when the number column is there.
            EXPECT_EQ(sheet.format(r, 1).edge(Edge::Left).isSet(), numbers) << r;
            // No vertical lines inside the band.
            EXPECT_FALSE(sheet.format(r, 2).edge(Edge::Right).isSet()) << r;
        }
    }
}

TEST(ExcelExport, VerticalBordersAsTheRowByRowBoxesDrawThem)
{
    ExcelExportOptions options;
    options.borders = ExportBorders::Vertical;
    options.colourHeadingsBorders = false;
    const int rows = 5, R = rows + 1;
    const Sheet sheet = exported(sampleCatalogue(rows), input(options));

    // The expected borders are drawn box by box on a second sheet, which is easier to follow than
    // a list of edges for every cell.
    Sheet literal;
    const auto thin = [&](int top, int column, int bottom) {
        literal.borderAround(CellRange::between(top, column, bottom, column), LineStyle::Continuous,
                             BorderWeight::Thin, 5, Rgb{0xFF0000});
    };
    // Columns A to G each get one box over the full height, so they have no lines between rows.
    for (int c = col('A'); c <= col('G'); ++c)
        thin(1, c, R);
    // H to J get a box from every row k down to the last one. With R = 6, k runs from 1 to 5, so
    // these boxes put a top line on rows 1 to 5 but none on row 6.
    for (int k = 1; k <= R - 1; ++k) {
        for (int c = col('H'); c <= col('J'); ++c)
            thin(k, c, R);
    }
    for (int r = 1; r <= R; ++r) // the cells the export holds anyway
        literal.setValue(r, kColumnCount, QStringLiteral("x"));
    // Looks one row and one column past the table, so a stray line on a neighbouring cell is
    // noticed too.
    EXPECT_EQ(edges(sheet, R + 1, kColumnCount + 1), edges(literal, R + 1, kColumnCount + 1));
    EXPECT_FALSE(sheet.format(R, col('H')).edge(Edge::Top).isSet());
}

TEST(ExcelExport, AdditionalInformationItemsStandSideBySide)
{
    // The items appear in the order date or time, first list, second list, string, and close up
    // when one is absent. The second list on its own comes without the title.
    struct Case {
        const char *name;
        bool date, list1, list2, string;
        ExportAddition addition;
        QStringList row; // B{R+3}, C{R+3}, ...
        bool title;
    };
    const Case cases[] = {
        {"list2 only",
         false,
         false,
         true,
         false,
         ExportAddition::Date,
         {QStringLiteral("Made in Earth")},
         false},
        {"all",
         true,
         true,
         true,
         true,
         ExportAddition::Time,
         {QStringLiteral("05.04.03"), QStringLiteral("Collection"), QStringLiteral("Made in Earth"),
          QStringLiteral("Karaoke")},
         true},
        {"date and time, string",
         true,
         false,
         false,
         true,
         ExportAddition::DateAndTime,
         {QStringLiteral("07.03.2026  05.04.03"), QStringLiteral("Karaoke")},
         true},
        {"none", false, false, false, false, ExportAddition::Date, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExcelExportOptions options;
        options.addDateTime = c.date;
        options.addition = c.addition;
        options.useList1 = c.list1;
        options.useList2 = c.list2;
        options.addString = c.string;
        const Sheet sheet = exported(sampleCatalogue(2), input(options));
        const int R = 3;
        QStringList row;
        // Reads up to the last used column, so an extra item or a gap also fails the comparison.
        // When the row is empty the last column is 0, the loop does not run and the list stays
        // empty.
        for (int column = 2; column <= sheet.lastColumn(R + 3); ++column)
            row << sheet.value(R + 3, column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(sheet.value(R + 2, 2),
                  c.title ? QStringLiteral("Additional information:") : QString());
        EXPECT_EQ(sheet.lastColumn(R + 1), 0);
        EXPECT_EQ(sheet.value(R + 3, 1), QString());
    }
}

TEST(ExcelExport, WithoutColumnNamesRowOneIsEmpty)
{
    ExcelExportOptions options;
    options.columnNames = false;
    const Catalogue catalogue = sampleCatalogue(3);
    const Sheet sheet = exported(catalogue, input(options));
    for (int c = 1; c <= kColumnCount; ++c) {
        EXPECT_EQ(sheet.value(1, c), QString()) << c;
        // Leaves out column A, where the bold type of the number column may reach up into row 1.
        EXPECT_FALSE(sheet.format(1, c).bold && c > 1) << c;
    }
    // The data does not move up into the free row: the first song still stands in sheet row 2.
    EXPECT_EQ(sheet.value(2, 2), catalogue.cell(Column::Name, 1));
}

TEST(ExcelExport, DateAndTimeTexts)
{
    // A two-digit day, month and hour beside a single-digit minute and second. The Russian month
    // is abbreviated with its own full stop, which would otherwise give "31.дек..2026".
    const QDateTime when(QDate(2026, 12, 31), QTime(23, 9, 8));
    EXPECT_EQ(exportDateText(when, QLocale::c()), QStringLiteral("31.Dec.2026"));
    EXPECT_EQ(exportTimeText(when), QStringLiteral("23.09.08"));
    EXPECT_EQ(exportDateTimeText(when), QStringLiteral("31.12.2026  23.09.08"));
    // Abbreviations that end in a full stop lose it between the pattern's full stops.
    EXPECT_EQ(exportDateText(when, QLocale(QLocale::Russian, QLocale::Russia)),
              QStringLiteral("31.дек.2026"));
}

TEST(ExcelExport, WidthsBeyondWhatAColumnTakesAreCapped)
{
    ExcelExportInput in = input();
    // The first length belongs to column B. 400 and 256 are cut to 255, 255 stays as it is, and 0
    // is passed on as a width of 0 without being raised.
    in.widestLengths = {400, 255, 256, 0, 5, 5, 5, 5, 5};
    const Sheet sheet = exported(sampleCatalogue(2), in);
    EXPECT_EQ(sheet.columnWidth(2), 255);
    EXPECT_EQ(sheet.columnWidth(3), 255);
    EXPECT_EQ(sheet.columnWidth(4), 255);
    EXPECT_EQ(sheet.columnWidth(5), 0);
}
