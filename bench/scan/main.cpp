// The collection scan against a baseline walker that lists the same folders and reads the
// same first 8192 bytes of every file, and does nothing else. Both run over one tree of
// 20,000 karaoke files in 500 folders, made once in a temporary folder.
#include "core/scan/collection_scan.h"

#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fixtures;

namespace {

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 24; // 20 + 20 * 24 = 500 folders
constexpr int kFiles = 20000;

// Karaoke files of the usual layouts; most are longer than one block.
QList<QByteArray> sampleFiles()
{
    const QByteArray padding(6000, '\0');
    QList<QByteArray> files;
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = QByteArray::number(i);
        files << KarBuilder()
                     .track(TrackBuilder()
                                .trackName("Song number " + n)
                                .text("Group " + n)
                                .text("Made by someone")
                                .text("Comment " + n))
                     .track(melody(900 + 50 * i))
                     .bytes();
    }
    files << plainKar(win1251("Песня о дороге"), win1251("Хор Ладога"), "Maker", "Comments");
    files << plainKar("Song", "Group", "Made", "Created with KarMaker: kmaker@kar.example.net");
    SoftKaraoke soft;
    soft.titles = {"Starlight Avenue", "Nora Vale", "Songrove demo"};
    soft.infos = {"Info one", "Info two"};
    files << softKaraokeKar(soft) + padding;
    files << plainKar("Short") + padding;
    return files;
}

QString benchTree()
{
    static std::unique_ptr<FixtureTree> tree;
    if (!tree) {
        tree = std::make_unique<FixtureTree>();
        const QList<QByteArray> files = sampleFiles();
        QStringList folders;
        for (int t = 0; t < kTopFolders; ++t) {
            const QString top = QStringLiteral("artist%1").arg(t);
            folders << top;
            for (int s = 0; s < kSubFolders; ++s)
                folders << QStringLiteral("%1/album%2").arg(top).arg(s);
        }
        for (int i = 0; i < kFiles; ++i) {
            const QString folder = folders[i % folders.size()];
            const QString name = QStringLiteral("%1/track %2.kar").arg(folder).arg(i);
            if (!tree->addFile(name, files[i % files.size()]))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        }
    }
    return tree->path();
}

// Lists every folder breadth-first and reads the first block of every file.
qint64 baselineWalk(const QByteArray &root)
{
    std::deque<QByteArray> queue{root};
    char block[kBlockSize];
    qint64 bytes = 0;
    while (!queue.empty()) {
        const QByteArray folder = std::move(queue.front());
        queue.pop_front();
        DIR *dir = opendir(folder.constData());
        if (!dir)
            continue;
        while (const dirent *entry = readdir(dir)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (entry->d_type == DT_DIR) {
                queue.push_back(folder + '/' + name);
                continue;
            }
            const int fd = openat(dirfd(dir), name, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const ssize_t got = read(fd, block, sizeof block);
            bytes += got > 0 ? got : 0;
            close(fd);
        }
        closedir(dir);
    }
    return bytes;
}

void BM_BaselineWalk(benchmark::State &state)
{
    const QByteArray root = benchTree().toLocal8Bit();
    baselineWalk(root); // warm the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineWalk(root));
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_CollectionScan(benchmark::State &state)
{
    const QString root = benchTree();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalogue = std::make_unique<Catalogue>();
        state.ResumeTiming();
        const ScanResult result = scanCollection(*catalogue, root);
        rows = result.filesAdded;
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
    if (rows != kFiles)
        state.SkipWithError("the scan did not catalogue every file");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Many short repetitions of each, run in random order, so that a change of load on the
// machine falls on both alike; the ratio is taken between the medians.
constexpr int kRepetitions = 15;
BENCHMARK(BM_BaselineWalk)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.25)
    ->Repetitions(kRepetitions)
    ->UseRealTime();
BENCHMARK(BM_CollectionScan)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.25)
    ->Repetitions(kRepetitions)
    ->UseRealTime();

// Prints the usual table and remembers each benchmark's median time per iteration.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate
                && run.aggregate_name == "median")
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0; // from ms
        }
    }
    std::map<std::string, double> seconds; // median per iteration
};

} // namespace

int main(int argc, char **argv)
{
    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    if (!given)
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto timeOf = [&](const std::string &prefix) {
        for (const auto &[name, secs] : reporter.seconds) {
            if (name.rfind(prefix, 0) == 0)
                return secs;
        }
        return 0.0;
    };
    const double base = timeOf("BM_BaselineWalk");
    const double scan = timeOf("BM_CollectionScan");
    if (base > 0 && scan > 0) {
        std::printf("\n%d files in %d folders (medians of %d runs): baseline %.3f s, scan %.3f s, "
                    "ratio scan/baseline %.3f (target <= 1.3, aim 1.1; scan target < 1 s)\n",
                    kFiles, kTopFolders * (kSubFolders + 1), kRepetitions, base, scan, scan / base);
    }
    benchmark::Shutdown();
    return 0;
}
