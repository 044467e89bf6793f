#pragma once

#include "core/formats/tag_reader.h"

#include <QByteArrayView>

#include <optional>

// The texts of the ID3v2 tags that nearly every MPEG file carries, read without TagLib,
// whose reading of them takes most of a scan's time over a collection of MP3+G songs.
namespace songrove::formats {

// The title, artist, album and comment (the TIT2, TPE1, TALB and COMM frames) of the ID3v2.3
// or 2.4 tag that tag begins with (its header and all its frames), as TagLib reads them,
// texts without an encoding of their own by decodeUndeclared. nullopt for a tag that is not
// plainly stored, which is left to TagLib: a flag in the tag's header or a frame's
// (unsynchronisation, an extended header, compression, encryption...), a frame of the four
// given twice, a text of several values, a size, frame name or text that is not valid, or a
// tag longer than its bytes.
std::optional<TagTexts> readPlainId3v2(QByteArrayView tag);

// The size that the ID3v2 tag at the start of head claims (its header and footer included),
// or 0 when head begins with no such tag.
qint64 id3v2TagSize(QByteArrayView head);

} // namespace songrove::formats
