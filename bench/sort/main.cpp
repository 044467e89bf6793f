// The eight sort commands on 75,000 rows, and on 3,000 rows both the sort and the placing
// loop it replaces (the reference), for the ratio.

#include "core/catalogue/sort.h"
#include "core/sort/reference_sort.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

using namespace songrove;

namespace {

// A collection in no particular order: names and singers repeat, a third are Cyrillic,
// some cells empty, a few rows marked, sizes and dates as the scan writes them.
Catalogue collection(int n)
{
    QRandomGenerator random(20261231);
    const QString latin = QStringLiteral("bcdfghklmnprstvzBCDFGHKLMNPRSTVZ");
    const QString vowels = QStringLiteral("aeiouy");
    const QString cyrillic = QStringLiteral("бвгдзклмнпрстфхчБВГДЗКЛМН");
    const QString cyrVowels = QStringLiteral("аеиоуыяё");
    auto word = [&] {
        const bool russian = random.bounded(3) == 0;
        const QString &c = russian ? cyrillic : latin;
        const QString &v = russian ? cyrVowels : vowels;
        QString w;
        const int syllables = 1 + int(random.bounded(4));
        for (int s = 0; s < syllables; ++s) {
            w += c[int(random.bounded(int(c.size())))];
            w += v[int(random.bounded(int(v.size())))];
        }
        return w;
    };
    QStringList singers;
    for (int i = 0; i < 2000; ++i)
        singers << word() + QLatin1Char(' ') + word();
    QStringList folders;
    for (int i = 0; i < 300; ++i)
        folders << QStringLiteral("/home/user/karaoke/") + word() + QLatin1Char('/');

    Catalogue c;
    c.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        const QString singer = singers[int(random.bounded(int(singers.size())))];
        const QString song = word() + QLatin1Char(' ') + word();
        c.setCell(Column::Name, r, singer + QStringLiteral(" - ") + song + QStringLiteral(".kar"));
        c.setCell(Column::Location, r, folders[int(random.bounded(int(folders.size())))]);
        c.setCell(Column::SongName, r, song);
        c.setCell(Column::Singer, r, random.bounded(5) ? singer : QString());
        c.setCell(Column::MadeBy, r, random.bounded(3) ? word() : QString());
        c.setCell(Column::Comments, r, random.bounded(4) ? QString() : word() + QLatin1Char(' ') + word());
        c.setCell(Column::Size, r, QString::number(20000 + random.bounded(200000)));
        c.setCell(Column::Date, r, QStringLiteral("%1.%2.%3")
                                       .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                                       .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                       .arg(1998 + random.bounded(28)));
        c.setCell(Column::Time, r, QStringLiteral("%1:%2:%3")
                                       .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
                                       .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                                       .arg(random.bounded(60), 2, 10, QLatin1Char('0')));
        if (random.bounded(10) == 0)
            c.ToggleMark(r);
    }
    c.StoreTable();
    return c;
}

const Catalogue &table(int n)
{
    static const Catalogue large = collection(75000);
    static const Catalogue small = collection(3000);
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
