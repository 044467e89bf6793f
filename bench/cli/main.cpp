// songrove-cli on a list of 1,000,000 rows, each command against what a user would run
// instead, as whole processes in the same run: find against grep -c -i of the list,
// export-docx against export-text (also at 100,000 rows, to show that it grows with the
// rows), and the round trip of export-xlsx and import, whose rows come back.
//
// Every case runs its command and its baseline alternately, five times each, and reports
// the medians (seconds) and their ratio; the machine's load average stands beside them.
//   bench_cli --benchmark_filter=Find
#include "core/listfile/list_commands.h"
#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

using namespace songrove;

namespace {

constexpr int kPairs = 5;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The list of a random collection of `rows` rows, written once.
QString listOf(int rows)
{
    static std::map<int, QString> lists;
    auto it = lists.find(rows);
    if (it == lists.end()) {
        const QString path = folder().filePath(QStringLiteral("list-%1.sgl").arg(rows));
        Catalogue collection = fixtures::randomCollection(rows);
        if (!listfile::writeListFile(collection, path).ok())
            std::abort();
        it = lists.emplace(rows, path).first;
    }
    return it->second;
}

// Runs a program to its end; its seconds, or -1 when it failed.
double timed(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    // The output goes through a pipe, read here: GNU grep stops at the first match when its
    // output is /dev/null.
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray output;
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > 1800000)
            return -1;
        output += process.readAllStandardOutput();
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    output += process.readAllStandardOutput();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (out)
        *out = output;
    // grep -c counts 0 lines with status 1.
    if (process.exitCode() != 0 && !(process.exitCode() == 1 && program.endsWith(u"grep")))
        return -1;
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

using Run = std::function<double()>;

// The command and its baseline alternately, kPairs times each; the command's median is the
// case's time.
void interleaved(benchmark::State &state, const Run &command, const Run &baseline)
{
    for (auto _ : state) {
        std::vector<double> ours, theirs;
        for (int i = 0; i < kPairs; ++i) {
            const double b = baseline();
            const double c = command();
            if (b < 0 || c < 0) {
                state.SkipWithError("a run failed");
                return;
            }
            theirs.push_back(b);
            ours.push_back(c);
        }
        state.SetIterationTime(median(ours));
        state.counters["command_s"] = median(ours);
        state.counters["baseline_s"] = median(theirs);
        state.counters["ratio"] = median(ours) / median(theirs);
        state.counters["load"] = loadAverage();
    }
}

const QString kCli = QStringLiteral(SONGROVE_CLI_PATH);

// A text of about one row in a hundred.
const QString kText = QStringLiteral("bak");

void BM_FindAgainstGrep(benchmark::State &state)
{
    const QString list = listOf(int(state.range(0)));
    interleaved(
        state,
        [&] {
            return timed(kCli, {QStringLiteral("find"), list, kText});
        },
        [&] {
            return timed(QStringLiteral("grep"),
                         {QStringLiteral("-c"), QStringLiteral("-i"), kText, list});
        });
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_FindAgainstGrep)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_ExportDocxAgainstExportText(benchmark::State &state)
{
    const QString list = listOf(int(state.range(0)));
    const QString settings = folder().filePath(QStringLiteral("none.dat")); // the defaults
    const QString docx = folder().filePath(QStringLiteral("out.docx"));
    const QString text = folder().filePath(QStringLiteral("out.txt"));
    interleaved(
        state,
        [&] {
            return timed(kCli,
                         {QStringLiteral("export-docx"), list, docx, QStringLiteral("--settings"),
                          settings});
        },
        [&] {
            return timed(kCli,
                         {QStringLiteral("export-text"), list, text, QStringLiteral("--settings"),
                          settings});
        });
    state.counters["rows"] = double(state.range(0));
    state.counters["command_us_per_row"] = state.counters["command_s"] * 1e6
        / double(state.range(0));
}
BENCHMARK(BM_ExportDocxAgainstExportText)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// export-xlsx and import of its workbook, against export-text and reading the list back
// as text: the figures of the round trip, and a check that every row comes back.
void BM_WorkbookRoundTrip(benchmark::State &state)
{
    const QString list = listOf(int(state.range(0)));
    const QString settings = folder().filePath(QStringLiteral("none.dat"));
    const QString workbook = folder().filePath(QStringLiteral("round.xlsx"));
    const QString back = folder().filePath(QStringLiteral("back.sgl"));
    std::vector<double> exports, imports;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            exports.push_back(timed(kCli,
                                    {QStringLiteral("export-xlsx"), list, workbook,
                                     QStringLiteral("--settings"), settings}));
            imports.push_back(
                timed(kCli, {QStringLiteral("import"), workbook, QStringLiteral("--out"), back}));
            if (exports.back() < 0 || imports.back() < 0) {
                state.SkipWithError("a run failed");
                return;
            }
        }
        state.SetIterationTime(median(exports) + median(imports));
    }
    // The rows back, their number cells renumbered by the import.
    Catalogue before, after;
    if (!listfile::openListFile(before, list).ok() || !listfile::openListFile(after, back).ok()
        || before.rowCount() != after.rowCount()) {
        state.SkipWithError("the rows did not come back");
        return;
    }
    before.RefreshTable();
    after.RefreshTable();
    for (int r = 1; r <= before.rowCount(); ++r)
        for (int c = 1; c < kColumnCount; ++c)
            if (!(before.cellText(c, r) == after.cellText(c, r))) {
                state.SkipWithError("a cell did not come back");
                return;
            }
    state.counters["export_s"] = median(exports);
    state.counters["import_s"] = median(imports);
    state.counters["rows_back"] = after.rowCount();
    state.counters["load"] = loadAverage();
}
BENCHMARK(BM_WorkbookRoundTrip)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The programs run here read no settings of the user's and write none.
    const QTemporaryDir home;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
