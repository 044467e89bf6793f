#pragma once

#include "core/formats/byte_source.h"
#include "core/formats/name_pattern.h"
#include "core/formats/song_formats.h"
#include "core/formats/tag_reader.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace songrove::formats {

// The descriptive texts of a song's row: "Name of song", "Group or singer", "Made by..."
// and "Comments".
struct SongTexts {
    QString song;
    QString singer;
    QString madeBy;
    QString comments;

    bool operator==(const SongTexts &) const = default;
};

// The texts of a song from its tags (title, artist, album, comment), where the tags give
// no title or no artist completed from its base name by the pattern: the song and singer
// that are missing, and the id as the comments when the tags give none. A name the
// pattern does not fit gives its whole base name as the song, when that is missing.
SongTexts completeFromName(const TagTexts &tags, QStringView baseName, const NamePattern &pattern);

// A file name without its extension (the whole name when it has none).
QStringView baseNameOf(QStringView fileName);

// False for a file whose texts come from its name alone (a video without tags that are read).
bool readsContent(SongFormat format, QStringView fileName);

// The texts of a candidate of one of the formats read from its bytes (MIDI files are the
// scan's own: their texts come from the karaoke extraction), or nullopt when it is no song
// after all: a zip without a pair, a text file without the UltraStar header. Damaged tags
// or archives give a row from the name.
std::optional<SongTexts> readSongTexts(SongFormat format, ByteSource &source, QStringView fileName,
                                       const NamePattern &pattern);

} // namespace songrove::formats
