#pragma once

// What every workbook reader must hold on arbitrary input: a failure has a message and no
// values; a sheet keeps to the cell limit and goes through the import without a crash,
// with as many records as the catalogue then has rows.

#include "core/catalogue/catalogue.h"
#include "core/office/excel_import.h"

#include <QLocale>

#include <cstdlib>

namespace songrove::fuzzing {

inline void checkSheetAndImport(const SheetResult &sheet, const ReadLimits &limits)
{
    if (!sheet.ok()) {
        if (sheet.error->message.isEmpty() || sheet.values.lastRow() != 0)
            std::abort();
        return;
    }
    if (sheet.values.cellCount() > limits.maxCells)
        std::abort();
    Catalogue catalogue;
    const ImportResult imported = importValues(
        sheet.values, catalogue, QLocale::c(),
        [](const QString &t) { return static_cast<int>(t.size()); });
    if (imported.ok() && imported.records != catalogue.rowCount())
        std::abort();
}

// The same, for readers that also keep to the row and column limits.
inline void checkBoundedSheetAndImport(const SheetResult &sheet, const ReadLimits &limits)
{
    if (sheet.ok()
        && (sheet.values.lastRow() > limits.maxRows
            || sheet.values.lastColumn() > limits.maxColumns))
        std::abort();
    checkSheetAndImport(sheet, limits);
}

} // namespace songrove::fuzzing
