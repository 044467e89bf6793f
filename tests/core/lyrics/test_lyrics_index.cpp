/*
 * Tests the lyrics index, an SQLite file that remembers the folded words of song files, by
 * comparing its answers with a plain scan that reads every file anew. A test opens an index, syncs
 * it with a list of paths and then asks it for phrases; the sync result tells how many files were
 * read, kept, dropped or unreadable. Further tests damage, lock, share or cancel the index and
 * expect the same answers, if need be from an index in memory. The path lookup and the default
 * place of the index are checked on their own.
 */
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/lyrics_search.h"
#include "core/lyrics/word_folding.h"

#include "fixtures/lyrics_songs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <thread>

using namespace songrove;
using namespace songrove::fixtures;
using lyrics::LyricsIndex;
using namespace Qt::StringLiterals;

namespace {

// Writes a file, with its folders created first, replacing what was there. Tests also call it to
// change a song that the index has already read.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The find as its rules say, without an index: every file read and its words compared.
QStringList plainScan(const QStringList &files, const QStringList &phrase)
{
    QStringList found;
    for (const QString &path : files) {
        // Files that cannot be read or parsed have no lyrics and are passed over, as the index
        // must do. Nothing is remembered between calls, so the result follows the disk as it is
        // now.
        const lyrics::LyricsFile file = lyrics::readLyricsFile(path);
        if (file.lyrics && lyrics::holdsPhrase(lyrics::foldWords(file.lyrics->text), phrase))
            found << path;
    }
    return found;
}

// Puts paths in a fixed order before a comparison, as the tests do not ask the index for its
// results in the order of the list. It sorts its own copy.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Prepares 64 paths in a temporary folder: 60 made-up songs, fools.kar with known words, a file
// with no syllables, one that is not MIDI, and one that does not exist. That last path is why the
// expected counts are so often the size of the list less one, 63.
class LyricsIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            // Spreads the songs over the folders 0 to 3 by the remainder of the seed, so that song
            // 5 goes to songs/1.
            const QString path = m_dir.filePath(
                QStringLiteral("songs/%1/song %2.kar").arg(seed % 4).arg(seed));
            writeFile(path, madeUpSong(seed, 6, 8).bytes);
            m_files << path;
        }
        m_files << song(QStringLiteral("fools.kar"),
                        {"\\Wise ", "men ", "say", "/Only ", "fools ", "rush ", "in"});
        m_files << song(QStringLiteral("empty.kar"), {});
        m_files << song(QStringLiteral("not midi.kar"), {}, "RIFF and more");
        // The path is listed but nothing is written there, which makes it the one unreadable entry
        // of each full sync.
        m_files << m_dir.filePath(QStringLiteral("never there.kar"));
    }

    QString song(const QString &name, const QList<QByteArray> &syllables,
                 const QByteArray &bytes = {})
    {
        const QString path = m_dir.filePath(name);
        // Bytes that are given take the place of the syllables. Empty bytes count as not given, so
        // this helper cannot make an empty file.
        writeFile(path, bytes.isEmpty() ? lyricEventsKar(syllables) : bytes);
        return path;
    }
    QString indexPath() const { return m_dir.filePath(QStringLiteral("cache/lyrics.sqlite")); }

    // Phrases of one to four words taken from the songs, and pairs of random words.
    QList<QStringList> phrases() const
    {
        QList<QStringList> out;
        // The fixed seed makes the phrases the same on each call as long as the files are the
        // same, so a failure can be repeated.
        QRandomGenerator random(42);
        QStringList vocabulary;
        for (const QString &path : m_files) {
            const lyrics::LyricsFile file = lyrics::readLyricsFile(path);
            if (!file.lyrics)
                continue;
            const QStringList words = lyrics::foldWords(file.lyrics->text);
            vocabulary += words;
            // A phrase may be up to four words long, and with fewer words the range of start
            // positions below could be empty. The words of such files still go into the
            // vocabulary.
            if (words.size() < 4)
                continue;
            const int length = 1 + int(random.bounded(4));
            // The upper bound is exclusive, hence the + 1. With 6 words and a length of 2 the
            // start is 0 to 4, and with 4 words and a length of 4 it can only be 0.
            const int at = int(random.bounded(int(words.size()) - length + 1));
            out << words.mid(at, length);
        }
        // Random pairs seldom stand side by side in a song, so they mostly test that two words
        // somewhere in a file are not taken for a phrase.
        for (int i = 0; i < 40; ++i)
            out << QStringList{vocabulary[random.bounded(int(vocabulary.size()))],
                               vocabulary[random.bounded(int(vocabulary.size()))]};
        out << QStringList{QStringLiteral("absent")};
        return out;
    }

    // The index must have been synced with the files as they are on disk now, for the plain scan
    // reads them again. Paths are compared without regard to order, but a path reported twice
    // would fail.
    void expectFindsAsPlainScan(LyricsIndex &index)
    {
        for (const QStringList &phrase : phrases()) {
            const LyricsIndex::FindResult found = index.find(phrase);
            EXPECT_FALSE(found.message);
            EXPECT_EQ(sorted(found.paths), sorted(plainScan(m_files, phrase)))
                << phrase.join(u' ').toStdString();
        }
    }

    QTemporaryDir m_dir;
    QStringList m_files;
};

