// The Excel import of a 75,000-row .xlsx (read and fill the catalogue), against reading
// the same workbook's XML with QXmlStreamReader without building any value.
#include "core/office/excel_import.h"
#include "core/office/xlsx_reader.h"
#include "core/office/zip_archive.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

// A workbook of the export's shape: the header, kRows numbered rows of ten columns, and the
// information block below. Written once per run.
const QString &workbookPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("catalogue.xlsx"));
        lxw_workbook *workbook = workbook_new(p.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, "List of Karaoke files");
        const char *headers[] = {"#", "Name", "Location", "Name of song", "Group or singer", "Made by...",
                                 "Comments", "Size (bytes)", "Date", "Time"};
        for (int c = 0; c < 10; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headers[c], nullptr);
        for (int r = 1; r <= kRows; ++r) {
            const QByteArray row[] = {
                QByteArray::number(r),
                "song_" + QByteArray::number(r) + ".kar",
                "/home/user/Karaoke/" + QByteArray::number(r % 97) + "/",
                QStringLiteral("Песня номер %1").arg(r).toUtf8(),
                QStringLiteral("Исполнитель %1").arg(r % 500).toUtf8(),
                "Karaoke maker",
                r % 3 ? QByteArray() : QByteArray("A comment on the song"),
                QByteArray::number(20000 + r * 7),
                "12.03.2004",
                "10:15:" + QByteArray::number(10 + r % 50),
            };
            for (int c = 0; c < 10; ++c) {
                if (!row[c].isEmpty())
                    worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                           row[c].constData(), nullptr);
            }
        }
        worksheet_write_string(sheet, kRows + 2, 1, "Additional information:", nullptr);
        worksheet_write_string(sheet, kRows + 3, 1, "31.Dec.2026", nullptr);
        worksheet_write_string(sheet, kRows + 3, 2, "Made in Earth", nullptr);
        if (workbook_close(workbook) != LXW_NO_ERROR)
            std::abort();
        return p;
    }();
    return path;
}

int measureChars(const QString &text)
{
    return static_cast<int>(text.size()) * 7;
}

// Baseline: unzip the shared strings and the worksheet and walk their XML tokens.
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
                fprintf(stderr, "%s: %s at %lld\n", part, qPrintable(xml.errorString()), xml.characterOffset());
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
