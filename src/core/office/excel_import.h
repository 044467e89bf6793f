#pragma once

#include "core/catalogue/catalogue.h"
#include "core/office/workbook_reader.h"

#include <QLocale>

#include <optional>

namespace songrove {

// The outcome of an import: the number of data rows on success, otherwise the error.
struct ImportResult {
    int records = 0;
    std::optional<ImportError> error;
    bool ok() const { return !error.has_value(); }
};

// The text of a value as the table shows it: a text unchanged, empty for an empty cell,
// numbers, dates and truth values in the locale's conventions. No text for an error value.
std::optional<QString> cellText(const CellValue &value, const QLocale &locale);

// Replaces the catalogue's table by a sheet's value array (the column shift by "№" or "#"
// in A1, the information block below an exported table dropped, columns beyond the
// table's tenth dropped, fresh row numbers), then stores the table, sets mainStore and
// forgets the list file name. In width mode Widest the column widths and the widest-cell
// lengths are refreshed with the measure given.
//
// A sheet shape the import cannot handle fails with the catalogue untouched. An error
// value in the rows that become the table stops the fill at that cell: the rows filled so
// far stay in the table, the stores are not written.
ImportResult importValues(const ValueArray &values, Catalogue &catalogue, const QLocale &locale,
                          const MeasureText &measure, const WorkProgress &progress = {});

// Reads the workbook's first worksheet and imports it; a file that cannot be read leaves
// the catalogue untouched. The progress counts the worksheet read, then the rows filled.
ImportResult importWorkbook(const QString &path, Catalogue &catalogue, const QLocale &locale,
                            const MeasureText &measure, const ReadLimits &limits = {},
                            const WorkProgress &progress = {});

} // namespace songrove
