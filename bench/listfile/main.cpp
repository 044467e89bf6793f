// Save list and Open list file on 75,000 rows, each against moving the same bytes through
// a plain QFile with no format (the baseline), in Windows-1251 and in UTF-8.

#include "core/listfile/list_commands.h"
#include "core/listfile/list_file.h"

#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

const Catalogue &table(bool wide)
{
    static const Catalogue narrow = fixtures::randomCollection(kRows, false);
    static const Catalogue utf8 = fixtures::randomCollection(kRows, true);
    return wide ? utf8 : narrow;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The list file of the table, written once for the open benchmarks.
QString listFile(bool wide)
{
    const QString path = folder().filePath(wide ? QStringLiteral("utf8.sgl") : QStringLiteral("cp1251.sgl"));
    if (!QFile::exists(path)) {
        Catalogue c = table(wide);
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
    Catalogue c = table(wide);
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
}

// Baseline: the same bytes written through QFile, no format and no encoding.
void BM_WriteSameBytes(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const QByteArray bytes = listfile::serialize(table(wide));
    const QString path = folder().filePath(QStringLiteral("plain.bin"));
    state.SetLabel(labelOf(wide));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("plain write failed");
            break;
        }
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Open list file into a catalogue that already holds the same number of rows, as when a
// user opens one list after another (range 1: into an empty catalogue).
void BM_OpenList(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const bool intoEmpty = state.range(1) != 0;
    const QString path = listFile(wide);
    state.SetLabel(std::string(labelOf(wide)) + (intoEmpty ? ", empty catalogue" : ", full catalogue"));
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue c = intoEmpty ? Catalogue() : table(wide);
        state.ResumeTiming();
        const listfile::Outcome outcome = listfile::openListFile(c, path);
        if (!outcome.ok() || c.rowCount() != kRows) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        c = Catalogue(); // freeing the catalogue is not part of the open
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// Baseline: the same file read whole through QFile, no parsing and no decoding.
void BM_ReadSameBytes(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    const QString path = listFile(wide);
    state.SetLabel(labelOf(wide));
    qint64 size = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("plain read failed");
            break;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        size = bytes.size();
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(BM_SaveList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenList)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
