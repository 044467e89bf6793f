#pragma once

#include "core/catalogue/catalogue.h"
#include "core/office/office_messages.h"
#include "core/office/sheet_model.h"
#include "core/settings/settings.h"
#include "core/text/work_progress.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <optional>

// The Excel export: the catalogue laid out and formatted on a worksheet by the options of
// the page "Export to Excel". The catalogue is only read.
namespace songrove {

// What the export needs besides the catalogue.
struct ExcelExportInput {
    ExcelExportOptions options;                      // defaults: the shipped settings
    std::array<int, kStoredColumns> widestLengths{}; // Catalogue::widestLengths
    QDateTime now;                                   // the clock, read once by the caller
    QLocale locale = QLocale::system();              // month names of the date
};

inline const QString kExportSheetName = QStringLiteral("List of Karaoke files");
inline const QString kAdditionalInformation = QStringLiteral("Additional information:");

struct ExcelExportResult {
    // The sheet; none when the catalogue has no first data row to export (its number cell
    // is empty: then nothing is to be shown at all) or when `error` tells why not.
    std::optional<Sheet> sheet;
    OfficeResult error; // TooLarge when the table and its information rows exceed a sheet
};

// The progress counts the rows laid out.
ExcelExportResult buildExportSheet(const Catalogue &catalogue, const ExcelExportInput &input,
                                   const WorkProgress &progress = {});

// The export written as a new workbook in `folder`, under a name no file there has
// ("List of Karaoke files.xlsx", then with " (2)" and so on; office::takeNewFile), ready
// to be opened.
struct NewWorkbook {
    OfficeResult result; // the reason when the sheet could not be built or written
    QString path;        // the workbook written; empty when there was nothing to export
};
NewWorkbook exportToNewWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                                const QString &folder, const WorkProgress &progress = {});

// The date and time texts of "What will be added": "dd.mmm.yyy" (the locale's abbreviated
// month name), "hh.mm.ss" and "dd.mm.yyy  hh.mm.ss".
QString exportDateText(const QDateTime &when, const QLocale &locale);
QString exportTimeText(const QDateTime &when);
QString exportDateTimeText(const QDateTime &when);

} // namespace songrove
