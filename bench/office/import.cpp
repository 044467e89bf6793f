// The Excel import of the 75,000-row .xlsx the export writes (read and fill the catalogue),
// against reading the same workbook's XML with QXmlStreamReader without building any value.
#include "big_catalogue.h"
#include "core/office/excel_import.h"
#include "core/office/xlsx_reader.h"
#include "core/office/xlsx_writer.h"
#include "core/office/zip_archive.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace songrove;

namespace {

using bench::kRows;

// The export of the benchmark collection with the shipped options: the header, kRows
// numbered, formatted rows and the information block below. Written once per run.
const QString &workbookPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("List of Karaoke files.xlsx"));
        const ExcelExportResult built = buildExportSheet(bench::bigCatalogue(),
                                                         bench::exportInput());
        if (!built.sheet || !writeXlsx(*built.sheet, p).ok())
            std::abort();
        return p;
    }();
    return path;
}

int measureChars(const QString &text)
{
    return static_cast<int>(text.size()) * 7;
}

// Baseline: unzip the worksheet (and shared texts, if any) and walk their XML tokens.
void BM_UnzipAndScanXml(benchmark::State &state)
{
    const QString path = workbookPath();
    for (auto _ : state) {
        ZipArchive archive;
        if (!archive.openFile(path)) {
            fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(archive.errorString()));
            std::abort();
        }
        qint64 tokens = 0;
        for (const char *part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
            if (!archive.contains(QString::fromLatin1(part)))
                continue; // texts stand inline in the worksheet
            auto device = archive.openEntry(QString::fromLatin1(part), qint64(512) << 20);
            if (!device) {
                fprintf(stderr, "%s: %s\n", part, qPrintable(archive.errorString()));
                std::abort();
            }
            QXmlStreamReader xml(device.get());
            while (!xml.atEnd()) {
                xml.readNext();
                ++tokens;
            }
            if (xml.hasError()) {
                fprintf(stderr, "%s: %s at %lld\n", part, qPrintable(xml.errorString()),
                        xml.characterOffset());
                std::abort();
            }
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_UnzipAndScanXml)->Unit(benchmark::kMillisecond);

// The reader alone: the value array of the first worksheet.
void BM_ReadXlsx75000Rows(benchmark::State &state)
{
    const QString path = workbookPath();
    for (auto _ : state) {
        const SheetResult sheet = readXlsxFile(path);
        if (!sheet.ok() || sheet.values.lastRow() != kRows + 4)
            std::abort();
        benchmark::DoNotOptimize(sheet.values.cellCount());
    }
}
BENCHMARK(BM_ReadXlsx75000Rows)->Unit(benchmark::kMillisecond);

// The whole import: read, shift and block tests, fill, numbers, StoreTable, widths.
void BM_ImportXlsx75000Rows(benchmark::State &state)
{
    const QString path = workbookPath();
    for (auto _ : state) {
        Catalogue catalogue;
        const ImportResult result = importWorkbook(path, catalogue, QLocale::c(), measureChars);
        if (!result.ok() || result.records != kRows)
            std::abort();
        benchmark::DoNotOptimize(catalogue.rowCount());
    }
}
BENCHMARK(BM_ImportXlsx75000Rows)->Unit(benchmark::kMillisecond);

} // namespace
