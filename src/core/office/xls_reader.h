#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

// Excel 97-2003 workbooks (.xls, BIFF in an OLE2 compound document) through libfreexl:
// the first worksheet. libfreexl reports truth values as the numbers 1 and 0. The library
// runs in a child process, so that a workbook it cannot handle safely ends only the child.
SheetResult readXls(const QString &path, const ReadLimits &limits = {});

} // namespace songrove
