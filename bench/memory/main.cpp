// The peak memory of the real programs, each against a baseline process in the same run:
//   - `songrove-cli sort LIST N38 --out OUT` on a generated list of 75,000 and of 1,000,000
//     rows, and on a list of nothing but line feeds (a million empty rows);
//   - the window holding a generated list (`songrove LIST.sgl`, offscreen), against the
//     window started without a list.
// The baseline of the command-line cases is a process that reads the same file whole (this
// program started again with --read-whole FILE). Each measured program is started by a small
// process of its own (see spawnMeasured). Measured and baseline runs take turns; the
// counters are medians in MB (peak resident memory as the system counts it for a child
// process, ru_maxrss) and the memory per byte of the file.
//
// Other builds of the programs can be measured in the same run beside these, for a
// before-and-after figure: SONGROVE_OTHER_CLI and SONGROVE_OTHER_GUI name them; their
// figures come out as the counters other_MB and other_per_byte.
//
// `bench_memory --write-list ROWS FILE` writes the generated list of ROWS rows that the cases
// use, for measuring a program by hand.
#include "core/listfile/list_commands.h"
#include "fixtures/collection.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace songrove;

namespace {

constexpr const char *kReadWhole = "--read-whole";
constexpr const char *kSpawn = "--spawn";
constexpr int kLarge = 1000000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A generated list of `rows` rows, written once.
QString collectionList(int rows)
{
    const QString path = folder().filePath(QStringLiteral("collection-%1.sgl").arg(rows));
    if (!QFile::exists(path)) {
        Catalogue c = fixtures::randomCollection(rows);
        listfile::writeListFile(c, path);
    }
    return path;
}

// A list whose rows are all empty: the identification line, a huge row count, ten columns,
// then nothing but line feeds, eleven for each of `rows` rows.
QString lineFeedList(int rows)
{
    const QString path = folder().filePath(QStringLiteral("line-feeds-%1.sgl").arg(rows));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("Songrove file..\n2147483647\n10\n");
            file.write(QByteArray(qsizetype(rows) * 11, '\n'));
        }
    }
    return path;
}

double fileMegabytes(const QString &path)
{
    return double(QFile(path).size()) / (1024.0 * 1024.0);
}

struct Run {
    bool ok = false;
    double peakMegabytes = 0;
};

// Seconds of processor time the process has used, from /proc; nothing once it is gone.
std::optional<double> cpuSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Runs the program with its arguments to its end and gives its peak memory. With
// `untilIdle`, a program that does not end by itself (the window) is ended once it has
// used no processor time for a second. This is what the spawner process does (this
// program started again with --spawn): a process started from a large one counts the
// large one's memory in its peak, so the measured program is started from a small one.
int spawnMeasured(bool untilIdle, char **argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execv(argv[0], argv);
        _exit(127);
    }
    if (untilIdle) {
        using namespace std::chrono_literals;
        double last = -1;
        int idleTurns = 0;
        for (;;) {
            std::this_thread::sleep_for(250ms);
            const std::optional<double> used = cpuSeconds(pid);
            if (!used)
                break;
            idleTurns = *used == last && *used > 0 ? idleTurns + 1 : 0;
            last = *used;
            if (idleTurns == 4) {
                kill(pid, SIGTERM);
                break;
            }
        }
    }
    int status = 0;
    struct rusage usage {
    };
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool stopped = untilIdle && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    std::printf("%ld %d\n", usage.ru_maxrss, ended || stopped ? 1 : 0);
    return 0;
}

