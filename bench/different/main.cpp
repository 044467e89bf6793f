// Scoring of the different-files filter: the indexed scoring against the direct pairwise
// loop on 3,000 rows, and the indexed scoring alone on 75,000 rows with the peak memory of
// the process.

#include "core/search/different_scores.h"
#include "core/search/reference_scores.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

#include <sys/resource.h>

#include <chrono>

using namespace songrove;

namespace {

// A catalogue that looks like a collection: singers and words repeat, some songs exist in
// several versions, comments are mostly empty, sizes are file sizes.
Catalogue collection(int n)
{
    QRandomGenerator random(4242);
    const QString latin = QStringLiteral("bcdfghklmnprstvz");
    const QString vowels = QStringLiteral("aeiouy");
    const QString cyrillic = QStringLiteral("бвгдзклмнпрстфхч");
    const QString cyrVowels = QStringLiteral("аеиоуыя");
    auto word = [&] {
        const bool russian = random.bounded(3) == 0;
        QString w;
        const int syllables = 1 + static_cast<int>(random.bounded(3));
        for (int s = 0; s < syllables; ++s) {
            const QString &c = russian ? cyrillic : latin;
            const QString &v = russian ? cyrVowels : vowels;
            w += c[random.bounded(static_cast<int>(c.size()))];
            w += v[random.bounded(static_cast<int>(v.size()))];
        }
        w[0] = w[0].toUpper();
        return w;
    };
    auto phrase = [&](const QStringList &vocabulary, int most) {
        QStringList words;
        const int count = 1 + static_cast<int>(random.bounded(most));
        for (int i = 0; i < count; ++i)
            words << vocabulary[random.bounded(static_cast<int>(vocabulary.size()))];
        return words.join(QLatin1Char(' '));
    };
    QStringList vocabulary;
    for (int i = 0; i < 6000; ++i)
        vocabulary << word();
    QStringList singers, makers;
    for (int i = 0; i < 4000; ++i)
        singers << phrase(vocabulary, 3);
    for (int i = 0; i < 60; ++i)
        makers << phrase(vocabulary, 2);

    Catalogue table;
    table.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        QString song, singer;
        if (r > 1 && random.bounded(8) == 0) { // another version of an earlier song
            const int other = 1 + static_cast<int>(random.bounded(r - 1));
            song = table.cell(Column::SongName, other);
            singer = table.cell(Column::Singer, other);
            if (random.bounded(2) == 0)
                song += QStringLiteral(" (remix)");
        } else {
            song = phrase(vocabulary, 4);
            singer = singers[random.bounded(static_cast<int>(singers.size()))];
        }
        table.setCell(Column::Name, r,
                      singer + QStringLiteral(" - ") + song + QStringLiteral(".kar"));
        table.setCell(Column::Location, r,
                      QStringLiteral("/home/user/karaoke/") + singer + QLatin1Char('/'));
        table.setCell(Column::SongName, r, song);
        table.setCell(Column::Singer, r, singer);
        table.setCell(Column::MadeBy, r,
                      random.bounded(3) == 0 ? QString() : makers[random.bounded(60)]);
        table.setCell(Column::Comments, r,
                      random.bounded(4) == 0 ? phrase(vocabulary, 5) : QString());
        table.setCell(Column::Size, r, QString::number(20'000 + random.bounded(900'000)));
        table.setCell(Column::Date, r, QStringLiteral("12.03.2004"));
        table.setCell(Column::Time, r, QStringLiteral("10:11:12"));
    }
    return table;
}

std::vector<WorkingRow> workingTexts(int n)
{
    QRandomGenerator draws(1);
    return makeWorkingTexts(collection(n), DifferentOptions(), drawFrom(draws));
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double g_directSeconds = 0; // one direct run on the 3,000 rows, for the ratio

void BM_Direct3000(benchmark::State &state)
{
    const auto rows = workingTexts(3000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(reference::directScores(rows));
        g_directSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

void BM_Indexed3000(benchmark::State &state)
{
    const auto rows = workingTexts(3000);
    if (differentScores(rows) != reference::directScores(rows)) {
        state.SkipWithError("the indexed scores differ from the direct loop");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(differentScores(rows));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (g_directSeconds > 0)
        state.counters["times_faster"] = g_directSeconds
            / (seconds / static_cast<double>(state.iterations()));
}

void BM_ScoresOnly75000(benchmark::State &state)
{
    const auto rows = workingTexts(75'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(differentScores(rows));
}

// The whole run as the dialog makes it: working texts, scores, copy bound.
void BM_Indexed75000(benchmark::State &state)
{
    const Catalogue table = collection(75'000);
    for (auto _ : state) {
        QRandomGenerator draws(1);
        benchmark::DoNotOptimize(runDifferent(table, DifferentOptions(), drawFrom(draws)));
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_Direct3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Indexed3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoresOnly75000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Indexed75000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
