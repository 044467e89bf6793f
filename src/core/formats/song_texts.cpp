/*
 * Gives a candidate file the texts of its row. readSongTexts picks a reader by format and hands
 * what it found, with the base name, to completeFromName, where the tags win and the name pattern
 * fills the gaps. Both MIDI formats read nothing here and end in nullopt.
 */
#include "core/formats/song_texts.h"

#include "core/formats/ultrastar_header.h"
#include "core/formats/zip_song.h"

#include <QByteArray>

#include <algorithm>

namespace songrove::formats {

QStringView baseNameOf(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in front starts no extension: ".mp4" stays whole, while "a.b.mp4" gives "a.b".
    return dot > 0 ? fileName.first(dot) : fileName;
}

SongTexts completeFromName(const TagTexts &tags, QStringView baseName, const NamePattern &pattern)
{
    SongTexts texts{tags.title, tags.artist, tags.album, tags.comment};
    // With both present the name is not matched at all, so empty comments stay empty even if the
    // name holds an id.
    if (!texts.song.isEmpty() && !texts.singer.isEmpty())
        return texts;
    if (const std::optional<NameParts> parts = pattern.match(baseName)) {
        if (texts.song.isEmpty())
            texts.song = parts->song;
        if (texts.singer.isEmpty())
            texts.singer = parts->singer;
        if (texts.comments.isEmpty())
            texts.comments = parts->id;
    } else if (texts.song.isEmpty()) {
        texts.song = baseName.trimmed().toString();
    }
    return texts;
}

bool readsContent(SongFormat format, QStringView fileName)
{
    return format != SongFormat::Video || hasExtension(fileName, u"mp4");
}

std::optional<SongTexts> readSongTexts(SongFormat format, ByteSource &source, QStringView fileName,
                                       const NamePattern &pattern)
{
    const QStringView base = baseNameOf(fileName);
    switch (format) {
    case SongFormat::Mp3g:
        return completeFromName(readTags(source, TaggedKind::Mpeg), base, pattern);
    case SongFormat::ZippedMp3g: {
        const ZipSong zip = readZipSong(source);
        // A damaged archive goes on with empty tags, so its texts come from the name.
        if (zip.content == ZipContent::NoPair)
            return std::nullopt;
        return completeFromName(zip.tags, base, pattern);
    }
    case SongFormat::UltraStar: {
        QByteArray head(std::min(source.size(), kUltraStarHeadBytes), '\0');
        const qint64 got = source.readAt(0, head.data(), head.size());
        head.resize(std::max<qint64>(got, 0));
        // At most 8192 bytes are read: a file of 300 is complete, one of 9000 is not, and a line
        // cut there is ignored.
        const std::optional<UltraStarHeader> header = readUltraStarHeader(
            head, head.size() >= source.size());
        if (!header)
            return std::nullopt;
        return completeFromName({header->title, header->artist, header->edition, {}}, base,
                                pattern);
    }
    case SongFormat::Video: {
        TagTexts tags;
        if (readsContent(format, fileName))
            tags = readTags(source, TaggedKind::Mp4);
        return completeFromName(tags, base, pattern);
    }
    case SongFormat::Kar:
    case SongFormat::Midi:
        break;
    }
    return std::nullopt;
}

} // namespace songrove::formats
