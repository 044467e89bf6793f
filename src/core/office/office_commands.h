#pragma once

#include "core/catalogue/catalogue.h"
#include "core/office/excel_export.h"
#include "core/office/office_messages.h"
#include "core/settings/settings.h"
#include "core/text/work_progress.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The office use cases as the program's window and songrove-cli run them: the Excel export
// to a given file or to a new one for the desktop's spreadsheet application, and documents
// of plain paragraphs to a given file or to a new one for the word processor.
namespace songrove::office {

// The export's input from the settings: the options of the page "Export to Excel" and the
// widest-cell lengths the catalogue recorded at its last activation.
ExcelExportInput exportInputFor(const Settings &settings, const Catalogue &catalogue,
                                const QDateTime &now, const QLocale &locale);

struct Written {
    enum class Status {
        Written,
        Nothing, // the catalogue has no first data row to export: nothing is written or shown
        Failed,
    } status = Status::Failed;
    QString path;       // the file written
    OfficeResult error; // why it failed
};

// The export into `path`.
// The progress of each counts the rows laid out and written, then the packing.
Written exportWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                       const QString &path, const WorkProgress &progress = {});

// The export as a new workbook "List of Karaoke files.xlsx" (or "... (2).xlsx" and so on)
// in `folder`, the folder of handed-on files unless given.
Written exportToNewWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                            const QString &folder = {}, const WorkProgress &progress = {});

// The name of a new document: after its content, "Karaoke files" (the title of the text
// window's export view).
inline const QString kDocumentName = QStringLiteral("Karaoke files");

// A text as a document of plain paragraphs in `path`, or as a new document "Karaoke
// files.docx" (or "... (2).docx" and so on) in `folder`, the folder of handed-on files
// unless given.
Written writeDocument(const QString &text, const QString &path, const WorkProgress &progress = {});
Written writeNewDocument(const QString &text, const QString &folder = {},
                         const WorkProgress &progress = {});

} // namespace songrove::office