Run runMeasured(const QString &program, const QStringList &arguments, bool untilIdle = false)
{
    QProcess spawner;
    spawner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList words{QLatin1String(kSpawn), untilIdle ? QStringLiteral("1") : QStringLiteral("0"),
                      program};
    spawner.start(QCoreApplication::applicationFilePath(), words + arguments);
    if (!spawner.waitForFinished(-1) || spawner.exitCode() != 0)
        return {};
    const QStringList fields =
        QString::fromLatin1(spawner.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (fields.size() != 2)
        return {};
    return {fields[1] == QLatin1String("1"), fields[0].toDouble() / 1024.0};
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QString otherProgram(const char *variable)
{
    return qEnvironmentVariable(variable);
}

// Each iteration runs the baseline, the program and (when given) the other build of it,
// in turns; the counters are the medians.
template <typename Measured, typename Baseline>
void measureInTurns(benchmark::State &state, const QString &file, const QString &other,
                    Measured measured, Baseline baseline)
{
    std::vector<double> peaks;
    std::vector<double> bases;
    std::vector<double> others;
    for (auto _ : state) {
        const Run base = baseline();
        const Run run = measured(QString());
        if (!base.ok || !run.ok) {
            state.SkipWithError("a measured process failed");
            return;
        }
        bases.push_back(base.peakMegabytes);
        peaks.push_back(run.peakMegabytes);
        if (!other.isEmpty()) {
            const Run again = measured(other);
            if (!again.ok) {
                state.SkipWithError("the other build failed");
                return;
            }
            others.push_back(again.peakMegabytes);
        }
    }
    const double fileMb = fileMegabytes(file);
    state.counters["file_MB"] = fileMb;
    state.counters["peak_MB"] = median(peaks);
    state.counters["baseline_MB"] = median(bases);
    state.counters["per_byte"] = median(peaks) / fileMb;
    if (!others.empty()) {
        state.counters["other_MB"] = median(others);
        state.counters["other_per_byte"] = median(others) / fileMb;
    }
}

Run readWhole(const QString &file)
{
    return runMeasured(QCoreApplication::applicationFilePath(), {QLatin1String(kReadWhole), file});
}

void cliSort(benchmark::State &state, const QString &list)
{
    const QString out = folder().filePath(QStringLiteral("sorted.sgl"));
    measureInTurns(
        state, list, otherProgram("SONGROVE_OTHER_CLI"),
        [&](const QString &other) {
            const QString program = other.isEmpty() ? QStringLiteral(SONGROVE_CLI_PATH) : other;
            return runMeasured(program,
                               {QStringLiteral("sort"), list, QStringLiteral("N38"),
                                QStringLiteral("--out"), out});
        },
        [&] { return readWhole(list); });
}

void BM_CliSortPeakMemory(benchmark::State &state)
{
    cliSort(state, collectionList(int(state.range(0))));
}
BENCHMARK(BM_CliSortPeakMemory)->Arg(75000)->Arg(kLarge)->Iterations(3)->UseRealTime();

void BM_CliSortLineFeedsPeakMemory(benchmark::State &state)
{
    cliSort(state, lineFeedList(int(state.range(0))));
}
BENCHMARK(BM_CliSortLineFeedsPeakMemory)->Arg(kLarge)->Iterations(3)->UseRealTime();

// The window with the list open and shown, against the window started without a list (the
// start assistant); each ended once it is idle.
void BM_WindowHoldingListPeakMemory(benchmark::State &state)
{
    const QString list = collectionList(int(state.range(0)));
    const auto window = [](const QString &program, const QStringList &arguments) {
        return runMeasured(program, arguments, true);
    };
    measureInTurns(
        state, list, otherProgram("SONGROVE_OTHER_GUI"),
        [&](const QString &other) {
            return window(other.isEmpty() ? QStringLiteral(SONGROVE_GUI_PATH) : other, {list});
        },
        [&] { return window(QStringLiteral(SONGROVE_GUI_PATH), {}); });
}
BENCHMARK(BM_WindowHoldingListPeakMemory)->Arg(kLarge)->Iterations(3)->UseRealTime();

// The baseline process: the file read whole into memory, then the end.
int readWholeFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    return bytes.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kReadWhole) == 0)
        return readWholeFile(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], kSpawn) == 0)
        return spawnMeasured(std::strcmp(argv[2], "1") == 0, argv + 3);
    if (argc == 4 && std::strcmp(argv[1], "--write-list") == 0) {
        Catalogue c = fixtures::randomCollection(std::atoi(argv[2]));
        return listfile::writeListFile(c, QString::fromLocal8Bit(argv[3])).ok() ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    // The programs run offscreen, with settings of their own, never the user's.
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
