#include "core/lyrics/lyrics_index.h"

#include "core/lyrics/messages.h"
#include "core/lyrics/word_folding.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace songrove::lyrics {

namespace {

// Raised to 2 when the layout of the tables changes: an index of another layout is built
// anew.
constexpr int kSchemaVersion = 1;
// Files written in one transaction at most, and the longest a transaction stays open, so
// that another program's write never waits long.
constexpr int kBatchFiles = 512;
constexpr qint64 kBatchMs = 200;
constexpr qint64 kProgressMs = 100;

// An SQLite failure inside this file; the public calls catch it and recover.
struct SqlError {
    int code = SQLITE_ERROR;
    QString text;
};

[[noreturn]] void fail(sqlite3 *db, int code)
{
    throw SqlError{
        code, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code))};
}

void exec(sqlite3 *db, const char *sql)
{
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        fail(db, rc);
}

// One prepared statement. Every value goes in as a bound parameter.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); rc != SQLITE_OK)
            fail(db, rc);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QString &text)
    {
        check(sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2),
                                  SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bind(int index, qint64 value)
    {
        check(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    // True while a row is there to read.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(m_db, rc);
        return false;
    }
    void run()
    {
        while (step()) {
        }
        reset();
    }
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const
    {
        const void *data = sqlite3_column_text16(m_stmt, column);
        const int bytes = sqlite3_column_bytes16(m_stmt, column);
        return QString(static_cast<const QChar *>(data), bytes / 2);
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(m_db, rc);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The file is not an index we can read: built anew.
bool isDamage(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_SCHEMA
        || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH || primary == SQLITE_FORMAT;
}

void removeIndexFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

struct Entry {
    qint64 id = 0;
    FileStamp stamp;
};

struct Write {
    QString path;
    FileStamp stamp;
    QString words;
};

} // namespace

QString defaultIndexPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/songrove/lyrics.sqlite");
}

struct LyricsIndex::Impl {
    sqlite3 *db = nullptr;

    ~Impl() { sqlite3_close_v2(db); }

    qint64 schemaVersion()
    {
        Statement version(db, "PRAGMA user_version");
        return version.step() ? version.integer(0) : 0;
    }

    // The tables, made anew unless they are of this layout. Only the making writes, so that
    // opening an index that another program writes to never waits.
    void createSchema()
    {
        if (schemaVersion() == kSchemaVersion)
            return;
        exec(db, "BEGIN IMMEDIATE");
        try {
            if (schemaVersion() != kSchemaVersion) {
                exec(db,
                     "DROP TABLE IF EXISTS lyrics; DROP TABLE IF EXISTS files;"
                     "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
                     " size INTEGER NOT NULL, mtime INTEGER NOT NULL);"
                     "CREATE VIRTUAL TABLE lyrics USING fts5(words, tokenize='ascii');");
                exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            }
            exec(db, "COMMIT");
        } catch (const SqlError &) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    QHash<QString, Entry> entries()
    {
        QHash<QString, Entry> out;
        Statement all(db, "SELECT path, id, size, mtime FROM files");
        while (all.step())
            out.insert(all.text(0), {all.integer(1), {all.integer(2), all.integer(3)}});
        return out;
    }

    // Writes and drops entries in one transaction.
    void apply(const std::vector<Write> &writes, const std::vector<QString> &drops)
    {
        if (writes.empty() && drops.empty())
            return;
        exec(db, "BEGIN IMMEDIATE");
        try {
            Statement dropWords(db,
                                "DELETE FROM lyrics WHERE rowid IN"
                                " (SELECT id FROM files WHERE path = ?1)");
            Statement dropFile(db, "DELETE FROM files WHERE path = ?1");
            Statement addFile(db, "INSERT INTO files(path, size, mtime) VALUES (?1, ?2, ?3)");
            Statement addWords(db, "INSERT INTO lyrics(rowid, words) VALUES (?1, ?2)");
            auto drop = [&](const QString &path) {
                dropWords.bind(1, path).run();
                dropFile.bind(1, path).run();
            };
            for (const QString &path : drops)
                drop(path);
            for (const Write &w : writes) {
                drop(w.path);
                addFile.bind(1, w.path).bind(2, w.stamp.size).bind(3, w.stamp.modifiedNs).run();
                addWords.bind(1, qint64(sqlite3_last_insert_rowid(db))).bind(2, w.words).run();
            }
            exec(db, "COMMIT");
        } catch (const SqlError &) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
};

LyricsIndex::LyricsIndex() = default;

LyricsIndex::~LyricsIndex() = default;

void LyricsIndex::setBusyTimeoutMs(int ms)
{
    m_busyTimeoutMs = ms;
    if (m_impl)
        sqlite3_busy_timeout(m_impl->db, ms);
}

void LyricsIndex::close()
{
    m_impl.reset();
    m_where = Where::Closed;
}

std::optional<QString> LyricsIndex::open(const QString &path)
{
    m_path = path;
    return openFile(path, false);
}

void LyricsIndex::openFresh(const QString &path)
{
    close();
    auto impl = std::make_unique<Impl>();
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &impl->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK)
        fail(impl->db, rc);
    sqlite3_busy_timeout(impl->db, m_busyTimeoutMs);
    if (path != QLatin1String(":memory:")) {
        exec(impl->db, "PRAGMA journal_mode = WAL");
        exec(impl->db, "PRAGMA synchronous = NORMAL");
    }
    impl->createSchema();
    m_impl = std::move(impl);
}

std::optional<QString> LyricsIndex::openFile(const QString &path, bool secondTry)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        openInMemory();
        return lyricsmsg::indexBypassed(path, lyricsmsg::kCannotMakeFolder);
    }
    try {
        openFresh(path);
        m_where = Where::File;
        return std::nullopt;
    } catch (const SqlError &error) {
        close();
        if (isDamage(error.code) && !secondTry) {
            removeIndexFiles(path);
            if (const auto again = openFile(path, true))
                return again;
            return lyricsmsg::indexRebuilt(path);
        }
        openInMemory();
        return lyricsmsg::indexBypassed(path, error.text);
    }
}

