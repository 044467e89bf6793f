#pragma once

#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/path_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// The full-text index of the songs' lyrics: an SQLite database with one entry per file,
// keyed by its path, size and modification time, that holds the file's folded words
// (word_folding.h): all of them, and each once in an FTS5 table. A find asks FTS5 for the
// files that hold every word of the phrase and keeps those whose words hold it in order.
// It lives in the user's cache folder and is only ever a copy of what the files say: a
// missing, damaged or foreign file is built anew, and one that cannot be used (locked by
// another program beyond the wait, unwritable) is replaced for the session by an index in
// memory, filled from the files. Two programs may use one index at once (write-ahead log,
// a wait for the other's write). One object is one connection: use it on one thread; a
// sync reads the files on a few threads of its own.
namespace songrove::lyrics {

// $XDG_CACHE_HOME/songrove/lyrics.sqlite (~/.cache/songrove/lyrics.sqlite).
QString defaultIndexPath();

class LyricsIndex
{
public:
    enum class Where {
        Closed,
        File,     // the index file
        InMemory, // a bypass for this session
    };

    LyricsIndex();
    ~LyricsIndex();
    LyricsIndex(const LyricsIndex &) = delete;
    LyricsIndex &operator=(const LyricsIndex &) = delete;

    // Opens the index file, creating it (and its folder) when missing. A damaged file is
    // built anew; one that cannot be used is bypassed. Returns what the user should be told
    // of either; nothing for a plain opening.
    std::optional<QString> open(const QString &path);
    // An index in memory only (a bypass, and for tests).
    void openInMemory();
    Where where() const { return m_where; }

    // How long a write waits for another program's write before the index is bypassed.
    void setBusyTimeoutMs(int ms);
    // The most files a sync writes in one transaction (for tests).
    void setBatchFiles(int files) { m_batchFiles = files; }

    struct SyncProgress {
        int done = 0;
        int total = 0;
    };
    struct SyncResult {
        int read = 0;       // files read (new or changed)
        int kept = 0;       // files whose entry was up to date
        int unreadable = 0; // files that could not be read (they have no entry)
        int dropped = 0;    // entries of vanished files removed
        bool cancelled = false;
        std::optional<QString> message; // a rebuild or bypass on the way
    };
    using Progress = std::function<void(SyncProgress)>;
    using Cancelled = std::function<bool()>;

    // Makes the index hold every path's lyrics as its file is now: new and changed files
    // are read, the entries of files that no longer exist are dropped (with dropOthers,
    // those of other paths as well). Progress is reported now and then; a cancelled sync
    // keeps what it wrote.
    SyncResult sync(const PathList &paths, const Progress &progress = {},
                    const Cancelled &cancelled = {}, bool dropOthers = true);
    SyncResult sync(const QStringList &paths, const Progress &progress = {},
                    const Cancelled &cancelled = {}, bool dropOthers = true)
    {
        return sync(PathList(paths), progress, cancelled, dropOthers);
    }

    struct FindResult {
        QStringList paths; // the indexed files whose lyrics hold the phrase
        std::optional<QString> message;
    };
    // The files whose folded words hold the phrase (folded words, one after the other).
    FindResult find(const QStringList &phrase);

    // The folded words the index holds for a path, if any (for tests and checks).
    std::optional<QString> wordsOf(const QString &path);
    int entryCount();

    // The connection and what it keeps in memory (lyrics_index.cpp).
    struct Impl;

private:
    std::optional<QString> openFile(const QString &path, bool secondTry);
    void openFresh(const QString &path);
    void close();
    std::optional<QString> recover(int code);
    SyncResult syncOnce(const PathList &paths, const Progress &progress, const Cancelled &cancelled,
                        bool dropOthers);

    std::unique_ptr<Impl> m_impl;
    Where m_where = Where::Closed;
    QString m_path;
    int m_busyTimeoutMs = 5000;
    // Few commits in a large sync, yet several, so that its log is copied as it goes.
    int m_batchFiles = 8192;
};

} // namespace songrove::lyrics
