// The lyrics index over 20,000 songs from a warm cache: filling it from nothing and keeping
// it up to date, against reading every file whole; the find, against a plain scan of every
// file's lyrics; and songrove-cli's find with its process start, against the process start
// alone.
#include "songs.h"

#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/lyrics_search.h"
#include "core/lyrics/word_folding.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>

using namespace songrove;
using songrove::bench::songs;

namespace {

void BM_ReadEveryFileWhole(benchmark::State &state)
{
    const bench::Songs &s = songs();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString &path : s.files)
            bytes += lyrics::readWholeFile(path).bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(s.files.size());
    state.counters["MB"] = double(s.bytes) / (1 << 20);
}
BENCHMARK(BM_ReadEveryFileWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void removeIndex()
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(songs().indexPath + QLatin1String(suffix));
}

void BM_IndexFromNothing(benchmark::State &state)
{
    const bench::Songs &s = songs();
    for (auto _ : state) {
        state.PauseTiming();
        removeIndex();
        state.ResumeTiming();
        lyrics::LyricsIndex index;
        index.open(s.indexPath);
        const lyrics::LyricsIndex::SyncResult synced = index.sync(s.files);
        if (synced.read != s.files.size())
            state.SkipWithError("not every file was indexed");
    }
}
BENCHMARK(BM_IndexFromNothing)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nothing changed since the last sync: every file looked at, none read.
void BM_IndexUpToDate(benchmark::State &state)
{
    const bench::Songs &s = songs();
    lyrics::LyricsIndex index;
    index.open(s.indexPath);
    index.sync(s.files);
    for (auto _ : state) {
        const lyrics::LyricsIndex::SyncResult synced = index.sync(s.files);
        benchmark::DoNotOptimize(synced.kept);
    }
}
BENCHMARK(BM_IndexUpToDate)->Unit(benchmark::kMillisecond);

const QString &findText(int which)
{
    static const QString texts[] = {bench::sometimesText(), bench::nowhereText()};
    return texts[which];
}

void BM_FindWithTheIndex(benchmark::State &state)
{
    const bench::Songs &s = songs();
    lyrics::LyricsIndex index;
    index.open(s.indexPath);
    index.sync(s.files);
    const QStringList phrase = lyrics::foldWords(findText(int(state.range(0))));
    for (auto _ : state) {
        const lyrics::SearchResult found = lyrics::searchLyrics(index, s.files, phrase);
        benchmark::DoNotOptimize(found.paths.size());
        state.counters["found"] = double(found.paths.size());
    }
}
BENCHMARK(BM_FindWithTheIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: every file read and its words compared.
void BM_FindByAPlainScan(benchmark::State &state)
{
    const bench::Songs &s = songs();
    const QStringList phrase = lyrics::foldWords(findText(int(state.range(0))));
    for (auto _ : state) {
        int found = 0;
        for (const QString &path : s.files) {
            const lyrics::LyricsFile file = lyrics::readLyricsFile(path);
            found += lyrics::holdsPhrase(lyrics::foldWords(file.lyrics->text), phrase) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
        state.counters["found"] = found;
    }
}
BENCHMARK(BM_FindByAPlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int runCli(const QStringList &args)
{
    QProcess cli;
    cli.start(QStringLiteral(SONGROVE_CLI_PATH), args);
    cli.waitForFinished(60000);
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

// songrove-cli lyrics LIST --find TEXT over the 20,000 songs, the index built before.
void BM_CliFind(benchmark::State &state)
{
    const bench::Songs &s = songs();
    const QStringList args = {QStringLiteral("lyrics"), s.list, QStringLiteral("--find"),
                              findText(int(state.range(0)))};
    if (runCli(args) != 0)
        state.SkipWithError("the command failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(runCli(args));
}
BENCHMARK(BM_CliFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the process started and ended, nothing done.
void BM_CliProcessStart(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runCli({QStringLiteral("--version")}));
}
BENCHMARK(BM_CliProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