void LyricsIndex::openInMemory()
{
    try {
        openFresh(QStringLiteral(":memory:"));
        m_where = Where::InMemory;
    } catch (const SqlError &) {
        close();
    }
}

std::optional<QString> LyricsIndex::recover(int code)
{
    if (m_where == Where::File && isDamage(code)) {
        close();
        removeIndexFiles(m_path);
        if (const auto again = openFile(m_path, true))
            return again;
        return lyricsmsg::indexRebuilt(m_path);
    }
    const QString reason = m_impl ? QString::fromUtf8(sqlite3_errstr(code)) : QString();
    const bool wasFile = m_where == Where::File;
    openInMemory();
    return wasFile ? std::optional<QString>(lyricsmsg::indexBypassed(m_path, reason))
                   : std::nullopt;
}

LyricsIndex::SyncResult LyricsIndex::sync(const QStringList &paths, const Progress &progress,
                                          const Cancelled &cancelled)
{
    std::optional<QString> message;
    // A failure on the way rebuilds or bypasses the index and starts over; the second
    // failure (an index in memory that cannot be written) gives up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_impl)
            break;
        try {
            SyncResult result = syncOnce(paths, progress, cancelled);
            result.message = message;
            return result;
        } catch (const SqlError &error) {
            if (const auto told = recover(error.code))
                message = told;
        }
    }
    SyncResult failed;
    failed.message = message ? message : std::optional<QString>(lyricsmsg::kIndexUnusable);
    return failed;
}

LyricsIndex::SyncResult LyricsIndex::syncOnce(const QStringList &paths, const Progress &progress,
                                              const Cancelled &cancelled)
{
    SyncResult result;
    QHash<QString, Entry> known = m_impl->entries();
    QSet<QString> listed;
    listed.reserve(paths.size());
    std::vector<Write> writes;
    std::vector<QString> drops;
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    auto flush = [&] {
        m_impl->apply(writes, drops);
        writes.clear();
        drops.clear();
        sinceFlush.restart();
    };

    SyncProgress at{0, int(paths.size())};
    for (const QString &path : paths) {
        ++at.done;
        if (listed.contains(path))
            continue;
        listed.insert(path);
        if (cancelled && cancelled()) {
            flush();
            result.cancelled = true;
            return result;
        }
        const auto entry = known.constFind(path);
        const bool indexed = entry != known.constEnd();
        const std::optional<FileStamp> stamp = statFile(path);
        if (indexed && stamp && entry->stamp == *stamp) {
            ++result.kept;
        } else {
            FileBytes file = stamp ? readWholeFile(path) : FileBytes{};
            if (file.bytes) {
                const Lyrics lyrics = readLyrics(*file.bytes);
                writes.push_back({path, file.stamp, foldedText(lyrics.text)});
                ++result.read;
            } else {
                ++result.unreadable;
                if (indexed) {
                    drops.push_back(path);
                    ++result.dropped;
                }
            }
        }
        if (int(writes.size()) >= kBatchFiles || sinceFlush.elapsed() >= kBatchMs)
            flush();
        if (progress && sinceProgress.elapsed() >= kProgressMs) {
            progress(at);
            sinceProgress.restart();
        }
    }
    // Entries of other paths whose files are gone.
    for (auto it = known.constBegin(); it != known.constEnd(); ++it) {
        if (!listed.contains(it.key()) && !statFile(it.key())) {
            drops.push_back(it.key());
            ++result.dropped;
        }
    }
    flush();
    if (progress)
        progress(at);
    return result;
}

LyricsIndex::FindResult LyricsIndex::find(const QStringList &phrase)
{
    FindResult result;
    if (phrase.isEmpty() || !m_impl)
        return result;
    try {
        Statement match(m_impl->db,
                        "SELECT files.path FROM lyrics JOIN files"
                        " ON files.id = lyrics.rowid WHERE lyrics MATCH ?1");
        match.bind(1, phraseExpression(phrase));
        while (match.step())
            result.paths << match.text(0);
    } catch (const SqlError &error) {
        result.paths.clear();
        result.message = recover(error.code);
        if (!result.message)
            result.message = lyricsmsg::kIndexUnusable;
    }
    return result;
}

std::optional<QString> LyricsIndex::wordsOf(const QString &path)
{
    if (!m_impl)
        return std::nullopt;
    try {
        Statement words(m_impl->db,
                        "SELECT lyrics.words FROM lyrics JOIN files"
                        " ON files.id = lyrics.rowid WHERE files.path = ?1");
        words.bind(1, path);
        if (words.step())
            return words.text(0);
    } catch (const SqlError &) {
    }
    return std::nullopt;
}

int LyricsIndex::entryCount()
{
    if (!m_impl)
        return 0;
    try {
        Statement count(m_impl->db, "SELECT count(*) FROM files");
        return count.step() ? int(count.integer(0)) : 0;
    } catch (const SqlError &) {
        return 0;
    }
}

} // namespace songrove::lyrics
