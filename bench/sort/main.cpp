// The eight sort commands on 75,000 rows, and on 3,000 rows both the sort and the placing
// loop it replaces (the reference), for the ratio.

#include "core/catalogue/sort.h"
#include "core/sort/reference_sort.h"

#include "fixtures/collection.h"

#include <benchmark/benchmark.h>


using namespace songrove;

namespace {

const Catalogue &table(int n)
{
    static const Catalogue large = fixtures::randomCollection(75000);
    static const Catalogue small = fixtures::randomCollection(3000);
    return n == 75000 ? large : small;
}

void BM_Sort(benchmark::State &state)
{
    const auto command = static_cast<SortCommand>(state.range(0));
    const int n = int(state.range(1));
    state.SetLabel(sortCommandName(command).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue c = table(n);
        for (int r = 1; r <= n; ++r)
            c.row(r)[1].detach(); // no shared text with the source table
        state.ResumeTiming();
        const SortResult result = sortCatalogue(c, command, [&c] { c.RefreshTable(); });
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        c = Catalogue(); // freeing the copy is not part of the sort
        state.ResumeTiming();
    }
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

void allCommands(benchmark::internal::Benchmark *b, int n)
{
    for (SortCommand command : kSortCommands)
        b->Args({int(command), n});
}

} // namespace

BENCHMARK(BM_Sort)->Apply([](auto *b) { allCommands(b, 75000); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort)
    ->Args({int(SortCommand::N38), 3000})
    ->Args({int(SortCommand::N43), 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReferencePlacingLoop)
    ->Args({int(SortCommand::N38), 3000})
    ->Args({int(SortCommand::N43), 3000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
