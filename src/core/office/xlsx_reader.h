#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

class ZipArchive;

// Office Open XML spreadsheets (.xlsx): the first worksheet of the workbook.
SheetResult readXlsx(ZipArchive &archive, const QString &path, const ReadLimits &limits = {});
SheetResult readXlsxFile(const QString &path, const ReadLimits &limits = {});

// True when a number format (built-in id or format code) shows a date or time.
bool isDateFormat(int numFmtId, const QString &formatCode);

} // namespace songrove
