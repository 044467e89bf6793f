// The collection scan against a baseline walker that lists the same folders and reads the
// same first 8192 bytes of every file, and does nothing else. Both run over two trees made
// once per run in a temporary folder and removed at the end: 20,000 karaoke files in 500
// folders and 200,000 files in 5,000 folders (about 1.5 GB), 40 files to a folder. A third
// walker does the baseline's work plus the one status call per file that the size and date
// columns need, which shows how much of the scan's cost is past reading. The scan runs both
// as it does by default, with the opens and reads of a folder's files in batches, and with
// one call for each, as where the system grants no queue for batches.
//
// A third tree holds a collection of every format: 200,000 files in 5,000 folders, karaoke
// files, MP3+G pairs with and without tags, zipped pairs, UltraStar songs, videos and files
// of no song. The scan with every format on is measured against the bare walk over it.
#include "core/scan/collection_scan.h"

#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <regex>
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

constexpr TreeShape kMixedShape = {200000, 40, 124, 11};

// The files of one folder of the mixed tree, 40 of them: 10 karaoke files, 2 MIDI files (one
// with lyrics), 8 MP3+G pairs (half tagged, half named "SF101-05 - Singer - Song"), 4 zipped
// pairs, 4 UltraStar songs, 2 videos, 2 lone .mp3 files and 2 files of no song.
QList<std::pair<QString, QByteArray>> mixedFolder(int folder)
{
    static const QList<QByteArray> kars = sampleFiles();
    static const QByteArray untagged = mpegFrames(16);
    static const QByteArray tagged = taggedMp3({"Waterloo", "Abba", "Gold", "SF101-05"}, Id3::Both,
                                               16);
    static const QByteArray cdg = cdgPackets(300);
    static const QByteArray zipStored = zipArchive({{"Song.mp3", tagged}, {"Song.cdg", cdg}}, true);
    static const QByteArray zipDeflated = zipArchive({{"Song.mp3", tagged}, {"Song.cdg", cdg}});
    const QByteArray &zip = folder % 2 ? zipDeflated : zipStored;
    static const QByteArray ultraStar = ultraStarSong(
        {"#TITLE:Миллион роз", "#ARTIST:Алла Пугачёва", "#EDITION:SingStar", "#BPM:300"});
    static const QByteArray mp4 = taggedMp4({"Volare", "Gipsy Kings", "", ""});
    static const QByteArray instrumental =
        KarBuilder().track(TrackBuilder().trackName("Instrumental")).track(melody(400)).bytes();
    QList<std::pair<QString, QByteArray>> files;
    const QString n = QString::number(folder);
    for (int i = 0; i < 10; ++i)
        files.append({QStringLiteral("track %1-%2.kar").arg(n).arg(i), kars[i % kars.size()]});
    files.append({QStringLiteral("sung %1.mid").arg(n), kars[0]});
    files.append({QStringLiteral("instrumental %1.mid").arg(n), instrumental});
    for (int i = 0; i < 8; ++i) {
        const QString base = i % 2 ? QStringLiteral("SF%1-%2 - Singer %2 - Song %1").arg(n).arg(i)
                                   : QStringLiteral("tagged %1-%2").arg(n).arg(i);
        files.append({base + QStringLiteral(".mp3"), i % 2 ? untagged : tagged});
        files.append({base + (i % 4 == 1 ? QStringLiteral(".CDG") : QStringLiteral(".cdg")), cdg});
    }
    for (int i = 0; i < 4; ++i)
        files.append({QStringLiteral("Queen - Song %1-%2.zip").arg(n).arg(i), zip});
    for (int i = 0; i < 4; ++i)
        files.append({QStringLiteral("song %1-%2.txt").arg(n).arg(i), ultraStar});
    files.append({QStringLiteral("clip %1.mp4").arg(n), mp4});
    files.append({QStringLiteral("Gipsy Kings - Volare %1.mkv").arg(n), QByteArray(9000, 'v')});
    for (int i = 0; i < 2; ++i)
        files.append({QStringLiteral("lone %1-%2.mp3").arg(n).arg(i), untagged});
    files.append({QStringLiteral("cover %1.jpg").arg(n), QByteArray(6000, 'j')});
    files.append({QStringLiteral("notes %1.txt").arg(n), QByteArray("no header here\n")});
    return files;
}

