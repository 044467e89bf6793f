// The list-file reader on arbitrary bytes: it never crashes, bounds the rows it makes, and
// whatever it reads survives a write and a second read unchanged.
#include "core/listfile/list_file.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove;
using namespace songrove::listfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const ReadResult first = parse(bytes);
    if (first.stage != ReadResult::Stage::Complete)
        return 0;
    if (first.dataRows < 0 || static_cast<int>(first.rows.size()) != first.dataRows
        || first.dataRows > maxDataRows(bytes.count('\n') + 1, first.declaredColumns))
        std::abort();
    if (first.dataRows > 2000)
        return 0; // the round trip below is linear; keep the runs fast

    Catalogue catalogue;
    catalogue.setRowCount(first.dataRows);
    for (int r = 1; r <= first.dataRows; ++r)
        catalogue.row(r) = first.rows[static_cast<size_t>(r - 1)];
    const QByteArray written = serialize(catalogue);
    const ReadResult second = parse(written);
    if (second.stage != ReadResult::Stage::Complete || second.declaredColumns != kColumnCount
        || second.rows != first.rows)
        std::abort();
    return 0;
}