TEST_F(LyricsIndexTest, FindsWhatAPlainScanFinds)
{
    LyricsIndex index;
    // open returns a message when there is something to tell the user, so a false value means that
    // it opened quietly.
    EXPECT_FALSE(index.open(indexPath()));
    EXPECT_EQ(index.where(), LyricsIndex::Where::File);
    const LyricsIndex::SyncResult synced = index.sync(m_files);
    EXPECT_EQ(synced.read, int(m_files.size()) - 1); // a file that is not MIDI has an entry too
    EXPECT_EQ(synced.unreadable, 1);
    EXPECT_FALSE(synced.message);
    expectFindsAsPlainScan(index);

    const QStringList fools = {QStringLiteral("only"), QStringLiteral("fools")};
    EXPECT_EQ(index.find(fools).paths, QStringList{m_dir.filePath(QStringLiteral("fools.kar"))});
    // Across a line break, and the whole phrase in order only.
    EXPECT_EQ(index.find(lyrics::foldWords(u"say only")).paths.size(), 1);
    EXPECT_TRUE(index.find(lyrics::foldWords(u"fools only")).paths.isEmpty());
}

TEST_F(LyricsIndexTest, ReadsOnlyNewAndChangedFilesAndDropsVanishedOnes)
{
    {
        // This index is closed at the end of the block, so the next one can know the files only
        // from what is on disk.
        LyricsIndex index;
        index.open(indexPath());
        index.sync(m_files);
    }
    LyricsIndex index;
    EXPECT_FALSE(index.open(indexPath()));
    LyricsIndex::SyncResult again = index.sync(m_files);
    EXPECT_EQ(again.read, 0);
    EXPECT_EQ(again.kept, int(m_files.size()) - 1);

    // Changed: other words, another size.
    const QString fools = m_dir.filePath(QStringLiteral("fools.kar"));
    writeFile(fools, lyricEventsKar({"Strangers ", "in ", "the ", "night ", "exchanging"}));
    // Gone: one of the list, and one that only an earlier list had.
    const QString other = song(QStringLiteral("other list.kar"), {"elsewhere"});
    // Syncing with this one path must leave the entries of the other files alone. If it dropped
    // them, the sync below would read them all again instead of one.
    index.sync({other});
    QFile::remove(other);
    QFile::remove(m_files[3]);

    again = index.sync(m_files);
    EXPECT_EQ(again.read, 1);
    // The two are the deleted song of this list and the deleted file of the other list, which is
    // not among the paths given here.
    EXPECT_EQ(again.dropped, 2);
    EXPECT_FALSE(index.wordsOf(m_files[3]));
    EXPECT_FALSE(index.wordsOf(other));
    EXPECT_EQ(index.wordsOf(fools), QStringLiteral("strangers in the night exchanging"));
    EXPECT_TRUE(index.find(lyrics::foldWords(u"only fools")).paths.isEmpty());
    m_files.removeAt(3);
    expectFindsAsPlainScan(index);
}

TEST_F(LyricsIndexTest, APathGivenTwiceIsWrittenOnce)
{
    LyricsIndex index;
    index.open(indexPath());
    // Both ways of treating entries outside the list must cope with repeated paths.
    for (const bool dropOthers : {false, true}) {
        const LyricsIndex::SyncResult synced = index.sync(m_files + m_files, {}, {}, dropOthers);
        EXPECT_FALSE(synced.message);
        EXPECT_EQ(index.where(), LyricsIndex::Where::File);
        // Changes the first file after each round, so that the second round has a repeated path to
        // write again and not only entries to keep. The number makes the text differ between the
        // rounds.
        writeFile(m_files[0],
                  lyricEventsKar({"changed ", "again ", QByteArray::number(dropOthers)}));
    }
    EXPECT_EQ(index.entryCount(), int(m_files.size()) - 1);
    const lyrics::SearchResult found = lyrics::searchLyrics(index, m_files + m_files,
                                                            lyrics::foldWords(u"only fools"));
    EXPECT_EQ(found.paths, QStringList{m_dir.filePath(QStringLiteral("fools.kar"))});
}

