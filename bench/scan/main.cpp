// The collection scan against a baseline walker that lists the same folders and reads the
// same first 8192 bytes of every file, and does nothing else. Both run over two trees made
// once per run in a temporary folder and removed at the end: 20,000 karaoke files in 500
// folders and 200,000 files in 5,000 folders (about 1.5 GB), 40 files to a folder. A third
// walker does the baseline's work plus the one status call per file that the size and date
// columns need, which shows how much of the scan's cost is past reading. The scan runs both
// as it does by default, with the opens and reads of a folder's files in batches, and with
// one call for each, as where the system grants no queue for batches.
#include "core/scan/collection_scan.h"

#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fixtures;

namespace {

struct TreeShape {
    int files;
    int topFolders;
    int subFolders; // below each top folder
    int repetitions;

    int folders() const { return topFolders * (subFolders + 1); }
};

// One walk of each kind per repetition; the smaller tree runs more of them.
constexpr TreeShape kShapes[] = {
    {20000, 20, 24, 31},   // 20 + 20 * 24 = 500 folders
    {200000, 40, 124, 11}, // 40 + 40 * 124 = 5,000 folders
};

const TreeShape &shapeOf(int files)
{
    for (const TreeShape &shape : kShapes) {
        if (shape.files == files)
            return shape;
    }
    std::abort();
}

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

qint64 baselineWalk(const QByteArray &root);

// The trees by their number of files, all made before the first benchmark runs.
std::map<int, std::unique_ptr<FixtureTree>> &trees()
{
    static std::map<int, std::unique_ptr<FixtureTree>> made;
    return made;
}

QString benchTree(const TreeShape &shape)
{
    std::unique_ptr<FixtureTree> &tree = trees()[shape.files];
    if (!tree) {
        tree = std::make_unique<FixtureTree>();
        const QList<QByteArray> files = sampleFiles();
        QStringList folders;
        for (int t = 0; t < shape.topFolders; ++t) {
            const QString top = QStringLiteral("artist%1").arg(t);
            folders << top;
            for (int s = 0; s < shape.subFolders; ++s)
                folders << QStringLiteral("%1/album%2").arg(top).arg(s);
        }
        for (const QString &folder : folders)
            tree->addFolder(folder);
        for (int i = 0; i < shape.files; ++i) {
            const QString folder = folders[i % folders.size()];
            const QString name = QStringLiteral("%1/track %2.kar").arg(folder).arg(i);
            if (!tree->addFile(name, files[i % files.size()]))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        }
        baselineWalk(tree->path().toLocal8Bit()); // warm the cache
    }
    return tree->path();
}

// Lists every folder breadth-first and reads the first block of every file; with withStatus,
// also asks for each file's status (size and times) on its open handle.
qint64 walk(const QByteArray &root, bool withStatus)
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
            if (withStatus) {
                struct stat st;
                if (fstat(fd, &st) == 0)
                    bytes += st.st_size & 1;
            }
            const ssize_t got = read(fd, block, sizeof block);
            bytes += got > 0 ? got : 0;
            close(fd);
        }
        closedir(dir);
    }
    return bytes;
}

qint64 baselineWalk(const QByteArray &root)
{
    return walk(root, false);
}

void BM_BaselineWalk(benchmark::State &state)
{
    const TreeShape &shape = shapeOf(int(state.range(0)));
    const QByteArray root = benchTree(shape).toLocal8Bit();
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineWalk(root));
    state.SetItemsProcessed(state.iterations() * shape.files);
}

void BM_WalkReadStatus(benchmark::State &state)
{
    const TreeShape &shape = shapeOf(int(state.range(0)));
    const QByteArray root = benchTree(shape).toLocal8Bit();
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(root, true));
    state.SetItemsProcessed(state.iterations() * shape.files);
}

void collectionScan(benchmark::State &state, const ScanOptions &options)
{
    const TreeShape &shape = shapeOf(int(state.range(0)));
    const QString root = benchTree(shape);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalogue = std::make_unique<Catalogue>();
        state.ResumeTiming();
        const ScanResult result = scanCollection(*catalogue, root, options);
        rows = result.filesAdded;
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
    if (rows != shape.files)
        state.SkipWithError("the scan did not catalogue every file");
    state.SetItemsProcessed(state.iterations() * shape.files);
}

void BM_CollectionScan(benchmark::State &state)
{
    collectionScan(state, ScanOptions{});
}

// The scan with one call for each open and each read, as where the system grants no queue.
void BM_CollectionScanUnbatched(benchmark::State &state)
{
    ScanOptions options;
    options.batchedReads = false;
    collectionScan(state, options);
}

// Many short repetitions of each, run in random order, so that a change of load on the
// machine falls on all alike; the ratios are taken between the medians.
void registerBenchmarks()
{
    using Function = void (*)(benchmark::State &);
    const std::pair<const char *, Function> benchmarks[] = {
        {"BM_BaselineWalk", BM_BaselineWalk},
        {"BM_WalkReadStatus", BM_WalkReadStatus},
        {"BM_CollectionScan", BM_CollectionScan},
        {"BM_CollectionScanUnbatched", BM_CollectionScanUnbatched},
    };
    for (const TreeShape &shape : kShapes) {
        for (const auto &[name, function] : benchmarks) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(shape.files)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(shape.repetitions)
                ->UseRealTime();
        }
    }
}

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
    registerBenchmarks();
    for (const TreeShape &shape : kShapes)
        benchTree(shape);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    trees().clear(); // the trees go before the figures are printed
    auto timeOf = [&](const std::string &prefix) {
        for (const auto &[name, secs] : reporter.seconds) {
            if (name.rfind(prefix, 0) == 0)
                return secs;
        }
        return 0.0;
    };
    std::printf("\n");
    for (const TreeShape &shape : kShapes) {
        auto medianOf = [&](const char *name) {
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "%s/%d/", name, shape.files);
            return timeOf(prefix);
        };
        const double base = medianOf("BM_BaselineWalk");
        const double status = medianOf("BM_WalkReadStatus");
        const double scan = medianOf("BM_CollectionScan");
        const double unbatched = medianOf("BM_CollectionScanUnbatched");
        if (base <= 0 || scan <= 0)
            continue;
        std::printf("%d files in %d folders (medians of %d runs): baseline %.3f s, scan %.3f s, "
                    "ratio scan/baseline %.3f (target <= 1.1)",
                    shape.files, shape.folders(), shape.repetitions, base, scan, scan / base);
        if (status > 0)
            std::printf("; baseline with a status call per file %.3f s (ratio %.3f)", status,
                        status / base);
        if (unbatched > 0)
            std::printf("; scan with one call for each open and read %.3f s (ratio %.3f)",
                        unbatched, unbatched / base);
        std::printf("\n");
    }
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    benchmark::Shutdown();
    return 0;
}
