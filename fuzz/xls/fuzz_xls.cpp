// The .xls reader (the compound document and its BIFF8 records) and the import on
// arbitrary bytes, read in this process so that every fault shows.
#include "../workbook_checks.h"
#include "core/office/biff8_reader.h"
#include "core/office/excel_import.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace songrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    ReadLimits limits;
    limits.maxCells = 1 << 20;
    const SheetResult sheet = readBiff8(bytes, QStringLiteral("fuzz.xls"), limits);
    fuzzing::checkSheetAndImport(sheet, limits);
    return 0;
}
