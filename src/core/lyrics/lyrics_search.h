#pragma once

#include "core/lyrics/lyrics_index.h"

#include <QStringList>

namespace songrove::lyrics {

struct SearchResult {
    QStringList paths;    // the files given whose lyrics hold the phrase
    int readable = 0;     // the files given that could be read
    QStringList messages; // rebuilds and bypasses of the index on the way
    bool cancelled = false;
};

// Brings the index up to date for the files, then finds the phrase (folded words) in them.
// When the index fails on the way it is rebuilt or bypassed and the search runs once more.
SearchResult searchLyrics(LyricsIndex &index, const QStringList &files, const QStringList &phrase,
                          const LyricsIndex::Progress &progress = {},
                          const LyricsIndex::Cancelled &cancelled = {});

} // namespace songrove::lyrics
