/*
 * Turns a worksheet's values into the rows of the catalogue's table. importWorkbook reads the file
 * and hands its values to importValues, which judges the sheet's shape, settles the column shift
 * and finds the table's end before it empties the catalogue. The fill then goes row by row through
 * cellText, and numbering and storing follow once the last row is in. Sheet positions count from 1
 * and table positions from 0, with table row 0 holding the headings.
 */
#include "core/office/excel_import.h"

#include "core/office/excel_export.h"
#include "core/office/import_messages.h"
#include "core/text/date_texts.h"

#include <cmath>

namespace songrove {

namespace {

constexpr int kLastTableColumn = kColumnCount - 1;

QString numberText(double v, const QLocale &locale)
{
    // Negative zero also equals 0 and so loses its sign here.
    if (v == 0)
        return QStringLiteral("0");
    // Grouping is switched off on a copy of the locale, so 12345 stays "12345"; 15 significant
    // digits hide binary rounding, and 0.1 + 0.2 shows as 0.3 with the locale's decimal mark.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v, 'g', 15);
}

QString dateText(double serial, const QLocale &locale)
{
    const QDateTime dt = dateTimeOfSerial(serial);
    // A serial outside the range of valid dates is shown as a plain number.
    if (!dt.isValid())
        return numberText(serial, locale);
    const bool hasTime = dt.time().msecsSinceStartOfDay() != 0;
    const bool hasDate = std::floor(serial) != 0;
    QStringList parts;
    // A serial with whole part 0 and a time, such as 0.5, gives the time alone; a serial with
    // neither still gives its date, so the text is not left empty.
    if (hasDate || !hasTime)
        parts << locale.toString(dt.date(), QLocale::ShortFormat);
    if (hasTime)
        parts << locale.toString(dt.time(), datetexts::longTimeFormat(locale));
    return parts.join(u' ');
}

// A value the trailing-block and shift tests compare with a text: a text, or empty for
// an empty cell. Any other kind cannot be compared.
std::optional<QString> comparableText(const ValueArray &values, int row, int column)
{
    const CellValue &v = values.value(row, column);
    if (v.kind == CellKind::Text)
        return v.text;
    if (v.kind == CellKind::Empty)
        return QString();
    return std::nullopt;
}

ImportResult failure(ImportErrorKind kind, const QString &message)
{
    ImportResult result;
    result.error = ImportError{kind, message};
    return result;
}

} // namespace

std::optional<QString> cellText(const CellValue &value, const QLocale &locale)
{
    switch (value.kind) {
    case CellKind::Empty:
        return QString();
    case CellKind::Text:
        return value.text;
    case CellKind::Number:
        return numberText(value.number, locale);
    case CellKind::Date:
        return dateText(value.number, locale);
    case CellKind::Truth:
        return value.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case CellKind::Error:
        break;
    }
    return std::nullopt;
}

ImportResult importValues(const ValueArray &values, Catalogue &catalogue, const QLocale &locale,
                          const MeasureText &measure, const WorkProgress &progress)
{
    const int lastRow = values.lastRow();
    const int lastColumn = values.lastColumn();
    // Tested before the single row and single column, which a 1 x 1 sheet would match too. Past
    // the three tests lastRow is at least 2, so the title row below is at least 1.
    if (lastRow <= 1 && lastColumn <= 1)
        return failure(ImportErrorKind::SheetShape, importmsg::singleCell());
    if (lastRow == 1)
        return failure(ImportErrorKind::SheetShape, importmsg::singleRow());
    if (lastColumn == 1)
        return failure(ImportErrorKind::SheetShape, importmsg::singleColumn());

    // The column shift: a first column of row numbers goes to the number column.
    const auto a1 = comparableText(values, 1, 1);
    if (!a1)
        return failure(ImportErrorKind::NotText, importmsg::notText(cellName(1, 1)));
    const int shift = (*a1 == u"№" || *a1 == u"#") ? 0 : 1;

    // The information block of an exported workbook: its title is in the second-to-last
    // used row, and the table ends two rows above it.
    const int titleRow = lastRow - 1;
    bool block = false;
    // Column B is looked at first, and A only when B is not the exact title. The looser match on
    // parts of the title applies to B alone and is case-sensitive.
    const auto b = comparableText(values, titleRow, 2);
    if (!b)
        return failure(ImportErrorKind::NotText, importmsg::notText(cellName(titleRow, 2)));
    if (*b == kAdditionalInformation) {
        block = true;
    } else {
        const auto a = comparableText(values, titleRow, 1);
        if (!a)
            return failure(ImportErrorKind::NotText, importmsg::notText(cellName(titleRow, 1)));
        block = *a == kAdditionalInformation || b->contains(QLatin1String("Addit"))
            || b->contains(QLatin1String(" infor"));
    }
    // With a block and lastRow 20, the title is in row 19 and the table ends in row 17. The lower
    // bound keeps the heading row when lastRow is 2 or 3.
    const int tableRows = std::max(block ? lastRow - 3 : lastRow, 1);

    // The fill: sheet row i becomes table row i - 1, sheet column j table column j - 1 + shift.
    catalogue.setRowCount(0);
    for (int i = 1; i <= tableRows; ++i) {
        const int r = i - 1;
        if (r > 0)
            catalogue.setRowCount(r);
        // Every cell is cleared first, because the shift or a narrow sheet can leave columns that
        // the loop below does not reach.
        for (int c = 0; c < kColumnCount; ++c)
            catalogue.setCell(c, r, QString());
        for (int j = 1; j <= lastColumn; ++j) {
            const int c = j - 1 + shift;
            if (c > kLastTableColumn)
                break;
            auto text = cellText(values.value(i, j), locale);
            if (!text) {
                const CellValue &bad = values.value(i, j);
                return failure(ImportErrorKind::ErrorValue,
                               importmsg::errorValue(cellName(i, j), bad.text));
            }
            catalogue.setCell(c, r, *text);
        }
        advance(progress, i, tableRows);
    }

    // The heading row is not a record. The numbers 1 to n replace whatever the sheet had in the
    // number column.
    const int n = tableRows - 1;
    catalogue.setCell(Column::Number, 0, QStringLiteral("#"));
    for (int r = 1; r <= n; ++r)
        catalogue.setCell(Column::Number, r, QString::number(r));

    // Reached only after a complete fill; an error value returns earlier, before anything is
    // stored.
    catalogue.StoreTable();
    catalogue.mainStore = true;
    catalogue.listFileName.reset();
    if (catalogue.widthMode == WidthMode::Widest && measure)
        catalogue.applyWidthsAndRecordWidest(measure);

    ImportResult result;
    result.records = n;
    return result;
}

ImportResult importWorkbook(const QString &path, Catalogue &catalogue, const QLocale &locale,
                            const MeasureText &measure, const ReadLimits &limits,
                            const WorkProgress &progress)
{
    // Reading the worksheet takes some four fifths of the work.
    constexpr qint64 kScale = 100;
    SheetResult sheet = readWorkbook(path, limits, partOf(progress, 0, 80, kScale));
    if (!sheet.ok()) {
        ImportResult result;
        result.error = sheet.error;
        return result;
    }
    // The fill reports the last fifth of the progress, from 80 to 100.
    return importValues(sheet.values, catalogue, locale, measure,
                        partOf(progress, 80, kScale, kScale));
}

} // namespace songrove
