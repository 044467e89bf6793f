// The three renamings and "Undo last renaming" of 100,000 files in one folder, journalled as
// in the program, each against a bare loop of no-replace renames of the same files from the
// same names to the same names (and the loop back). Each case runs the renaming and its
// bare loop alternately, five times each, and reports both medians and their ratio.
//   bench_fileops --benchmark_filter=100000
#include "song_folder.h"

#include "core/catalogue/catalogue.h"
#include "core/fileops/clever_rename.h"
#include "core/fileops/renaming.h"
#include "core/text/file_names.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace songrove;
using namespace songrove::fileops;

namespace {

constexpr int kFiles = 100000;
constexpr int kPairs = 5;

constexpr bench::SongNames kNames{6};

// The folder of kFiles empty songs under their old names, made once; each renaming brings
// them back (undo, or the bare loop back) before the next.
struct Songs : bench::SongFolder {
    Songs() : SongFolder(kFiles, kNames) {}
    Catalogue catalogue() const { return storedCatalogue(); }
    RenameRunSetup setup() const
    {
        RenameRunSetup s = SongFolder::setup();
        s.errorMessages = false;
        return s;
    }
};

Songs &songs()
{
    static Songs s;
    return s;
}

// The paths of the bare loop: each song from the name it has to the name a renaming gives.
using Paths = std::vector<std::pair<QByteArray, QByteArray>>;
Paths pathsTo(const std::function<QString(int)> &newName, bool back)
{
    const Songs &s = songs();
    Paths paths;
    paths.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        QByteArray from = filenames::toBytes(s.folder + kNames.oldName(i));
        QByteArray to = filenames::toBytes(s.folder + newName(i));
        paths.emplace_back(back ? to : from, back ? from : to);
    }
    return paths;
}

// What a plain program does: rename each file, never replacing one.
double bareLoop(const Paths &paths)
{
    QElapsedTimer clock;
    clock.start();
    int renamed = 0;
    for (const auto &[from, to] : paths)
        renamed += ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                               RENAME_NOREPLACE)
            == 0;
    const double seconds = clock.nsecsElapsed() / 1e9;
    return renamed == kFiles ? seconds : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// One renaming against its bare loop, and the undo against the bare loop back: the
// renaming prepares the catalogue (not timed) and runs; the undo brings the files back.
void renamingAgainstBareLoop(benchmark::State &state, const std::function<QString(int)> &newName,
                             const std::function<void(Catalogue &)> &prepare,
                             const std::function<int(Catalogue &)> &run)
{
    const Paths forth = pathsTo(newName, false);
    const Paths back = pathsTo(newName, true);
    for (auto _ : state) {
        std::vector<double> bare, bareBack, ours, undo;
        for (int i = 0; i < kPairs; ++i) {
            bare.push_back(bareLoop(forth));
            bareBack.push_back(bareLoop(back));
            Catalogue catalogue = songs().catalogue();
            prepare(catalogue);
            QElapsedTimer clock;
            clock.start();
            const int renamed = run(catalogue);
            ours.push_back(clock.nsecsElapsed() / 1e9);
            clock.restart();
            const UndoReport undone = undoLastRenaming(songs().journal);
            undo.push_back(clock.nsecsElapsed() / 1e9);
            if (renamed != kFiles || int(undone.restored.size()) != kFiles || bare.back() < 0
                || bareBack.back() < 0) {
                state.SkipWithError("not every file was renamed and given back");
                return;
            }
        }
        state.SetIterationTime(median(ours));
        state.counters["renaming_s"] = median(ours);
        state.counters["bare_s"] = median(bare);
        state.counters["ratio"] = median(ours) / median(bare);
        state.counters["undo_s"] = median(undo);
        state.counters["bare_back_s"] = median(bareBack);
        state.counters["undo_ratio"] = median(undo) / median(bareBack);
        state.counters["load"] = loadAverage();
    }
}

void BM_RenameFromNameColumn100000(benchmark::State &state)
{
    const auto name = [](int i) { return kNames.songName(i) + kKarExtension; };
    renamingAgainstBareLoop(
        state, name,
        [&](Catalogue &c) {
            for (int r = 1; r <= kFiles; ++r)
                c.setCell(Column::Name, r, name(r - 1));
        },
        [](Catalogue &c) { return renameFromNameColumn(c, songs().setup()).renamed; });
}

void BM_ComplexRename100000(benchmark::State &state)
{
    ComplexChoice choice;
    choice.checked[1] = true; // "3 nd column of your table"
    renamingAgainstBareLoop(
        state, [](int i) { return kNames.songName(i) + kKarExtension; }, [](Catalogue &) {},
        [&choice](Catalogue &c) { return complexRename(c, choice, songs().setup()).run.renamed; });
}

void BM_CleverRename100000(benchmark::State &state)
{
    CleverRenameOptions options;
    options.condition = CleverCondition::NotInName;
    renamingAgainstBareLoop(
        state, [](int i) { return QStringLiteral("Beatles") + kCleverJoiner + kNames.oldName(i); },
        [](Catalogue &) {},
        [&options](Catalogue &c) {
            return cleverRename(c, QStringLiteral("Beatles"), options, songs().setup()).renamed;
        });
}

} // namespace

BENCHMARK(BM_RenameFromNameColumn100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ComplexRename100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CleverRename100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
