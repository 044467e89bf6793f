// Save list and Open list file (with the activation step that follows it) on 75,000 and on
// 1,000,000 rows, each against moving the same bytes through a plain QFile with no format
// (the baselines: writing the bytes; reading them and splitting them into lines), in
// Windows-1251 and in UTF-8. Peak memory of the process is reported as a counter (MB).

#include "core/listfile/list_commands.h"
#include "core/listfile/list_file.h"
#include "core/text/save_file.h"

#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <map>
#include <utility>

using namespace songrove;

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One table per size and encoding, made when first asked for; the 1,000,000-row tables
// are made only by the benchmarks that need them.
const Catalogue &table(bool wide, int rows)
{
    static std::map<std::pair<bool, int>, Catalogue> tables;
    auto it = tables.find({wide, rows});
    if (it == tables.end())
        it = tables.emplace(std::pair(wide, rows), fixtures::randomCollection(rows, wide)).first;
    return it->second;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The list file of the table, written once for the open benchmarks.
QString listFile(bool wide, int rows)
{
    const QString path = folder().filePath(
        QStringLiteral("%1-%2.sgl").arg(wide ? "utf8" : "cp1251").arg(rows));
    if (!QFile::exists(path)) {
        Catalogue c = table(wide, rows);
        listfile::writeListFile(c, path);
    }
    return path;
}

const char *labelOf(bool wide)
{
    return wide ? "UTF-8" : "Windows-1251";
}

void BM_SaveList(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const int rows = int(state.range(1));
    Catalogue c = table(wide, rows);
    const QString path = folder().filePath(QStringLiteral("saved.sgl"));
    state.SetLabel(labelOf(wide));
    for (auto _ : state) {
        const listfile::Outcome outcome = listfile::writeListFile(c, path);
        if (!outcome.ok()) {
            state.SkipWithError(outcome.failure.message.toStdString().c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["peak_MB"] = peakMegabytes();
}

// Baseline: the same bytes written through QFile, no format and no encoding.
void BM_WriteSameBytes(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const QByteArray bytes = listfile::serialize(table(wide, int(state.range(1))));
    const QString path = folder().filePath(QStringLiteral("plain.bin"));
    state.SetLabel(labelOf(wide));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size()) {
            state.SkipWithError("plain write failed");
            break;
        }
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Baseline: the same bytes saved through the program's one save routine (a temporary file
// flushed to the disc and put in place), no format and no encoding.
void BM_SaveSameBytesAtomically(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const QByteArray bytes = listfile::serialize(table(wide, int(state.range(1))));
    const QString path = folder().filePath(QStringLiteral("plain-atomic.bin"));
    state.SetLabel(labelOf(wide));
    for (auto _ : state) {
        if (saveFileAtomically(path, bytes)) {
            state.SkipWithError("atomic save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Open list file and the activation step after it, into a catalogue that already holds
// the same number of rows, as when a user opens one list after another (range 1: into an
// empty catalogue).
void BM_OpenList(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const bool intoEmpty = state.range(1) != 0;
    const int rows = int(state.range(2));
    const QString path = listFile(wide, rows);
    state.SetLabel(std::string(labelOf(wide))
                   + (intoEmpty ? ", empty catalogue" : ", full catalogue"));
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue c = intoEmpty ? Catalogue() : table(wide, rows);
        state.ResumeTiming();
        const listfile::Outcome outcome = listfile::openListFile(c, path);
        c.RefreshTable();
        if (!outcome.ok() || c.rowCount() != rows) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        c = Catalogue(); // freeing the catalogue is not part of the open
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["peak_MB"] = peakMegabytes();
}

// Baseline: the same file read whole through QFile and split into its lines (each line's
// place found and kept), no decoding.
void BM_ReadSameBytesAndSplitLines(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const QString path = listFile(wide, int(state.range(1)));
    state.SetLabel(labelOf(wide));
    qint64 size = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        size = fixtures::readAndSplitLines(path, &lines);
        if (size < 0) {
            state.SkipWithError("plain read failed");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

// Each size in turn, so that the 75,000-row figures stand beside the 1,000,000-row ones. A
// 1,000,000-row case runs one iteration of a second or so, which a busy machine stretches:
// it is repeated five times and its median reported (with the mean and the spread).
constexpr int kLarge = 1000000;

void small(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void large(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SaveList)->ArgsProduct({{0, 1}, {75000}})->Apply(small);
BENCHMARK(BM_SaveList)->ArgsProduct({{0, 1}, {kLarge}})->Apply(large);
BENCHMARK(BM_WriteSameBytes)->ArgsProduct({{0, 1}, {75000}})->Apply(small);
BENCHMARK(BM_WriteSameBytes)->ArgsProduct({{0, 1}, {kLarge}})->Apply(large);
BENCHMARK(BM_SaveSameBytesAtomically)->ArgsProduct({{0, 1}, {75000}})->Apply(small);
BENCHMARK(BM_SaveSameBytesAtomically)->ArgsProduct({{0, 1}, {kLarge}})->Apply(large);
BENCHMARK(BM_OpenList)->ArgsProduct({{0}, {0, 1}, {75000}})->Args({1, 0, 75000})->Apply(small);
BENCHMARK(BM_OpenList)->ArgsProduct({{0}, {0, 1}, {kLarge}})->Args({1, 0, kLarge})->Apply(large);
BENCHMARK(BM_ReadSameBytesAndSplitLines)->ArgsProduct({{0, 1}, {75000}})->Apply(small);
BENCHMARK(BM_ReadSameBytesAndSplitLines)->ArgsProduct({{0, 1}, {kLarge}})->Apply(large);

BENCHMARK_MAIN();
