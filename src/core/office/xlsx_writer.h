#pragma once

#include "core/office/office_messages.h"
#include "core/office/sheet_model.h"
#include "core/text/work_progress.h"

#include <QString>

// Writes a sheet as a one-sheet .xlsx workbook. Cell texts stay texts (inline strings).
// Equal cell formats share one style. The workbook is built in the temporary folder, checked
// part by part, and saved through saveFileAtomically: the file appears whole or not at all.
namespace songrove {

// The progress counts the rows written, then the packing of the workbook.
OfficeResult writeXlsx(const Sheet &sheet, const QString &path, const WorkProgress &progress = {});

// A name for a new file in `folder` that no file has yet: "BASE.SUFFIX", else
// "BASE (2).SUFFIX", "BASE (3).SUFFIX" and so on. For workbooks and documents that are
// written to be opened at once, unsaved in the user's eyes.
QString unusedFileName(const QString &folder, const QString &baseName, const QString &suffix);

} // namespace songrove
