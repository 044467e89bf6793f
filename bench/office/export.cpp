/*
 * Times three stages over one shared catalogue: its texts written plainly through libxlsxwriter,
 * the sheet model built in memory, and the model built and then written to disk. Catalogue and
 * options are fetched ahead of each timed loop, so generating the rows is not measured.
 */
#include "big_catalogue.h"
#include "core/office/excel_export.h"
#include "core/office/xlsx_writer.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QTemporaryDir>

using namespace songrove;

namespace {

using bench::bigCatalogue;
using bench::exportInput;
using bench::kRows;

// Baseline: the same cell texts written with libxlsxwriter, without any format.
void BM_PlainStringsBaseline(benchmark::State &state)
{
    const Catalogue &catalogue = bigCatalogue();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.xlsx")));
    for (auto _ : state) {
        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook, nullptr);
        // Row 0 is written too, so the loop makes 75,001 passes; libxlsxwriter counts rows from
        // zero, so catalogue row r lands on sheet row r.
        for (int r = 0; r <= catalogue.rowCount(); ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                const QByteArray text = catalogue.cell(c, r).toUtf8();
                // Empty texts make no cell, as with the comment of every third row.
                if (!text.isEmpty())
                    worksheet_write_string(worksheet, static_cast<lxw_row_t>(r),
                                           static_cast<lxw_col_t>(c), text.constData(), nullptr);
            }
        }
        // Closing assembles the file and frees the workbook with its worksheet, so it belongs
        // inside the timed loop and neither pointer may be used afterwards.
        workbook_close(workbook);
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_PlainStringsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sheet model alone: every step of the export with the shipped options.
void BM_ExportBuildSheet(benchmark::State &state)
{
    const Catalogue &catalogue = bigCatalogue();
    const ExcelExportInput in = exportInput();
    for (auto _ : state) {
        ExcelExportResult result = buildExportSheet(catalogue, in);
        benchmark::DoNotOptimize(result.sheet);
    }
}
BENCHMARK(BM_ExportBuildSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole export to a file, for each choice of "What borders will be drawn".
void BM_ExportToXlsx(benchmark::State &state)
{
    const Catalogue &catalogue = bigCatalogue();
    ExcelExportInput in = exportInput();
    // The benchmark argument is cast straight to the enum, so the values 0, 1 and 2 registered
    // below must keep matching its enumerators.
    in.options.borders = static_cast<ExportBorders>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        const ExcelExportResult result = buildExportSheet(catalogue, in);
        const OfficeResult written = writeXlsx(*result.sheet, path);
        if (!written.ok())
            state.SkipWithError(written.message.toUtf8().constData());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ExportToXlsx)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("borders")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
