#pragma once

#include "ui/textout/text_printing.h"

#include <QString>

namespace songrove {

class AppShell;
class MainActions;
class TForm8;

// The office commands: "Ms &Excel" (export to a new workbook shown by the desktop's
// spreadsheet application), "&Import from MS Excel file", and the five Word commands:
// "Ms &Word", "Save as &Ms Word document...", "П&ечать из Ms Word (текст)" in the main
// window, "Sa&ve in Word" and "Print &from Word" in the text window.
void wireOfficeCommands(AppShell &shell, MainActions &actions);

// The open dialog's filter of the import: "Файлы Excel" first, as ever, now listing every
// workbook format the import reads.
inline const QString kImportFilter = QStringLiteral("Файлы Excel (*.xls *.xlsx *.ods)");
// The save dialogs of the Word commands.
inline const QString kDocumentFilter = QStringLiteral("Document Word (*.docx *.doc)");

// Where the Word commands print: the system's default printer unless a test says otherwise.
void setDocumentPrinter(textout::PrinterSource source);

// The commands' work, for the menu items and for tests.
namespace officecmd {
void exportToExcel(AppShell &shell);                         // Excel3
void importFromExcel(AppShell &shell);                       // Excel2
void showInWord(AppShell &shell);                            // Word1 of the main window
void saveAsWordDocument(AppShell &shell);                    // N27
void printThroughWord(AppShell &shell);                      // N28
void saveTextInWord(AppShell &shell, TForm8 &textWindow);    // Word1 of the text window
void printTextFromWord(AppShell &shell, TForm8 &textWindow); // Word2 of the text window
} // namespace officecmd

} // namespace songrove
