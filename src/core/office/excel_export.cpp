#include "core/office/excel_export.h"

#include "core/office/handed_on.h"
#include "core/office/xlsx_writer.h"
#include "core/text/date_texts.h"

#include <string_view>

namespace songrove {

namespace {

// The object model's numbers the export passes.
constexpr int kAlignRight = -4152;
constexpr int kAlignCenter = -4108;
constexpr int kAlignLeft = -4131;
constexpr int kPatternSolid = 1;
constexpr int kLineContinuous = 1;
constexpr int kWeightThin = 2;
constexpr int kWeightHeader = 3;

constexpr int column(char letter)
{
    return letter - 'A' + 1;
}

HorizontalAlignment alignment(int value)
{
    return *alignmentFromNumber(value);
}

// A fill of palette index i: colour index i, solid pattern, automatic pattern colour.
void fill(Sheet &sheet, const CellRange &range, int index)
{
    sheet.setInteriorColorIndex(range, index);
    sheet.setInteriorPattern(range, *patternFromNumber(kPatternSolid));
    sheet.setInteriorPatternColorIndex(range, kColorIndexAutomatic);
}

void fontColor(Sheet &sheet, const CellRange &range, std::uint32_t colorValue)
{
    sheet.setFontColor(range, rgbFromColorValue(colorValue));
}

void thinBox(Sheet &sheet, const CellRange &range)
{
    sheet.borderAround(range, *lineStyleFromNumber(kLineContinuous), *weightFromNumber(kWeightThin),
                       5, rgbFromColorValue(255));
}

void thinEdge(Sheet &sheet, const CellRange &range, Edge edge)
{
    sheet.setRangeEdge(range, edge, *lineStyleFromNumber(kLineContinuous),
                       *weightFromNumber(kWeightThin), 5, rgbFromColorValue(255));
}

void headerBox(Sheet &sheet, const CellRange &range)
{
    sheet.borderAround(range, *lineStyleFromNumber(kLineContinuous),
                       *weightFromNumber(kWeightHeader), 3, rgbFromColorValue(255));
}

// One column from row `top` to row `bottom`.
CellRange columnRange(char letter, int top, int bottom)
{
    return CellRange::between(top, column(letter), bottom, column(letter));
}

void tableBorders(Sheet &sheet, ExportBorders kind, int R, const WorkProgress &progress)
{
    static constexpr char kAll[] = "ABCDEFGHIJ";
    switch (kind) {
    case ExportBorders::All:
        for (int k = 1; k <= R - 1; ++k) {
            for (const char letter : std::string_view(kAll))
                thinBox(sheet, columnRange(letter, k, k + 1));
            advance(progress, k, R - 1);
        }
        break;
    case ExportBorders::Horizontal:
        for (int k = 1; k <= R - 1; ++k) {
            thinBox(sheet, CellRange::between(k, column('A'), k + 1, column('G')));
            advance(progress, k, R - 1);
        }
        break;
    case ExportBorders::Vertical: {
        for (const char letter : std::string_view("ABCDEFG"))
            thinBox(sheet, columnRange(letter, 1, R));
        // Each of H, I and J gets a box from row k down to row R for every k from 1 to
        // R - 1. Together those boxes draw both sides of every cell, the bottom of row R
        // and the top of rows 1 to R - 1 (none between rows R - 1 and R). Drawing that
        // directly takes a line per cell instead of R * R / 2.
        if (R < 2)
            break;
        for (const char letter : std::string_view("HIJ"))
            thinBox(sheet, columnRange(letter, 1, R));
        for (int k = 2; k <= R - 1; ++k) {
            for (const char letter : std::string_view("HIJ"))
                thinEdge(sheet, columnRange(letter, k, k), Edge::Top);
            advance(progress, k, R - 1);
        }
        break;
    }
    }
}

} // namespace

ExcelExportResult buildExportSheet(const Catalogue &catalogue, const ExcelExportInput &input,
                                   const WorkProgress &progress)
{
    // The values take about a third of the work, the row by row borders the rest.
    constexpr qint64 kScale = 100;
    const WorkProgress valueProgress = partOf(progress, 0, 30, kScale);
    const WorkProgress borders = partOf(progress, 30, 90, kScale);
    const WorkProgress numberBoxes = partOf(progress, 90, 99, kScale);
    const ExcelExportOptions &o = input.options;
    // 0. Nothing to export without a first data row.
    if (catalogue.cell(Column::Number, 1).isEmpty())
        return {};

    const int R = catalogue.rowCount() + 1;
    const bool information = o.addDateTime || o.useList1 || o.useList2 || o.addString;
    if (R + (information ? 3 : 0) > kSheetMaxRows)
        return {std::nullopt,
                OfficeResult::failure(OfficeErrorKind::TooLarge, officemsg::tooManyRows(R))};
    const int C = kColumnCount;

    // 1. The value block.
    std::vector<std::vector<QString>> block(static_cast<std::size_t>(R),
                                            std::vector<QString>(static_cast<std::size_t>(C)));
    for (int r = o.columnNames ? 0 : 1; r < R; ++r) {
        auto &values = block[static_cast<std::size_t>(r)];
        for (int c = o.numberOfRow ? 0 : 1; c < C; ++c)
            values[static_cast<std::size_t>(c)] = catalogue.cell(c, r);
        advance(valueProgress, r, R - 1);
    }

    // 2. to 5. A new sheet: values, name, every column right-aligned and 14 wide.
    Sheet sheet;
    sheet.setValues(block);
    block.clear();
    sheet.setName(kExportSheetName);
    sheet.setColumnsHorizontalAlignment(alignment(kAlignRight));
    sheet.setColumnsWidth(14);

    const CellRange numberColumn = columnRange('A', 1, R);

    // 6. Header fill.
    if (o.colourHeadingsFill) {
        if (o.numberOfRow)
            fill(sheet, numberColumn, 8);
        fill(sheet, CellRange::between(1, column('A'), 1, column('G')), 6);
    }

    // 7. Table fill, one range per column.
    if (o.colourAllFill) {
        static constexpr std::array<std::pair<char, int>, 9> kFills = {{{'B', 24},
                                                                        {'C', 4},
                                                                        {'D', 19},
                                                                        {'E', 22},
                                                                        {'F', 20},
                                                                        {'G', 15},
                                                                        {'H', 8},
                                                                        {'I', 8},
                                                                        {'J', 8}}};
        for (const auto &[letter, index] : kFills)
            fill(sheet, columnRange(letter, 2, R), index);
    }

    // 8. Text colours, one range per column.
    if (o.colourAllText) {
        if (!o.colourHeadingsText)
            fontColor(sheet, numberColumn, 128);
        static constexpr std::array<std::pair<char, std::uint32_t>, 9> kColours = {{{'B', 255},
                                                                                    {'C', 8388608},
                                                                                    {'D', 32768},
                                                                                    {'E', 8388736},
                                                                                    {'F', 8421376},
                                                                                    {'G', 16711680},
                                                                                    {'H', 0},
                                                                                    {'I', 0},
                                                                                    {'J', 0}}};
        for (const auto &[letter, value] : kColours)
            fontColor(sheet, columnRange(letter, 1, R), value);
    }

    // 9. Table borders.
    if (o.colourAllBorders)
        tableBorders(sheet, o.borders, R, borders);

    // 10. The number column.
    if (o.numberOfRow) {
        if (o.colourHeadingsText)
            fontColor(sheet, numberColumn, 16711680);
        if (o.colourHeadingsBorders) {
            for (int k = 1; k <= R - 1; ++k) {
                headerBox(sheet, columnRange('A', k, k + 1));
                advance(numberBoxes, k, R - 1);
            }
        }
        sheet.setHorizontalAlignment(numberColumn, alignment(kAlignCenter));
        if (o.italic)
            sheet.setFontItalic(numberColumn, true);
        sheet.setFontBold(numberColumn, true);
    }

    // 11. The header row.
    if (o.columnNames) {
        const CellRange header = CellRange::between(1, column('A'), 1, column('J'));
        sheet.setHorizontalAlignment(header, alignment(kAlignCenter));
        sheet.setFontBold(header, true);
        if (o.colourHeadingsText)
            fontColor(sheet, header, 16711680);
        if (o.colourHeadingsBorders) {
            headerBox(sheet, header);
            for (int c = column('A'); c < column('J'); ++c)
                headerBox(sheet, CellRange::between(1, c, 1, c + 1));
        }
    }

    // 12. Without numbers the table moves into columns A to I.
    if (!o.numberOfRow)
        sheet.deleteShiftLeft(numberColumn);
    else
        sheet.setColumnWidth(numberColumn, 8);

    // 13. Widths from the widest cells.
    if (o.widestColumns) {
        int first = column('A');
        if (o.numberOfRow) {
            sheet.setColumnWidth(numberColumn, 9);
            first = column('B');
        }
        for (int i = 0; i < kStoredColumns; ++i) {
            const int c = first + i;
            sheet.setColumnWidth(CellRange::between(1, c, R, c),
                                 input.widestLengths[static_cast<std::size_t>(i)]);
        }
    }

    // 14. The additional information, side by side in row R + 3 from column B.
    int k = 0;
    const int infoRow = R + 3;
    if (o.addDateTime) {
        QString when;
        switch (o.addition) {
        case ExportAddition::Date:
            when = exportDateText(input.now, input.locale);
            break;
        case ExportAddition::Time:
            when = exportTimeText(input.now);
            break;
        case ExportAddition::DateAndTime:
            when = exportDateTimeText(input.now);
            break;
        }
        sheet.setValue(infoRow, 2 + k, when);
        ++k;
        const CellRange title = CellRange::cell(R + 2, 2);
        sheet.setValue(R + 2, 2, kAdditionalInformation);
        if (o.colourAllFill)
            fill(sheet, title, 27);
        sheet.setHorizontalAlignment(title, alignment(kAlignLeft));
        if (o.colourAllText)
            fontColor(sheet, CellRange::cell(infoRow, 2), 8388608);
    }
    if (o.useList1) {
        sheet.setValue(infoRow, 2 + k, o.list1Text);
        ++k;
    }
    if (o.useList2) {
        sheet.setValue(infoRow, 2 + k, o.list2Text);
        ++k;
    }
    if (o.addString)
        sheet.setValue(infoRow, 2 + k, o.addStringText);

    advance(progress, kScale, kScale);
    return {std::move(sheet), {}};
}

NewWorkbook exportToNewWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                                const QString &folder, const WorkProgress &progress)
{
    constexpr qint64 kScale = 100;
    const ExcelExportResult built = buildExportSheet(catalogue, input,
                                                     partOf(progress, 0, 30, kScale));
    if (!built.sheet)
        return {built.error, {}};
    const Sheet &sheet = *built.sheet;
    const office::NewFile file = office::writeNewFile(
        folder, kExportSheetName, QStringLiteral("xlsx"), [&sheet, &progress](const QString &path) {
            return writeXlsx(sheet, path, partOf(progress, 30, kScale, kScale));
        });
    return {file.error, file.path};
}

QString exportDateText(const QDateTime &when, const QLocale &locale)
{
    return datetexts::withMonthName(when.date(), locale);
}

QString exportTimeText(const QDateTime &when)
{
    return datetexts::time(when.time());
}

QString exportDateTimeText(const QDateTime &when)
{
    return datetexts::withDigits(when.date()) + QStringLiteral("  ") + datetexts::time(when.time());
}

} // namespace songrove