// More paths than the survey keeps looks for at once, most of them gone, every file twice
// and far apart: each file's words stay its own, and each path counts once.
TEST_F(LyricsIndexTest, ALongListKeepsEachFileWithItsOwnWords)
{
    QStringList list;
    qsizetype placed = 0;
    for (int i = 0; i < 3000; ++i) {
        // The 64 real files land on every 45th place, from 0 to 2835, and made-up paths fill the
        // rest. The 3000 places are all different paths; appending the real files again makes 3064
        // entries but adds no new path.
        if (i % 45 == 0 && placed < m_files.size())
            list << m_files[placed++];
        else
            list << m_dir.filePath(QStringLiteral("gone/%1.kar").arg(i));
    }
    ASSERT_EQ(placed, m_files.size());
    list += m_files;
    const int distinct = 3000;
    LyricsIndex index;
    index.open(indexPath());
    std::vector<LyricsIndex::SyncProgress> told;
    const LyricsIndex::SyncResult synced = index.sync(
        list, [&told](LyricsIndex::SyncProgress at) { told.push_back(at); });
    EXPECT_EQ(synced.read, int(m_files.size()) - 1);
    // 3000 different paths less the 63 that can be read leaves 2937. Counting the repeated paths
    // would give more.
    EXPECT_EQ(synced.unreadable, distinct - synced.read);
    ASSERT_FALSE(told.empty());
    // Progress is counted in different paths too, so the last report must reach its total.
    EXPECT_EQ(told.back().done, distinct);
    EXPECT_EQ(told.back().total, distinct);
    expectFindsAsPlainScan(index);
    EXPECT_EQ(index.sync(list).kept, synced.read);
}

TEST(PathLookup, TellsRepeatsAndWhatTheListHolds)
{
    const lyrics::PathList paths(
        {u"a"_s, u"b"_s, u"a"_s, QString(), u"ab"_s, QString(), u"b"_s, u"a"_s});
    // The first appearance of a path is not a repeat, the later ones are: "a" at 0 is new, while 2
    // and 7 repeat it. The empty string counts as a path like the others, which makes four
    // different ones.
    const lyrics::PathLookup lookup(paths);
    const std::vector<bool> repeats{false, false, true, false, false, true, true, true};
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(lookup.isRepeat(i), repeats[size_t(i)]) << i;
    EXPECT_EQ(lookup.distinctCount(), 4);
    for (const QString &held : {u"a"_s, u"ab"_s, QString()})
        EXPECT_TRUE(lookup.contains(held)) << held.toStdString();
    // Each of these is close to a held path: longer, with its letters turned round, or in another
    // case. Only an exact match may count.
    for (const QString &absent : {u"abc"_s, u"ba"_s, u"A"_s})
        EXPECT_FALSE(lookup.contains(absent)) << absent.toStdString();
}

