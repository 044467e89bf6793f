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

} // namespace songrove
