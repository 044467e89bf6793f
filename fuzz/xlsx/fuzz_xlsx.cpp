// The .xlsx reader and the import on arbitrary input, the fast worksheet scanner checked
// against the full XML reader. Input that starts like a zip is read as the workbook
// itself; any other input is split at NUL bytes into the worksheet, shared strings, styles
// and workbook parts of a stored zip, so that the XML handling is reached without the
// fuzzer having to keep zip checksums right.
#include "../workbook_checks.h"
#include "core/office/excel_import.h"
#include "core/office/xlsx_reader.h"
#include "core/office/zip_archive.h"
#include "core/office_import/zip_builder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace songrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QByteArray zip = input;
    if (!input.startsWith("PK")) {
        const QList<QByteArray> parts = input.split('\0');
        const char *names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                               "xl/workbook.xml"};
        testing::ZipEntries entries;
        for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
            entries.emplace_back(QString::fromLatin1(names[i]), parts[i]);
        if (parts.size() < 4)
            entries.emplace_back(QStringLiteral("xl/workbook.xml"),
                                 "<workbook><sheets><sheet/></sheets></workbook>");
        zip = testing::zipBytes(entries);
    }
    ZipArchive archive;
    if (!archive.openBytes(zip))
        return 0;
    ReadLimits limits;
    limits.maxCells = 1 << 20;
    limits.inflate.freeBytes = 16 << 20;
    const SheetResult sheet = readXlsx(archive, QStringLiteral("fuzz.xlsx"), limits);
    // The fast worksheet scanner and the full XML reader read every worksheet alike.
    ZipArchive again;
    if (!again.openBytes(zip))
        std::abort();
    const SheetResult full = readXlsx(again, QStringLiteral("fuzz.xlsx"), limits,
                                      XlsxSheetScan::XmlReaderOnly);
    if (sheet.ok() != full.ok())
        std::abort();
    // Both refuse a damaged part alike; where it holds more than one fault, the scanner
    // and the XML reader may each name the one they meet first.
    if (!sheet.ok() && sheet.error->kind != full.error->kind)
        std::abort();
    if (sheet.ok()) {
        if (sheet.values.lastRow() != full.values.lastRow()
            || sheet.values.lastColumn() != full.values.lastColumn())
            std::abort();
        for (int r = 1; r <= sheet.values.lastRow(); ++r) {
            for (int c = 1; c <= sheet.values.lastColumn(); ++c) {
                const CellValue &a = sheet.values.value(r, c);
                const CellValue &b = full.values.value(r, c);
                if (a.kind != b.kind || a.text != b.text
                    || (a.number != b.number && !(std::isnan(a.number) && std::isnan(b.number))))
                    std::abort();
            }
        }
    }
    fuzzing::checkBoundedSheetAndImport(sheet, limits);
    return 0;
}
