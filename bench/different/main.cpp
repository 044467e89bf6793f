// Scoring of the different-files filter: the indexed scoring against the direct pairwise
// loop on 3,000 rows, the indexed scoring on 75,000 rows, and the whole run (working texts,
// scores, copy bound) on 75,000 and 1,000,000 rows of the same generated collection, each
// against building the working texts alone on the same table.
//
// The 75,000- and 1,000,000-row runs each start this program again as a child process
// (`bench_different --child=texts|run ROWS`, which prints its own seconds and peak memory),
// so that the peak memory reported for a case is that case's alone: the generated table,
// its working texts and the scoring, and nothing an earlier case left behind.
//
//   build-rel/bench/different/bench_different

#include "core/search/different_scores.h"
#include "core/search/reference_scores.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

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

// The largest resident size of this process so far, in megabytes (VmHWM).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    return 0;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One measured run in a process of its own: the working texts alone, or the whole run as
// the dialog makes it. Prints "seconds peak_MB table_MB largest_score", table_MB being the
// peak with the generated table alone.
int childRun(const std::string &what, int n)
{
    const Catalogue table = collection(n);
    const double tableMegabytes = peakMegabytes();
    QRandomGenerator draws(1);
    const auto start = Clock::now();
    qint64 largest = 0;
    if (what == "texts") {
        benchmark::DoNotOptimize(makeWorkingTexts(table, DifferentOptions(), drawFrom(draws)));
    } else if (what == "run") {
        largest = runDifferent(table, DifferentOptions(), drawFrom(draws)).largest;
    } else {
        return 2;
    }
    const double seconds = secondsSince(start);
    std::printf("%.6f %.1f %.1f %lld\n", seconds, peakMegabytes(), tableMegabytes,
                static_cast<long long>(largest));
    return 0;
}

// Seconds of the last child run of each kind and size, for the ratios.
std::map<std::pair<std::string, int>, double> g_childSeconds;

// Runs childRun in a new process and reports its time as the iteration's time.
void measuredInChild(benchmark::State &state, const char *what)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child=%1").arg(QLatin1String(what)), QString::number(n)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child run failed");
            return;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 4) {
            state.SkipWithError("the child run printed no figures");
            return;
        }
        const double seconds = out[0].toDouble();
        g_childSeconds[{what, n}] = seconds;
        state.SetIterationTime(seconds);
        state.counters["peak_rss_MB"] = out[1].toDouble();
        state.counters["table_rss_MB"] = out[2].toDouble();
        if (std::strcmp(what, "run") != 0)
            continue;
        state.counters["largest_score"] = out[3].toDouble();
        // Against the working texts of the same table, and against the 75,000-row run
        // scaled linearly to this size.
        if (const double texts = g_childSeconds[{"texts", n}]; texts > 0)
            state.counters["times_texts"] = seconds / texts;
        if (const double small = g_childSeconds[{"run", 75'000}]; small > 0 && n != 75'000)
            state.counters["times_75000_scaled"] = seconds / (small * n / 75'000.0);
    }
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

// Baseline: the working texts of the table alone (copies, random cells, folding, quotes).
void BM_WorkingTexts(benchmark::State &state)
{
    measuredInChild(state, "texts");
}

// The whole run as the dialog makes it: working texts, scores, copy bound.
void BM_Run(benchmark::State &state)
{
    measuredInChild(state, "run");
}

} // namespace

BENCHMARK(BM_Direct3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Indexed3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoresOnly75000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkingTexts)
    ->Arg(75'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run)->Arg(75'000)->Arg(1'000'000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the program's own path, for the child runs
    if (argc == 3 && std::strncmp(argv[1], "--child=", 8) == 0)
        return childRun(argv[1] + 8, std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
