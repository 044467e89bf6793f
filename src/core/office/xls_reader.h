#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

// Excel 97-2003 workbooks (.xls, BIFF8 in an OLE2 compound document): the first worksheet
// (biff8_reader.h). The file is read in a child process, so that a workbook the reader
// cannot handle ends only the child.
SheetResult readXls(const QString &path, const ReadLimits &limits = {});

} // namespace songrove
