// The .ods reader and the import on arbitrary input. Input that starts like a zip is read
// as the workbook itself; any other input becomes the content.xml of a stored zip.
#include "../workbook_checks.h"
#include "core/office/excel_import.h"
#include "core/office/ods_reader.h"
#include "core/office/zip_archive.h"
#include "core/office_import/zip_builder.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QByteArray zip = input;
    if (!input.startsWith("PK"))
        zip = testing::zipBytes(
            {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
             {QStringLiteral("content.xml"), input}});
    ZipArchive archive;
    if (!archive.openBytes(zip))
        return 0;
    ReadLimits limits;
    limits.maxCells = 1 << 20;
    limits.inflate.freeBytes = 16 << 20;
    const SheetResult sheet = readOds(archive, QStringLiteral("fuzz.ods"), limits);
    fuzzing::checkBoundedSheetAndImport(sheet, limits);
    return 0;
}
