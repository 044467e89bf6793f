#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

class ZipArchive;

// How the worksheet part is read: by the fast scanner wherever it can (falling back to the
// full XML reader), or by the full XML reader alone (to compare the two).
enum class XlsxSheetScan { Fast, XmlReaderOnly };

// Office Open XML spreadsheets (.xlsx): the first worksheet of the workbook.
// The progress counts the bytes of the worksheet part read.
SheetResult readXlsx(ZipArchive &archive, const QString &path, const ReadLimits &limits = {},
                     XlsxSheetScan scan = XlsxSheetScan::Fast, const WorkProgress &progress = {});
SheetResult readXlsxFile(const QString &path, const ReadLimits &limits = {},
                         const WorkProgress &progress = {});

// True when a number format (built-in id or format code) shows a date or time.
bool isDateFormat(int numFmtId, const QString &formatCode);

} // namespace songrove
