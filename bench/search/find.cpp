// Find on 75,000 rows: a search that wraps the whole table and "Check all", with the search
// copy as it stands, right after a new text, and (the copy made anew) after the table's texts
// changed; against plain loops over the same texts, folded beforehand or on the way.
#include "core/fileops/case_folding.h"
#include "core/search/text_finder.h"
#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

Catalogue &table()
{
    static Catalogue t = fixtures::randomCollection(kRows);
    return t;
}

// Columns 1 to 9 of every row, folded as find folds them.
const std::vector<QString> &foldedCells()
{
    static const std::vector<QString> cells = [] {
        std::vector<QString> out;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= 9; ++c)
                out.push_back(UpCaseRus(table().cell(c, r), FoldVariant::A));
        return out;
    }();
    return cells;
}

// A text that no cell holds, and one that about one row in ten holds.
const QString kNowhere = QStringLiteral("qzq");
const QString kSometimes = QStringLiteral("bak");

void BM_PlainLoopContains(benchmark::State &state)
{
    const std::vector<QString> &cells = foldedCells();
    const QString pattern = UpCaseRus(kNowhere, FoldVariant::A);
    for (auto _ : state) {
        int hits = 0;
        for (const QString &cell : cells)
            hits += cell.contains(pattern) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLoopContains)->Unit(benchmark::kMillisecond);

void BM_PlainLoopFoldAndContains(benchmark::State &state)
{
    const Catalogue &t = table();
    const QString pattern = UpCaseRus(kNowhere, FoldVariant::A);
    for (auto _ : state) {
        int hits = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= 9; ++c)
                hits += UpCaseRus(t.cell(c, r), FoldVariant::A).contains(pattern) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLoopFoldAndContains)->Unit(benchmark::kMillisecond);

// One full wrap: from (1, 1) to the end ("Search again?"), "Yes", and from the top back to
// the start cell.
void wrapOnce(TextFinder &finder, Catalogue &t)
{
    const FindStep toEnd = finder.search(t, {1, 1}, FindButton::Again);
    const FindStep back = finder.search(t, finder.resumeFromBeginning(), FindButton::Again);
    benchmark::DoNotOptimize(toEnd);
    benchmark::DoNotOptimize(back);
}

void BM_FindWrapsTheTable(benchmark::State &state)
{
    Catalogue &t = table();
    TextFinder finder;
    finder.setText(kNowhere);
    finder.search(t, {1, 1}, FindButton::Again);
    for (auto _ : state)
        wrapOnce(finder, t);
}
BENCHMARK(BM_FindWrapsTheTable)->Unit(benchmark::kMillisecond);

void BM_FindWrapsTheTableAfterTyping(benchmark::State &state)
{
    Catalogue &t = table();
    TextFinder finder;
    bool flip = false;
    for (auto _ : state) {
        finder.setText(flip ? kNowhere : kNowhere + QLatin1Char('q'));
        flip = !flip;
        finder.search(t, {1, 1}, FindButton::Again); // the first step examines (1, 1) itself
        wrapOnce(finder, t);
    }
}
BENCHMARK(BM_FindWrapsTheTableAfterTyping)->Unit(benchmark::kMillisecond);

// The first search over a table whose texts changed (a scan, a sort): the copy is made anew.
void BM_FindWrapsAChangedTable(benchmark::State &state)
{
    Catalogue &t = table();
    TextFinder finder;
    finder.setText(kNowhere);
    finder.search(t, {1, 1}, FindButton::Again);
    const QString kept = t.cell(Column::Comments, kRows);
    int edit = 0;
    for (auto _ : state) {
        t.setCell(Column::Comments, kRows, QString::number(++edit));
        wrapOnce(finder, t);
    }
    t.setCell(Column::Comments, kRows, kept);
}
BENCHMARK(BM_FindWrapsAChangedTable)->Unit(benchmark::kMillisecond);

void BM_CheckAll(benchmark::State &state)
{
    Catalogue &t = table();
    TextFinder finder;
    finder.setMode(FindMode::FindAndCheck);
    finder.setCleanMarks(true);
    finder.setText(kSometimes);
    int rows = 0;
    for (auto _ : state)
        rows = finder.checkAll(t).count;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CheckAll)->Unit(benchmark::kMillisecond);

void BM_CheckAllAfterTyping(benchmark::State &state)
{
    Catalogue &t = table();
    TextFinder finder;
    finder.setMode(FindMode::FindAndCheck);
    finder.setCleanMarks(true);
    bool flip = false;
    for (auto _ : state) {
        finder.setText(flip ? kSometimes : kSometimes.left(2));
        flip = !flip;
        benchmark::DoNotOptimize(finder.checkAll(t));
    }
}
BENCHMARK(BM_CheckAllAfterTyping)->Unit(benchmark::kMillisecond);

} // namespace