TEST_F(LyricsIndexTest, SameSizeNewTimeIsReadAgain)
{
    LyricsIndex index;
    index.open(indexPath());
    const QString path = song(QStringLiteral("same size.kar"), {"aaaa"});
    index.sync({path});
    // Four letters replace four letters, so the size stays the same and only the time can give the
    // change away.
    writeFile(path, lyricEventsKar({"bbbb"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The rewrite may come so soon after the first that the file system gives both the same time.
    // Moving the time ten seconds ahead makes the difference certain.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(index.sync({path}).read, 1);
    EXPECT_EQ(index.wordsOf(path), QStringLiteral("bbbb"));
}

TEST_F(LyricsIndexTest, ADamagedIndexIsBuiltAnew)
{
    const QByteArray garbage[] = {
        QByteArray("this is not a database at all, only a text file").repeated(100),
        QByteArray(),
    };
    for (const QByteArray &bytes : garbage) {
        writeFile(indexPath(), bytes);
        LyricsIndex index;
        const auto told = index.open(indexPath());
        // SQLite takes an empty file for a new database, so a message is asked for only when there
        // is real garbage.
        if (!bytes.isEmpty()) {
            ASSERT_TRUE(told);
            EXPECT_TRUE(told->contains(QStringLiteral("built anew"))) << told->toStdString();
        }
        EXPECT_EQ(index.where(), LyricsIndex::Where::File);
        index.sync(m_files);
        expectFindsAsPlainScan(index);
    }

    // Damage found later, in the middle of the pages: the next sync rebuilds it.
    {
        LyricsIndex index;
        index.open(indexPath());
        index.sync(m_files);
    }
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Starting at 4096 leaves the beginning of the file whole, with SQLite's header in it, so the
    // damage need not show when the file is opened. Each write covers bytes 100 to 499 of its
    // block, and the limit of 512 keeps it inside the file.
    for (qint64 at = 4096; at + 512 < size; at += 4096) {
        file.seek(at + 100);
        file.write(QByteArray(400, '\xA5'));
    }
    file.close();
    LyricsIndex index;
    index.open(indexPath());
    const LyricsIndex::SyncResult synced = index.sync(m_files);
    const LyricsIndex::FindResult found = index.find(lyrics::foldWords(u"only fools"));
    // Which call meets the damage, if either does, depends on the pages it touches, so a message
    // from one or the other is accepted. After one, a search has to give the right answer again.
    if (synced.message || found.message) {
        const lyrics::SearchResult searched = lyrics::searchLyrics(
            index, m_files, lyrics::foldWords(u"only fools"));
        EXPECT_EQ(searched.paths.size(), 1);
    }
    expectFindsAsPlainScan(index);
}

TEST_F(LyricsIndexTest, AnIndexOfAnotherLayoutIsBuiltAnew)
{
    sqlite3 *db = nullptr;
    QDir().mkpath(QFileInfo(indexPath()).absolutePath());
    ASSERT_EQ(sqlite3_open(QFile::encodeName(indexPath()).constData(), &db), SQLITE_OK);
    // Makes a sound database with a different layout number and a files table of other columns.
    // Unlike damage, this is replaced without a message.
    sqlite3_exec(db, "CREATE TABLE files(x); PRAGMA user_version = 99;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    LyricsIndex index;
    EXPECT_FALSE(index.open(indexPath()));
    index.sync(m_files);
    expectFindsAsPlainScan(index);
}

TEST_F(LyricsIndexTest, ALockedIndexIsBypassedInMemory)
{
    {
        // Creates the index file first, so that the lock below is taken on an existing index.
        LyricsIndex index;
        index.open(indexPath());
    }
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(indexPath()).constData(), &other), SQLITE_OK);
    // The transaction stays open until the ROLLBACK at the end of the test, so the lock holds
    // during all the calls between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LyricsIndex index;
    // Keeps the wait for the lock short, as it will not be released while the index waits.
    index.setBusyTimeoutMs(50);
    const auto told = index.open(indexPath());
    const lyrics::SearchResult found = lyrics::searchLyrics(index, m_files,
                                                            lyrics::foldWords(u"only fools"));
    EXPECT_EQ(index.where(), LyricsIndex::Where::InMemory);
    // The lock may be noticed when opening or only when the search writes, so the messages of both
    // are put together. The user must be told exactly once, not at each step.
    const QStringList messages = (told ? QStringList{*told} : QStringList()) + found.messages;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("for this session")));
    EXPECT_EQ(found.paths, QStringList{m_dir.filePath(QStringLiteral("fools.kar"))});
    expectFindsAsPlainScan(index);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(LyricsIndexTest, AnUnwritableFolderIsBypassed)
{
    // A plain file stands where the folder should be, so creating the index fails whatever rights
    // the user running the test has.
    const QString blocker = m_dir.filePath(QStringLiteral("a file"));
    writeFile(blocker, "not a folder");
    LyricsIndex index;
    const auto told = index.open(blocker + QStringLiteral("/lyrics.sqlite"));
    ASSERT_TRUE(told);
    EXPECT_EQ(index.where(), LyricsIndex::Where::InMemory);
    index.sync(m_files);
    expectFindsAsPlainScan(index);
}

TEST_F(LyricsIndexTest, TwoProgramsShareTheIndex)
{
    LyricsIndex first;
    LyricsIndex second;
    first.open(indexPath());
    second.open(indexPath());
    const QStringList firstHalf = m_files.mid(0, m_files.size() / 2);
    const QStringList all = m_files;
    // Both at once, over files that overlap.
    LyricsIndex::SyncResult a;
    LyricsIndex::SyncResult b;
    // Each thread has its own index object and its own result, and the results are read only after
    // both joins, so the only thing the threads share is the file.
    std::thread one([&] { a = first.sync(all); });
    std::thread two([&] { b = second.sync(firstHalf); });
    one.join();
    two.join();
    EXPECT_FALSE(a.message);
    EXPECT_FALSE(b.message);
    EXPECT_EQ(first.where(), LyricsIndex::Where::File);
    EXPECT_EQ(second.where(), LyricsIndex::Where::File);
    expectFindsAsPlainScan(first);
    // The second index synced only the first half of the files, so the rest of its answers must
    // come from what the first one wrote.
    expectFindsAsPlainScan(second);
    EXPECT_EQ(first.entryCount(), int(m_files.size()) - 1);
}

// Many commits, the log copied into the database by a connection of its own as they come.
TEST_F(LyricsIndexTest, ASyncOfManyTransactionsCopiesItsLogAsItGoes)
{
    LyricsIndex index;
    index.open(indexPath());
    // With such small batches the 63 readable files need many commits, where larger ones might
    // need only a few.
    index.setBatchFiles(3);
    const LyricsIndex::SyncResult synced = index.sync(m_files);
    EXPECT_FALSE(synced.message);
    EXPECT_EQ(synced.read, int(m_files.size()) - 1);
    EXPECT_EQ(index.where(), LyricsIndex::Where::File);
    expectFindsAsPlainScan(index);

    // All of it is in the database: another program finds the same without the log.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(indexPath()).constData(), &other), SQLITE_OK);
    int logFrames = -1;
    int copiedFrames = -1;
    // A passive checkpoint copies what it can without waiting for others. Equal numbers mean that
    // no frame of the log is left that is not also in the database.
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                        &copiedFrames),
              SQLITE_OK);
    EXPECT_EQ(logFrames, copiedFrames);
    sqlite3_close(other);
    LyricsIndex second;
    EXPECT_FALSE(second.open(indexPath()));
    EXPECT_EQ(second.entryCount(), int(m_files.size()) - 1);
    expectFindsAsPlainScan(second);
}

