/*
 * Checks the in-memory sheet that the exports build on: cell names, colours, borders, formats,
 * deletion and the limits of the sheet. Rows and columns count from 1, and a CellRange lists top,
 * left, bottom and right. Most border tests rest on one rule: two neighbouring cells share the
 * line between them, so setting it through one cell shows in the other.
 */
#include "core/office/palette.h"
#include "core/office/sheet_model.h"

#include <gtest/gtest.h>

using namespace songrove;

namespace {

const BorderLine kThinRed{LineStyle::Continuous, BorderWeight::Thin, 0xFF0000};
const BorderLine kMediumBlue{LineStyle::Continuous, BorderWeight::Medium, 0x0000FF};

// For valid names only: the result of parsing is dereferenced without a check.
CellRange range(const char *a, const char *b)
{
    return *CellRange::fromNames(QString::fromLatin1(a), QString::fromLatin1(b));
}

// Passes no colour index, so the line's own RGB value decides the colour.
void box(Sheet &sheet, const char *a, const char *b, const BorderLine &line)
{
    sheet.borderAround(range(a, b), line.style, line.weight, kColorIndexNone, line.color);
}

} // namespace

TEST(CellNames, ParseAndName)
{
    struct Case {
        const char *first;
        const char *second;
        std::optional<CellRange> expected;
    };
    // The corners may come in any order and in lower case: C5 and B2 give rows 2 to 5 and columns
    // 2 to 3. XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column, so XFE and row 1048577 are
    // each one step too far.
    const Case cases[] = {
        {"A1", "J1", CellRange{1, 1, 1, 10}},
        {"C5", "B2", CellRange{2, 2, 5, 3}},
        {"aa10", "AB12", CellRange{10, 27, 12, 28}},
        {"XFD1048576", "A1", CellRange{1, 1, 1048576, 16384}},
        {"A0", "A1", std::nullopt},
        {"1A", "A1", std::nullopt},
        {"A", "A1", std::nullopt},
        {"XFE1", "A1", std::nullopt},
        {"A1048577", "A1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + ":" + c.second);
        EXPECT_EQ(CellRange::fromNames(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
                  c.expected);
    }
    EXPECT_EQ(columnName(1), QStringLiteral("A"));
    EXPECT_EQ(columnName(26), QStringLiteral("Z"));
    // Column names have no zero digit, so after Z = 26 comes AA = 26 + 1.
    EXPECT_EQ(columnName(27), QStringLiteral("AA"));
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
}

TEST(Palette, NamedColoursAndColourValues)
{
    // Indexes run from 1 to 56, and two may share a colour, as 6 and 27 do; an index therefore
    // cannot be recovered from its colour.
    const std::pair<int, Rgb> indexes[] = {
        {1, 0x000000},  {2, 0xFFFFFF},  {3, 0xFF0000},  {4, 0x00FF00},  {5, 0x0000FF},
        {6, 0xFFFF00},  {8, 0x00FFFF},  {15, 0xC0C0C0}, {19, 0xFFFFCC}, {20, 0xCCFFFF},
        {22, 0xFF8080}, {24, 0xCCCCFF}, {27, 0xFFFF00}, {56, 0x333333}};
    for (const auto &[index, rgb] : indexes)
        EXPECT_EQ(paletteColor(index), rgb) << index;
    EXPECT_EQ(paletteColor(0), std::nullopt);
    EXPECT_EQ(paletteColor(57), std::nullopt);
    EXPECT_EQ(paletteColor(kColorIndexAutomatic), std::nullopt);

    // A colour value keeps red in its lowest byte, the reverse of Rgb: 32768 is 0x008000, green
    // either way, while 8388608 is 0x800000 and means the blue 0x000080. Both directions are
    // checked.
    const std::pair<std::uint32_t, Rgb> values[] = {
        {0, 0x000000},       {128, 0x800000},     {255, 0xFF0000},     {32768, 0x008000},
        {8388608, 0x000080}, {8388736, 0x800080}, {8421376, 0x008080}, {16711680, 0x0000FF}};
    for (const auto &[value, rgb] : values) {
        EXPECT_EQ(rgbFromColorValue(value), rgb) << value;
        EXPECT_EQ(colorValueFromRgb(rgb), value) << value;
    }
}

TEST(SheetBorders, BoxDrawsOuterEdgesOnly)
{
    Sheet sheet;
    box(sheet, "B2", "C3", kThinRed);
    const CellFormat b2 = sheet.format(2, 2);
    EXPECT_EQ(b2.edge(Edge::Top), kThinRed);
    EXPECT_EQ(b2.edge(Edge::Left), kThinRed);
    // B2 touches C2 and B3 inside the box, so these two sides get no line.
    EXPECT_FALSE(b2.edge(Edge::Right).isSet());
    EXPECT_FALSE(b2.edge(Edge::Bottom).isSet());
    const CellFormat c3 = sheet.format(3, 3);
    EXPECT_EQ(c3.edge(Edge::Right), kThinRed);
    EXPECT_EQ(c3.edge(Edge::Bottom), kThinRed);
    EXPECT_FALSE(c3.edge(Edge::Top).isSet());
    // The line is shared with the cells outside the box.
    sheet.setValue(2, 4, QStringLiteral("x"));
    // The left side of D2 is the right side of C2, so D2 reports the box's line although no border
    // was set on it.
    EXPECT_EQ(sheet.format(2, 4).edge(Edge::Left), kThinRed);
    EXPECT_FALSE(sheet.format(2, 4).edge(Edge::Top).isSet());
}

TEST(SheetBorders, LaterSettingOfASharedLineWinsFromEitherSide)
{
    Sheet sheet;
    box(sheet, "A1", "A2", kThinRed);
    // The right side of column A and the left side of column B are one line; the later blue box
    // replaces the red there and leaves the outer left side of A1 alone.
    box(sheet, "B1", "B2", kMediumBlue);
    EXPECT_EQ(sheet.format(1, 1).edge(Edge::Right), kMediumBlue);
    EXPECT_EQ(sheet.format(1, 2).edge(Edge::Left), kMediumBlue);
    EXPECT_EQ(sheet.format(1, 1).edge(Edge::Left), kThinRed);

    // Now the left cell sets the line last and takes it back, in row 1 only: B2 keeps its blue
    // side. The bottom of this box is also the top of A2.
    box(sheet, "A1", "A1", kThinRed);
    EXPECT_EQ(sheet.format(1, 2).edge(Edge::Left), kThinRed);
    EXPECT_EQ(sheet.format(2, 2).edge(Edge::Left), kMediumBlue);
    EXPECT_EQ(sheet.format(2, 1).edge(Edge::Top), kThinRed);
}

TEST(SheetBorders, ColourValueWinsOverColourIndexAndWeightThreeIsMedium)
{
    Sheet sheet;
    // Index 5 is blue, and the RGB value beside it is red: red wins. Without an RGB value, as for
    // C1, the index counts. B1 lies between the two cells, so they share no line.
    sheet.borderAround(range("A1", "A1"), LineStyle::Continuous, *weightFromNumber(3), 5,
                       Rgb{0xFF0000});
    sheet.borderAround(range("C1", "C1"), LineStyle::Continuous, BorderWeight::Thin, 5,
                       std::nullopt);
    EXPECT_EQ(sheet.format(1, 1).edge(Edge::Top),
              (BorderLine{LineStyle::Continuous, BorderWeight::Medium, 0xFF0000}));
    EXPECT_EQ(sheet.format(1, 3).edge(Edge::Top).color, Rgb{0x0000FF});
}

TEST(SheetFormats, RangeSettingsAndColumnAlignment)
{
    Sheet sheet;
    sheet.setValue(1, 1, QStringLiteral("old"));
    // The alignment has to reach cells that already exist, cells never touched, and cells that get
    // their first value later.
    sheet.setColumnsHorizontalAlignment(HorizontalAlignment::Right);
    EXPECT_EQ(sheet.format(1, 1).alignment, HorizontalAlignment::Right);
    EXPECT_EQ(sheet.format(500, 300).alignment, HorizontalAlignment::Right); // never touched
    sheet.setValue(9, 9, QStringLiteral("new"));
    EXPECT_EQ(sheet.format(9, 9).alignment, HorizontalAlignment::Right);

    sheet.setInteriorColorIndex(range("A1", "B2"), 6); // a colour alone fills the cells
    EXPECT_EQ(sheet.format(2, 2).fill.color(), Rgb{0xFFFF00});
    // Clearing the fill of B2 must leave the rest of the earlier range filled.
    sheet.setInteriorColorIndex(range("B2", "B2"), kColorIndexNone);
    EXPECT_EQ(sheet.format(2, 2).fill.color(), std::nullopt);
    EXPECT_EQ(sheet.format(1, 2).fill.color(), Rgb{0xFFFF00});

    // The three settings overlap on single cells; each changes its own property and keeps the
    // others, so A3 is both bold and coloured.
    sheet.setFontBold(range("A1", "A3"), true);
    sheet.setFontItalic(range("A2", "A2"), true);
    sheet.setFontColor(range("A3", "A3"), 0x008000);
    EXPECT_TRUE(sheet.format(3, 1).bold);
    EXPECT_FALSE(sheet.format(1, 1).italic);
    EXPECT_TRUE(sheet.format(2, 1).italic);
    EXPECT_EQ(sheet.format(3, 1).fontColor, Rgb{0x008000});
    EXPECT_EQ(sheet.format(1, 1).fontColor, std::nullopt);
    EXPECT_FALSE(sheet.format(4, 1).bold);
}

TEST(SheetDelete, ShiftLeftMovesCellsOfTheRangeRowsOnly)
{
    Sheet sheet;
    sheet.setValues({{QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1")},
                     {QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2")},
                     {QStringLiteral("a3"), QStringLiteral("b3"), QStringLiteral("c3")}});
    sheet.setFontBold(range("B1", "B3"), true);
    box(sheet, "C1", "C2", kThinRed);
    sheet.setColumnWidth(range("A1", "A1"), 5);
    sheet.setColumnWidth(range("B1", "B1"), 20);

    // A range of two columns is refused, and a refusal leaves the sheet as it was; the one-column
    // range below is accepted.
    EXPECT_FALSE(sheet.deleteShiftLeft(range("A1", "B2")));
    EXPECT_EQ(sheet.value(1, 1), QStringLiteral("a1"));

    // Rows 1 and 2 move one column to the left, so "a1 b1 c1" becomes "b1 c1" and C is left empty.
    // Row 3 lies outside the range and stays.
    EXPECT_TRUE(sheet.deleteShiftLeft(range("A1", "A2")));
    EXPECT_EQ(sheet.value(1, 1), QStringLiteral("b1"));
    EXPECT_EQ(sheet.value(2, 2), QStringLiteral("c2"));
    EXPECT_EQ(sheet.value(2, 3), QString());
    EXPECT_EQ(sheet.value(3, 1), QStringLiteral("a3")); // below the range
    // Formats move with their cells: the bold of B1 is now in A1, and the box around C1:C2 now
    // surrounds B1:B2.
    EXPECT_TRUE(sheet.format(1, 1).bold);
    EXPECT_FALSE(sheet.format(3, 1).bold);
    EXPECT_EQ(sheet.format(1, 2).edge(Edge::Top), kThinRed);
    EXPECT_EQ(sheet.format(2, 2).edge(Edge::Bottom), kThinRed);
    EXPECT_EQ(sheet.format(1, 2).edge(Edge::Left), kThinRed);
    // Widths belong to the columns.
    EXPECT_EQ(sheet.columnWidth(1), 5);
    EXPECT_EQ(sheet.columnWidth(2), 20);
    EXPECT_EQ(sheet.columnWidth(3), kStandardColumnWidth);
}

TEST(SheetLimits, CellsOutsideTheSheetAreLeftOut)
{
    Sheet sheet;
    // Row 0 and the column after the last one are ignored without an error. They must not enlarge
    // the sheet either, so the last row stays 0, the value for an empty sheet.
    sheet.setValue(0, 1, QStringLiteral("x"));
    sheet.setValue(1, kSheetMaxColumns + 1, QStringLiteral("x"));
    sheet.setFontBold(CellRange{0, 0, 0, 5}, true);
    EXPECT_EQ(sheet.lastRow(), 0);

    // The range reaches three columns past the edge and is cut to the last two. Its right side is
    // then drawn on the last column instead of being lost outside.
    sheet.borderAround(CellRange{1, kSheetMaxColumns - 1, 2, kSheetMaxColumns + 3},
                       LineStyle::Continuous, BorderWeight::Thin, 3, std::nullopt);
    EXPECT_EQ(sheet.lastColumn(1), kSheetMaxColumns);
    EXPECT_EQ(sheet.format(2, kSheetMaxColumns).edge(Edge::Bottom).color, Rgb{0xFF0000});
    // The box goes around the part on the sheet.
    EXPECT_TRUE(sheet.format(1, kSheetMaxColumns).edge(Edge::Right).isSet());
}
