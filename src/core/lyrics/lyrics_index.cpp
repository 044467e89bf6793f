#include "core/lyrics/lyrics_index.h"

#include "core/lyrics/file_survey.h"
#include "core/lyrics/index_words.h"
#include "core/lyrics/log_copier.h"
#include "core/lyrics/messages.h"
#include "core/lyrics/word_folding.h"
#include "core/text/file_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace songrove::lyrics {

namespace {

// Raised when the layout of the tables changes: an index of another layout is built anew.
constexpr int kSchemaVersion = 4;
// The longest a transaction stays open, so that another program's write never waits long.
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

void runSql(sqlite3 *db, const char *sql)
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
    Statement &bind(int index, QByteArrayView utf8)
    {
        check(sqlite3_bind_text(m_stmt, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bindBlob(int index, QByteArrayView bytes)
    {
        check(sqlite3_bind_blob(m_stmt, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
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
    QByteArrayView blob(int column) const
    {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
    }
    QByteArrayView utf8(int column) const
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
    }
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

} // namespace

QString defaultIndexPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/songrove/lyrics.sqlite");
}

struct LyricsIndex::Impl {
    sqlite3 *db = nullptr;
    // The entries' stamps by path as last read or written, while no other program wrote.
    QHash<QString, FileStamp> known;
    bool knownRead = false;
    qint64 knownVersion = -1;

    ~Impl() { sqlite3_close_v2(db); }

    qint64 pragma(const char *sql)
    {
        Statement value(db, sql);
        return value.step() ? value.integer(0) : 0;
    }

    // The tables, made anew unless they are of this layout. Only the making writes, so that
    // opening an index that another program writes to never waits.
    void createSchema()
    {
        if (pragma("PRAGMA user_version") == kSchemaVersion)
            return;
        runSql(db, "BEGIN IMMEDIATE");
        try {
            if (pragma("PRAGMA user_version") != kSchemaVersion) {
                // The words of a file as IndexWords keeps them: each once in files.words,
                // which the full-text table indexes (its content is that column: it keeps
                // no copy), and their order in files.word_order. The full-text table finds
                // the files that hold every word of a phrase; the order is then checked.
                runSql(db,
                       "DROP TABLE IF EXISTS lyrics; DROP TABLE IF EXISTS files;"
                       "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
                       " size INTEGER NOT NULL, mtime INTEGER NOT NULL, words TEXT NOT NULL,"
                       " word_order BLOB NOT NULL);"
                       "CREATE VIRTUAL TABLE lyrics USING fts5(words, content='files',"
                       " content_rowid='id', tokenize='ascii', detail=none, columnsize=0);");
                runSql(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            }
            runSql(db, "COMMIT");
        } catch (const SqlError &) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // The stamps of every entry, read again only when another program wrote since.
    const QHash<QString, FileStamp> &entries()
    {
        const qint64 version = pragma("PRAGMA data_version");
        if (knownRead && version == knownVersion)
            return known;
        known.clear();
        Statement all(db, "SELECT path, size, mtime FROM files");
        while (all.step())
            known.insert(all.text(0), {all.integer(1), all.integer(2)});
        knownRead = true;
        knownVersion = version;
        return known;
    }
};

namespace {

// The writes of a sync in one transaction, made as the files come in: the entries written
// and dropped, and the stamps in memory brought along once it is committed. Rolled back
// unless committed.
class WriteBatch
{
public:
    explicit WriteBatch(LyricsIndex::Impl &impl);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    void write(const QString &path, const FileStamp &stamp, const IndexWords &words);
    void drop(const QString &path);
    void commit();
    int size() const { return int(m_written.size() + m_dropped.size()); }

private:
    void dropEntry(const QString &path);
    void finishStatements();

    LyricsIndex::Impl &m_impl;
    bool m_done = false;
    bool m_knownHolds = false;
    std::optional<Statement> m_findEntry;
    std::optional<Statement> m_dropWords;
    std::optional<Statement> m_dropFile;
    std::optional<Statement> m_addFile;
    std::optional<Statement> m_addWords;
    std::vector<std::pair<QString, FileStamp>> m_written;
    std::vector<QString> m_dropped;
};

WriteBatch::WriteBatch(LyricsIndex::Impl &impl) : m_impl(impl)
{
    sqlite3 *db = impl.db;
    runSql(db, "BEGIN IMMEDIATE");
    try {
        // Unless another program wrote since the entries were read, a path they lack has
        // no entry to drop first.
        m_knownHolds = impl.knownRead && impl.pragma("PRAGMA data_version") == impl.knownVersion;
        m_findEntry.emplace(db, "SELECT id, words FROM files WHERE path = ?1");
        // The full-text table forgets a file's words when told them as it indexed them.
        m_dropWords.emplace(db,
                            "INSERT INTO lyrics(lyrics, rowid, words) VALUES ('delete', ?1, ?2)");
        m_dropFile.emplace(db, "DELETE FROM files WHERE id = ?1");
        m_addFile.emplace(db,
                          "INSERT INTO files(path, size, mtime, words, word_order)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)");
        m_addWords.emplace(db, "INSERT INTO lyrics(rowid, words) VALUES (?1, ?2)");
    } catch (const SqlError &) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        impl.knownRead = false;
        m_done = true;
        throw;
    }
}

WriteBatch::~WriteBatch()
{
    if (m_done)
        return;
    finishStatements();
    sqlite3_exec(m_impl.db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_impl.knownRead = false;
}

void WriteBatch::finishStatements()
{
    m_findEntry.reset();
    m_dropWords.reset();
    m_dropFile.reset();
    m_addFile.reset();
    m_addWords.reset();
}

void WriteBatch::dropEntry(const QString &path)
{
    m_findEntry->bind(1, path);
    if (!m_findEntry->step()) {
        m_findEntry->reset();
        return;
    }
    const qint64 id = m_findEntry->integer(0);
    const QByteArray words = m_findEntry->utf8(1).toByteArray();
    m_findEntry->reset();
    m_dropWords->bind(1, id).bind(2, QByteArrayView(words)).run();
    m_dropFile->bind(1, id).run();
}

void WriteBatch::drop(const QString &path)
{
    dropEntry(path);
    m_dropped.push_back(path);
}

void WriteBatch::write(const QString &path, const FileStamp &stamp, const IndexWords &words)
{
    if (!m_knownHolds || m_impl.known.contains(path))
        dropEntry(path);
    m_addFile->bind(1, path)
        .bind(2, stamp.size)
        .bind(3, stamp.modifiedNs)
        .bind(4, words.distinct())
        .bindBlob(5, words.order())
        .run();
    m_addWords->bind(1, qint64(sqlite3_last_insert_rowid(m_impl.db)))
        .bind(2, words.distinct())
        .run();
    m_written.emplace_back(path, stamp);
}

void WriteBatch::commit()
{
    finishStatements();
    runSql(m_impl.db, "COMMIT");
    m_done = true;
    if (!m_knownHolds) {
        m_impl.knownRead = false;
        return;
    }
    for (const QString &path : m_dropped)
        m_impl.known.remove(path);
    for (const auto &[path, stamp] : m_written)
        m_impl.known.insert(path, stamp);
}

} // namespace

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
        runSql(impl->db, "PRAGMA journal_mode = WAL");
        runSql(impl->db, "PRAGMA synchronous = NORMAL");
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

LyricsIndex::SyncResult LyricsIndex::sync(const PathList &paths, const Progress &progress,
                                          const Cancelled &cancelled, bool dropOthers)
{
    std::optional<QString> message;
    // A failure on the way rebuilds or bypasses the index and starts over; the second
    // failure (an index in memory that cannot be written) gives up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_impl)
            break;
        try {
            SyncResult result = syncOnce(paths, progress, cancelled, dropOthers);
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

LyricsIndex::SyncResult LyricsIndex::syncOnce(const PathList &files, const Progress &progress,
                                              const Cancelled &cancelled, bool dropOthers)
{
    SyncResult result;
    // A copy the survey's threads read while the writes below change the index's own.
    const QHash<QString, FileStamp> known = m_impl->entries();
    // Each path once when the other entries are looked at too (a repeat is looked at and
    // passed over); otherwise a path given twice is looked at twice and written once.
    std::optional<PathLookup> listed;
    if (dropOthers)
        listed.emplace(files);
    QSet<QString> written;
    // The entries whose paths the list holds: when that is all of them, no other is left.
    qsizetype knownListed = 0;

    std::optional<WriteBatch> batch;
    // Made at the first of several commits: a short sync commits once and copies its log
    // itself.
    std::optional<LogCopier> copier;
    QElapsedTimer sinceCommit;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    auto toWrite = [&]() -> WriteBatch & {
        if (!batch) {
            batch.emplace(*m_impl);
            sinceCommit.start();
        }
        return *batch;
    };
    auto commit = [&] {
        if (batch) {
            batch->commit();
            batch.reset();
        }
    };

    // The log is copied into the database by the copier while the sync writes, and what is
    // left of it once at the end, instead of every thousand pages on the way: the writes
    // never wait for the copying.
    const bool onFile = m_where == Where::File;
    if (onFile)
        runSql(m_impl->db, "PRAGMA wal_autocheckpoint = 0");
    const auto checkpointAgain = qScopeGuard([this, onFile, &result, &copier] {
        copier.reset();
        if (!onFile || !m_impl)
            return;
        if (result.read + result.dropped > 0)
            sqlite3_exec(m_impl->db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
        sqlite3_exec(m_impl->db, "PRAGMA wal_autocheckpoint = 1000", nullptr, nullptr, nullptr);
    });

    const SyncProgress total{0, int(listed ? listed->distinctCount() : files.size())};
    // The start is reported too, so that a stop asked for comes before the first file.
    if (progress)
        progress(total);
    {
        FileSurvey survey(files, known, FileSurvey::threadsFor(files.size()));
        int done = 0;
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (cancelled && cancelled()) {
                result.cancelled = true;
                break;
            }
            const FileLook &look = survey.take(i);
            if (listed && listed->isRepeat(i))
                continue;
            ++done;
            const QString &path = look.path;
            switch (look.state) {
            case FileLook::State::Unchanged:
                ++result.kept;
                ++knownListed;
                break;
            case FileLook::State::Read:
                if (dropOthers && known.contains(path))
                    ++knownListed;
                if (!dropOthers) {
                    if (written.contains(path))
                        break;
                    written.insert(path);
                }
                toWrite().write(path, look.stamp, look.words);
                ++result.read;
                break;
            case FileLook::State::Missing:
            case FileLook::State::Unreadable:
                ++result.unreadable;
                if (known.contains(path)) {
                    toWrite().drop(path);
                    ++result.dropped;
                    ++knownListed;
                }
                break;
            }
            if (batch && (batch->size() >= m_batchFiles || sinceCommit.elapsed() >= kBatchMs)) {
                commit();
                if (onFile) {
                    if (!copier)
                        copier.emplace(filenames::nativePath(m_path));
                    copier->committed();
                }
            }
            if (progress && sinceProgress.elapsed() >= kProgressMs) {
                progress({done, total.total});
                sinceProgress.restart();
            }
        }
    }
    if (result.cancelled || !dropOthers) {
        commit();
        return result;
    }
    // Entries of other paths whose files are gone.
    for (auto it = known.constBegin(); knownListed < known.size() && it != known.constEnd(); ++it) {
        if (!listed->contains(it.key()) && !statFile(it.key())) {
            toWrite().drop(it.key());
            ++result.dropped;
        }
    }
    commit();
    if (progress)
        progress({total.total, total.total});
    return result;
}

LyricsIndex::FindResult LyricsIndex::find(const QStringList &phrase)
{
    FindResult result;
    if (phrase.isEmpty() || !m_impl)
        return result;
    try {
        const QString expression = allWordsExpression(phrase);
        if (expression.isEmpty())
            return result;
        Statement match(m_impl->db,
                        "SELECT files.path, files.words, files.word_order FROM lyrics JOIN files"
                        " ON files.id = lyrics.rowid WHERE lyrics MATCH ?1");
        match.bind(1, expression);
        // One word that is one token as it stands: the full-text table's answer is exact.
        const bool exact = phrase.size() == 1 && isOneToken(phrase.first());
        const PhraseInOrder inOrder(phrase);
        while (match.step()) {
            if (exact || inOrder.heldBy(match.utf8(1), match.blob(2)))
                result.paths << match.text(0);
        }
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
        Statement words(m_impl->db, "SELECT words, word_order FROM files WHERE path = ?1");
        words.bind(1, path);
        if (words.step())
            return QString::fromUtf8(
                wordsInOrder(words.utf8(0), words.blob(1)).value_or(QByteArray()));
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