TEST_F(LyricsIndexTest, ACancelledSyncKeepsWhatItWrote)
{
    LyricsIndex index;
    index.open(indexPath());
    int asked = 0;
    // The question is asked once for each file before it is read: the first ten get a no and the
    // eleventh stops the sync, which leaves ten entries.
    const LyricsIndex::SyncResult cut = index.sync(m_files, {}, [&asked] { return ++asked > 10; });
    EXPECT_TRUE(cut.cancelled);
    EXPECT_EQ(index.entryCount(), 10);
    // The ten entries are kept and the missing file cannot be read, so 64 - 11 = 53 files are left
    // to read.
    EXPECT_EQ(index.sync(m_files).read, int(m_files.size()) - 11);
}

TEST_F(LyricsIndexTest, QueryTextChangesNothingButTheWords)
{
    LyricsIndex index;
    index.open(indexPath());
    index.sync(m_files);
    const int entries = index.entryCount();
    for (const QString &query :
         {QStringLiteral("\"only\" OR \"fools\""), QStringLiteral("') ; DROP TABLE files; --"),
          QStringLiteral("fools*"), QStringLiteral("NEAR(only fools)"),
          QStringLiteral("words:only"), QStringLiteral("^only")}) {
        // The queries hold SQL and full-text search syntax. The same folded words go to the index
        // and to the plain scan, so any character that acted as an operator would show as a
        // difference.
        const QStringList phrase = lyrics::foldWords(query);
        const LyricsIndex::FindResult found = index.find(phrase);
        EXPECT_FALSE(found.message) << query.toStdString();
        EXPECT_EQ(sorted(found.paths), sorted(plainScan(m_files, phrase))) << query.toStdString();
    }
    // Words the folding never makes are still only words.
    EXPECT_FALSE(index.find({QStringLiteral("a\"b"), QStringLiteral("*")}).message);
    EXPECT_EQ(index.entryCount(), entries);
}

TEST(LyricsIndexPath, LivesInTheUsersCacheFolder)
{
    QTemporaryDir cache;
    // The variable belongs to the whole test process, so its old value is kept and put back for
    // the tests that run later.
    const QByteArray old = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    EXPECT_EQ(lyrics::defaultIndexPath(), cache.path() + QStringLiteral("/songrove/lyrics.sqlite"));
    qputenv("XDG_CACHE_HOME", old);
}

} // namespace
