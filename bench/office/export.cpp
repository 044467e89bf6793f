#include "core/office/excel_export.h"
#include "core/office/xlsx_writer.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QTemporaryDir>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

// A catalogue that looks like a scanned collection: a few hundred folders, distinct
// names and songs, sizes, dates and times.
const Catalogue &bigCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        c.setRowCount(kRows);
        for (int r = 1; r <= kRows; ++r) {
            c.setCell(Column::Name, r, QStringLiteral("Song number %1 - Artist %2.kar").arg(r).arg(r % 997));
            c.setCell(Column::Location, r, QStringLiteral("/home/user/karaoke/collection %1/").arg(r % 300));
            c.setCell(Column::SongName, r, QStringLiteral("Song number %1").arg(r));
            c.setCell(Column::Singer, r, QStringLiteral("Artist %1").arg(r % 997));
            c.setCell(Column::MadeBy, r, QStringLiteral("Maker %1").arg(r % 50));
            c.setCell(Column::Comments, r, r % 3 ? QStringLiteral("Comment for song %1").arg(r) : QString());
            c.setCell(Column::Size, r, QString::number(20000 + r * 7));
            c.setCell(Column::Date, r, QStringLiteral("%1.%2.2005").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                                           .arg(r % 12 + 1, 2, 10, QLatin1Char('0')));
            c.setCell(Column::Time, r, QStringLiteral("12:%1:%2").arg(r % 60, 2, 10, QLatin1Char('0'))
                                           .arg(r % 59, 2, 10, QLatin1Char('0')));
        }
        return c;
    }();
    return catalogue;
}

ExcelExportInput exportInput()
{
    ExcelExportInput in;
    in.widestLengths = {40, 38, 20, 12, 9, 22, 6, 10, 8};
    in.now = QDateTime(QDate(2026, 12, 31), QTime(7, 0, 0));
    in.locale = QLocale::c();
    return in;
}

// Baseline: the same cell texts written with libxlsxwriter, without any format.
void BM_PlainStringsBaseline(benchmark::State &state)
{
    const Catalogue &catalogue = bigCatalogue();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.xlsx")));
    for (auto _ : state) {
        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook, nullptr);
        for (int r = 0; r <= catalogue.rowCount(); ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                const QByteArray text = catalogue.cellRef(c, r).toUtf8();
                if (!text.isEmpty())
                    worksheet_write_string(worksheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                           text.constData(), nullptr);
            }
        }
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
BENCHMARK(BM_ExportToXlsx)->Arg(0)->Arg(1)->Arg(2)->ArgName("borders")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
