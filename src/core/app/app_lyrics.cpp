// The use cases of the lyrics: Find in lyrics.
#include "core/app/songrove_app.h"

#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/lyrics_search.h"
#include "core/lyrics/messages.h"
#include "core/lyrics/word_folding.h"
#include "core/search/lyrics_find.h"

namespace songrove::app {

LyricsQuery SongroveApp::lyricsQuery(const QString &text) const
{
    LyricsQuery query;
    query.phrase = lyrics::foldWords(text);
    if (query.phrase.isEmpty()) {
        query.fail(MessageKind::Information, lyricsmsg::kNoWords);
        return query;
    }
    // The files of the last query again, as far as the table still holds them.
    updateCataloguePaths(m_catalogue, m_lyricsFiles);
    query.files = m_lyricsFiles;
    return query;
}

LyricsFoundOutcome SongroveApp::showLyricsFound(const QStringList &foundFiles)
{
    LyricsFoundOutcome outcome;
    // What was typed since the last store goes to the stores first: the activation step
    // that shows the marks rebuilds the table from them.
    m_catalogue.StoreTable();
    outcome.rows = rowsOfFiles(m_catalogue, foundFiles);
    markFoundRows(m_catalogue, outcome.rows);
    activate();
    return outcome;
}

LyricsFoundOutcome SongroveApp::findInLyrics(lyrics::LyricsIndex &index, const QString &text,
                                             Progress &progress)
{
    const LyricsQuery query = lyricsQuery(text);
    if (!query.ok()) {
        LyricsFoundOutcome failed;
        static_cast<Outcome &>(failed) = query;
        return failed;
    }
    lyrics::SearchResult found;
    {
        ProgressScope scope(progress, query.files.size());
        found = lyrics::searchLyrics(
            index, query.files, query.phrase,
            [&scope](lyrics::LyricsIndex::SyncProgress at) { scope.step(at.done); },
            [&scope] { return scope.stopped(); });
    }
    if (found.cancelled) {
        LyricsFoundOutcome stopped;
        stopped.status = Status::Cancelled;
        return stopped;
    }
    LyricsFoundOutcome outcome = showLyricsFound(found.paths);
    for (const QString &message : found.messages)
        outcome.say(MessageKind::Warning, message);
    outcome.readable = found.readable;
    return outcome;
}

} // namespace songrove::app
