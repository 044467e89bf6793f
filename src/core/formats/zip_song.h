#pragma once

#include "core/formats/byte_source.h"
#include "core/formats/tag_reader.h"

#include <QString>

namespace songrove::formats {

// What a .zip holds, as far as the catalogue is concerned.
enum class ZipContent {
    Pair,    // an .mp3 and a .cdg of the same base name in the same folder of the archive
    NoPair,  // a readable archive without such a pair: no song
    Damaged, // no readable archive: a song by its name only
};

struct ZipSong {
    ZipContent content = ZipContent::Damaged;
    QString mp3Entry; // the paths of the pair inside the archive
    QString cdgEntry;
    TagTexts tags; // of the .mp3, as far as they could be read
};

// The most entries of an archive looked at, the most bytes of the inner .mp3's start
// (its ID3v2 tag) and of the inner .mp3 as a whole read to reach its end tags.
inline constexpr qint64 kZipMaxEntries = 65536;
inline constexpr qint64 kZipMaxHead = 1024 * 1024;
inline constexpr qint64 kZipMaxStreamed = 32 * 1024 * 1024;

// Lists the archive and reads the tags of the first pair's .mp3 without unpacking it to a
// file: its start and, when those give no title or no artist, its end (by seeking where it
// is stored, else by reading through it up to kZipMaxStreamed bytes).
ZipSong readZipSong(ByteSource &source);

} // namespace songrove::formats
