#include "core/lyrics/lyrics_search.h"

#include <QSet>

namespace songrove::lyrics {

SearchResult searchLyrics(LyricsIndex &index, const QStringList &files, const QStringList &phrase,
                          const LyricsIndex::Progress &progress,
                          const LyricsIndex::Cancelled &cancelled)
{
    SearchResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Only the files given: the entries of other lists wait for their next refresh.
        const LyricsIndex::SyncResult synced = index.sync(files, progress, cancelled, false);
        if (synced.message)
            result.messages << *synced.message;
        if (synced.cancelled) {
            result.cancelled = true;
            return result;
        }
        result.readable = synced.read + synced.kept;
        LyricsIndex::FindResult found = index.find(phrase);
        if (!found.message) {
            // The index may hold other lists' files too: only the files given count, in
            // their order, each once.
            QSet<QString> holding(found.paths.begin(), found.paths.end());
            for (const QString &path : files) {
                if (holding.remove(path))
                    result.paths << path;
            }
            return result;
        }
        result.messages << *found.message;
    }
    return result;
}

} // namespace songrove::lyrics