// Songs a scan with every format on finds in one folder of the mixed tree.
constexpr int kMixedSongsPerFolder = 10 + 1 + 8 + 4 + 4 + 2;

std::unique_ptr<FixtureTree> &mixedTree()
{
    static std::unique_ptr<FixtureTree> made;
    return made;
}

QString benchMixedTree()
{
    std::unique_ptr<FixtureTree> &tree = mixedTree();
    if (!tree) {
        tree = std::make_unique<FixtureTree>();
        int folder = 0;
        for (int t = 0; t < kMixedShape.topFolders; ++t) {
            for (int s = -1; s < kMixedShape.subFolders; ++s, ++folder) {
                const QString path = s < 0 ? QStringLiteral("singer%1").arg(t)
                                           : QStringLiteral("singer%1/disc%2").arg(t).arg(s);
                tree->addFolder(path);
                for (const auto &[name, bytes] : mixedFolder(folder)) {
                    if (!tree->addFile(path + QLatin1Char('/') + name, bytes))
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                }
            }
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

void BM_MixedBaselineWalk(benchmark::State &state)
{
    const QByteArray root = benchMixedTree().toLocal8Bit();
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineWalk(root));
    state.SetItemsProcessed(state.iterations() * kMixedShape.files);
}

// The mixed tree scanned with every format on (and by default, which reads only the
// karaoke files, for comparison).
void mixedScan(benchmark::State &state, bool allFormats)
{
    const QString root = benchMixedTree();
    ScanOptions options;
    if (allFormats)
        options.formats.enabled.fill(true);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalogue = std::make_unique<Catalogue>();
        state.ResumeTiming();
        rows = scanCollection(*catalogue, root, options).filesAdded;
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
    if (allFormats && rows != kMixedSongsPerFolder * kMixedShape.folders())
        state.SkipWithError("the scan did not catalogue every song");
    state.SetItemsProcessed(state.iterations() * kMixedShape.files);
}

void BM_MixedScanAllFormats(benchmark::State &state)
{
    mixedScan(state, true);
}

void BM_MixedScanDefault(benchmark::State &state)
{
    mixedScan(state, false);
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
    const std::pair<const char *, Function> mixed[] = {
        {"BM_MixedBaselineWalk", BM_MixedBaselineWalk},
        {"BM_MixedScanAllFormats", BM_MixedScanAllFormats},
        {"BM_MixedScanDefault", BM_MixedScanDefault},
    };
    for (const auto &[name, function] : mixed) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(kMixedShape.files)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(kMixedShape.repetitions)
            ->UseRealTime();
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
    // The trees of the benchmarks that run are made before the first of them.
    std::string filter = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0)
            filter = argv[i] + 19;
    }
    const std::regex selected(filter);
    for (const TreeShape &shape : kShapes) {
        const std::string files = std::to_string(shape.files);
        if (std::regex_search("BM_CollectionScan/" + files, selected)
            || std::regex_search("BM_BaselineWalk/" + files, selected))
            benchTree(shape);
    }
    if (std::regex_search(std::string("BM_MixedScanAllFormats"), selected))
        benchMixedTree();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    trees().clear(); // the trees go before the figures are printed
    mixedTree().reset();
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
    {
        char prefix[64];
        auto medianOf = [&](const char *name) {
            std::snprintf(prefix, sizeof prefix, "%s/%d/", name, kMixedShape.files);
            return timeOf(prefix);
        };
        const double base = medianOf("BM_MixedBaselineWalk");
        const double all = medianOf("BM_MixedScanAllFormats");
        const double plain = medianOf("BM_MixedScanDefault");
        if (base > 0 && all > 0) {
            std::printf("%d files of every format in %d folders (medians of %d runs): baseline "
                        "%.3f s, scan with every format on %.3f s, ratio %.3f (target <= 1.5); "
                        "default scan %.3f s (ratio %.3f)\n",
                        kMixedShape.files, kMixedShape.folders(), kMixedShape.repetitions, base,
                        all, all / base, plain, plain / base);
        }
    }
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    benchmark::Shutdown();
    return 0;
}
