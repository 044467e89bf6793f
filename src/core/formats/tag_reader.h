#pragma once

#include "core/formats/byte_source.h"

#include <QString>

namespace songrove::formats {

// The texts a song file's tags give; empty where they give none.
struct TagTexts {
    QString title;
    QString artist;
    QString album;
    QString comment;

    bool operator==(const TagTexts &) const = default;
};

// The kinds of file whose tags are read.
enum class TaggedKind {
    Mpeg, // MPEG audio: ID3v2 at the start, APE and ID3v1 at the end
    Mp4,  // MP4 and M4A: the iTunes-style atoms
};

// The most bytes a reader takes from one file: enough for the tags of any song, and no
// more whatever a damaged file claims.
inline constexpr qint64 kTagReadBudget = 4 * 1024 * 1024;

// The tags of a file, read through TagLib without its audio properties. A file that is
// not of that kind, or whose tags are damaged, gives what could be read (often nothing);
// never more than kTagReadBudget bytes are read. Texts that the tags store without an
// encoding of their own (ID3v1, Latin-1 frames of ID3v2) are decoded as UTF-8 when valid,
// else as Windows-1251.
TagTexts readTags(ByteSource &source, TaggedKind kind);

// The same read by TagLib's classes alone, looking for every tag wherever it may stand: the
// reference of the quicker reading above.
TagTexts readTagsByTagLib(ByteSource &source, TaggedKind kind);

} // namespace songrove::formats
