// The three renamings on 10,000 files in one folder, each journalled as in the program,
// against the baseline: a bare loop of rename() over as many files of the same folder.
// A renaming more: one function that fills the table and runs it, and one BENCHMARK line.
//
// Copy files to a folder on 10,000 small songs, durable on the disc when it returns,
// against the baseline `cp -n SONGS/* TARGET/ && sync -f TARGET` (what a shell user would
// do for the same guarantee). Run with --benchmark_enable_random_interleaving=true so that
// the two take turns, and compare the medians.

#include "song_folder.h"

#include "core/catalogue/catalogue.h"
#include "core/fileops/clever_rename.h"
#include "core/fileops/copy_files.h"
#include "core/fileops/renaming.h"
#include "core/text/file_names.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fileops;

namespace {

constexpr int kFiles = 10000;

constexpr bench::SongNames kNames{5};

// A folder of kFiles empty song files, the catalogue of them (stored), and a journal.
struct Collection : bench::SongFolder {
    Catalogue catalogue = storedCatalogue();

    Collection() : SongFolder(kFiles, kNames) {}
};

// Runs one renaming per iteration on a fresh collection; prepare (not timed) edits the
// table, run renames and returns the count.
template <class Prepare, class Run>
void benchRenaming(benchmark::State &state, Prepare prepare, Run run)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Collection>();
        prepare(*c);
        state.ResumeTiming();
        const int renamed = run(*c);
        state.PauseTiming();
        if (renamed != kFiles)
            state.SkipWithError("not every file was renamed");
        c.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_BareRenameLoop(benchmark::State &state)
{
    std::vector<std::pair<QByteArray, QByteArray>> paths;
    benchRenaming(
        state,
        [&paths](Collection &c) {
            paths.clear();
            for (int i = 0; i < kFiles; ++i)
                paths.emplace_back(
                    filenames::toBytes(c.folder + kNames.oldName(i)),
                    filenames::toBytes(c.folder + kNames.songName(i) + kKarExtension));
        },
        [&paths](Collection &) {
            int renamed = 0;
            for (const auto &[from, to] : paths)
                renamed += std::rename(from.constData(), to.constData()) == 0;
            return renamed;
        });
}

void BM_RenameFromNameColumn(benchmark::State &state)
{
    benchRenaming(
        state,
        [](Collection &c) {
            for (int r = 1; r <= kFiles; ++r)
                c.catalogue.setCell(Column::Name, r, kNames.songName(r - 1) + kKarExtension);
        },
        [](Collection &c) { return renameFromNameColumn(c.catalogue, c.setup()).renamed; });
}

void BM_ComplexRename(benchmark::State &state)
{
    ComplexChoice choice;
    choice.checked[1] = true; // "3 nd column of your table"
    benchRenaming(
        state, [](Collection &) {},
        [&choice](Collection &c) {
            return complexRename(c.catalogue, choice, c.setup()).run.renamed;
        });
}

void BM_CleverRename(benchmark::State &state)
{
    CleverRenameOptions options;
    options.condition = CleverCondition::NotInName;
    benchRenaming(
        state, [](Collection &) {},
        [&options](Collection &c) {
            return cleverRename(c.catalogue, QStringLiteral("Beatles"), options, c.setup()).renamed;
        });
}

// 10,000 songs of 3 to 6 kB in a folder, a catalogue of them (all checked), and an empty
// target folder made anew before each copy.
struct CopySongs {
    static constexpr int kSongs = 10000;
    QTemporaryDir dir;
    QString songs = dir.path() + QStringLiteral("/songs/");
    QString target = dir.path() + QStringLiteral("/copies");
    Catalogue catalogue;

    CopySongs()
    {
        QDir().mkpath(songs);
        catalogue.setRowCount(kSongs);
        QByteArray bytes(6144, 'x');
        for (int i = 0; i < kSongs; ++i) {
            const QString name = QStringLiteral("song%1.kar").arg(i, 5, 10, QLatin1Char('0'));
            const int fd = ::open(filenames::toBytes(songs + name).constData(),
                                  O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            bytes[i % bytes.size()] = char(i);
            [[maybe_unused]] const ssize_t put = ::write(fd, bytes.constData(), 3072 + i % 3072);
            ::close(fd);
            catalogue.setCell(Column::Name, i + 1, name);
            catalogue.setCell(Column::Location, i + 1, songs);
        }
        catalogue.SetCheckAll(true);
        catalogue.StoreTable();
    }
    void freshTarget()
    {
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        ::sync(); // what the last round wrote is not flushed by the next one's timed run
    }
    int copied() const { return static_cast<int>(QDir(target).entryList(QDir::Files).size()); }
};

CopySongs &copySongs()
{
    static CopySongs songs;
    return songs;
}

template <class Copy>
void benchCopy(benchmark::State &state, Copy copy)
{
    CopySongs &s = copySongs();
    for (auto _ : state) {
        state.PauseTiming();
        s.freshTarget();
        state.ResumeTiming();
        copy(s);
        state.PauseTiming();
        if (s.copied() != CopySongs::kSongs)
            state.SkipWithError("not every file was copied");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CopySongs::kSongs);
}

void BM_CopyBaselineCpAndSync(benchmark::State &state)
{
    benchCopy(state, [](CopySongs &s) {
        const QByteArray script = "cp -n " + QFile::encodeName(s.songs) + "* "
            + QFile::encodeName(s.target) + "/ && sync -f " + QFile::encodeName(s.target);
        if (std::system(script.constData()) != 0)
            std::abort();
    });
}

void BM_CopyFiles(benchmark::State &state)
{
    benchCopy(state, [](CopySongs &s) {
        CopyFilesRequest request;
        request.choice = CopyChoice::Checked;
        request.targetFolder = s.target;
        if (copyFiles(s.catalogue, request).rows.size() != CopySongs::kSongs)
            std::abort();
    });
}

} // namespace

BENCHMARK(BM_CopyBaselineCpAndSync)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5);
BENCHMARK(BM_CopyFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5);
BENCHMARK(BM_BareRenameLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RenameFromNameColumn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ComplexRename)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CleverRename)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
