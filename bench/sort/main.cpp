// The eight sort commands (with the activation step) on 75,000 and on 1,000,000 rows,
// against a stable sort of precomputed integer keys of the same size (the least any sort
// of the table does); on 3,000 rows both the sort and the placing loop it replaces (the
// reference), for the ratio; and `songrove-cli sort` end to end on generated list files
// of 75,000 and 1,000,000 rows, against a process that only copies the same file (its
// peak memory: /usr/bin/time -f %M on the same command).

#include "core/catalogue/sort.h"
#include "core/sort/reference_sort.h"

#include "core/listfile/list_commands.h"

#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

using namespace songrove;

namespace {

const Catalogue &table(int n)
{
    static std::map<int, Catalogue> tables;
    auto it = tables.find(n);
    if (it == tables.end())
        it = tables.emplace(n, fixtures::randomCollection(n)).first;
    return it->second;
}

// The sort command of range 0, with its activation step, on a table that prepare(c) makes
// before each iteration (untimed; false: it could not be made).
template <typename Prepare>
void timeSorts(benchmark::State &state, Prepare prepare)
{
    const auto command = static_cast<SortCommand>(state.range(0));
    state.SetLabel(sortCommandName(command).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue c;
        if (!prepare(c)) {
            state.SkipWithError("the table could not be made");
            break;
        }
        state.ResumeTiming();
        const SortResult result = sortCatalogue(c, command, [&c] { c.RefreshTable(); });
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        c = Catalogue(); // freeing the table is not part of the sort
        state.ResumeTiming();
    }
}

void BM_Sort(benchmark::State &state)
{
    const int n = int(state.range(1));
    timeSorts(state, [n](Catalogue &c) {
        // The stores holding the table's very texts, as after open and the activation step.
        c = table(n);
        c.StoreTable();
        return true;
    });
}

void BM_ReferencePlacingLoop(benchmark::State &state)
{
    const auto command = static_cast<SortCommand>(state.range(0));
    const int n = int(state.range(1));
    state.SetLabel(sortCommandName(command).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue c = table(n);
        state.ResumeTiming();
        const SortResult result = reference::referenceSort(c, command);
        benchmark::DoNotOptimize(result);
    }
}

// The baseline: row indices stably sorted by keys computed beforehand.
void BM_StableSortOfPrecomputedKeys(benchmark::State &state)
{
    const int n = int(state.range(0));
    const Catalogue &c = table(n);
    std::vector<qint32> keys(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
        keys[static_cast<size_t>(r - 1)] = *sizeSortKey(c.cell(Column::Size, r));
    for (auto _ : state) {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
        });
        benchmark::DoNotOptimize(order.data());
    }
}

void allCommands(benchmark::internal::Benchmark *b, int n)
{
    for (SortCommand command : kSortCommands)
        b->Args({int(command), n});
}

// A 75,000-row case runs a few tens of milliseconds, which a busy moment of the machine can
// stretch by half: it is run five times and the median of the five means is reported.
void repeated(benchmark::internal::Benchmark *b)
{
    b->Repetitions(5)->ReportAggregatesOnly(true);
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A list file of the generated collection, written once.
QString listFile(int n)
{
    const QString path = folder().filePath(QStringLiteral("list-%1.sgl").arg(n));
    if (!QFile::exists(path)) {
        Catalogue c = table(n);
        listfile::writeListFile(c, path);
    }
    return path;
}

// The sort commands on the table as the program holds it after Open list file and the
// activation step: rows and stores grown by the table itself (backed by large pages), the
// texts in the list reader's blocks, repeated folders and days shared.
void BM_SortAfterOpen(benchmark::State &state)
{
    const QString list = listFile(int(state.range(1)));
    timeSorts(state, [&list](Catalogue &c) {
        if (!listfile::openListFile(c, list).ok())
            return false;
        c.RefreshTable();
        return true;
    });
}

void runProcess(benchmark::State &state, const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        state.SkipWithError(("failed: " + program + " " + args.join(' ')).toStdString().c_str());
}

// Open, activation, sort (with its activation), Save list as: the whole command.
void BM_CliSortEndToEnd(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString in = listFile(n);
    const QString out = folder().filePath(QStringLiteral("sorted.sgl"));
    for (auto _ : state)
        runProcess(
            state, QStringLiteral(SONGROVE_CLI_PATH),
            {QStringLiteral("sort"), in, QStringLiteral("N38"), QStringLiteral("--out"), out});
    state.SetLabel("N38");
}

// Baseline: a process that reads the same file and writes it elsewhere.
void BM_CopyListFileProcess(benchmark::State &state)
{
    const QString in = listFile(int(state.range(0)));
    const QString out = folder().filePath(QStringLiteral("copied.sgl"));
    for (auto _ : state)
        runProcess(state, QStringLiteral("cp"), {in, out});
}

} // namespace

BENCHMARK(BM_CopyListFileProcess)
    ->Arg(75000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CliSortEndToEnd)
    ->Arg(75000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StableSortOfPrecomputedKeys)
    ->Arg(75000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(repeated);
BENCHMARK(BM_StableSortOfPrecomputedKeys)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sort)->Apply([](auto *b) { allCommands(b, 75000); }) -> Unit(benchmark::kMillisecond)
    -> UseRealTime() -> Apply(repeated);
BENCHMARK(BM_Sort)->Apply([](auto *b) { allCommands(b, 1000000); }) -> Iterations(3)
    -> Unit(benchmark::kMillisecond) -> UseRealTime();
BENCHMARK(BM_SortAfterOpen)->Apply([](auto *b) {
                               allCommands(b, 75000);
                           }) -> Unit(benchmark::kMillisecond) -> UseRealTime() -> Apply(repeated);
BENCHMARK(BM_SortAfterOpen)->Apply([](auto *b) {
                               allCommands(b, 1000000);
                           }) -> Iterations(3) -> Unit(benchmark::kMillisecond) -> UseRealTime();
BENCHMARK(BM_Sort)
    ->Args({int(SortCommand::Name), 3000})
    ->Args({int(SortCommand::Size), 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReferencePlacingLoop)
    ->Args({int(SortCommand::Name), 3000})
    ->Args({int(SortCommand::Size), 3000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
