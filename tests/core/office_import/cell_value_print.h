#pragma once

#include "core/office/workbook_reader.h"

#include <ostream>

namespace songrove {

// Shows a cell's kind and value in failure messages.
inline void PrintTo(const CellValue &v, std::ostream *os)
{
    *os << "kind " << static_cast<int>(v.kind) << " number " << v.number << " text \""
        << v.text.toStdString() << '"';
}

} // namespace songrove
