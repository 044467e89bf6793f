#pragma once

#include "core/office/workbook_reader.h"

#include <QByteArray>

namespace songrove {

// The first worksheet of an Excel 97-2003 workbook (BIFF8 in an OLE2 compound document),
// read from the file's bytes: texts whole however many records they span, empty texts as
// empty cells, truth values and error values (also as results of formulas) with their kind,
// numbers shown in a date format as dates. `path` only names the file in messages.
SheetResult readBiff8(const QByteArray &bytes, const QString &path, const ReadLimits &limits = {});

} // namespace songrove
