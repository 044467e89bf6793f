// The plain ID3v2 reader against TagLib's reading of the same tags.
#include "core/formats/id3v2_texts.h"
#include "core/formats/tag_reader.h"

#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace songrove::formats;
using namespace songrove::fixtures;

namespace {

// Writes the value big-endian with seven bits to a byte and the top bit of each byte clear, the
// form ID3v2 uses for sizes. The loop fills from the last byte backwards: 200 is 1 * 128 + 72, so
// it gives 0, 0, 1, 72. Bits above the 28th are dropped.
QByteArray syncsafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[i] = char(value & 0x7F);
    return bytes;
}

// Uses all eight bits of each byte, so 200 becomes 0, 0, 0, 0xC8. Below 128 the result is the same
// as that of syncsafe(), so only a longer frame can tell the two apart.
QByteArray plainSize(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A frame of a tag of the version; the size as the version writes it unless plain is set.
QByteArray frame(const char *name, const QByteArray &data, int version = 4, bool plain = false,
                 const QByteArray &flags = QByteArray(2, '\0'))
{
    const quint32 size = quint32(data.size());
    // The size counts the data alone, without the ten bytes of name, size and flags before it.
    return QByteArray(name, 4) + (version == 4 && !plain ? syncsafe(size) : plainSize(size)) + flags
        + data;
}

// The size in the header is syncsafe in each version, unlike the frame sizes. It covers the frames
// and the padding but not the ten header bytes.
QByteArray tag(const QByteArray &frames, int version = 4, char flags = 0, int padding = 32)
{
    const QByteArray body = frames + QByteArray(padding, '\0');
    return QByteArray("ID3") + char(version) + '\0' + flags + syncsafe(quint32(body.size())) + body;
}

// Adds no terminator; a caller that needs one appends two zero bytes itself.
QByteArray utf16(const QString &text, bool bigEndian, bool bom)
{
    QByteArray bytes;
    if (bom)
        bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        // Bytes go in one at a time because a Latin letter has a zero half, which would end a C
        // string.
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

// The leading byte names the encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 2 UTF-16
// big-endian, 3 UTF-8.
QByteArray text(char encoding, const QByteArray &bytes)
{
    return QByteArray(1, encoding) + bytes;
}

// The terminator is the number of zero bytes that end the description: 1 for single-byte encodings
// and UTF-8, 2 for UTF-16.
QByteArray comment(char encoding, const QByteArray &description, const QByteArray &body,
                   int terminator = 1)
{
    return QByteArray(1, encoding) + "eng" + description + QByteArray(terminator, '\0') + body;
}

// The album and the comment are plain ASCII with a one-byte terminator, so only encodings 0 and 3
// give well-formed frames here.
QByteArray fourFrames(int version, char encoding, const QByteArray &title, const QByteArray &artist)
{
    return frame("TIT2", text(encoding, title), version)
        + frame("TPE1", text(encoding, artist), version)
        + frame("TALB", text(encoding, "Album"), version)
        + frame("COMM", comment(encoding, "", "Note"), version);
}

struct Id3Case {
    const char *name;
    QByteArray file;
    bool plain; // read without TagLib
    QString title;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of a dump
// of the struct's bytes.
void PrintTo(const Id3Case &c, std::ostream *os)
{
    *os << c.name;
}

class PlainId3v2 : public testing::TestWithParam<Id3Case>
{
};

TEST_P(PlainId3v2, ReadsWhatTagLibReads)
{
    const Id3Case &c = GetParam();
    MemorySource source(c.file);
    const TagTexts reference = readTagsByTagLib(source, TaggedKind::Mpeg);
    // Checks the fixture first: the title TagLib finds must be the one written in the case, or the
    // comparisons below would prove little.
    EXPECT_EQ(reference.title, c.title);
    EXPECT_EQ(readTags(source, TaggedKind::Mpeg), reference);
    const std::optional<TagTexts> plain = readPlainId3v2(c.file);
    // A case with plain unset demands that the reader gives up, not that it returns a partial
    // result.
    EXPECT_EQ(plain.has_value(), c.plain);
    if (plain) {
        EXPECT_EQ(plain->title, c.title);
    }
}

const QByteArray kAudio = mpegFrames(4);
const QString kCyrillic = QStringLiteral("Миллион роз");

// Literals holding a zero byte are given their length, or they would end at that zero.
// PlainSizesIn24 needs its 200 letters: 201 bytes of data is a size that the two encodings write
// differently. In Version22 the 11 is a three-byte name, a three-byte size and five bytes of data.
// CutShort keeps 30 bytes: the tag header, the whole 14-byte title frame and six bytes of the next
// frame's header.
INSTANTIATE_TEST_SUITE_P(
    Tags, PlainId3v2,
    testing::Values(
        Id3Case{"WrittenByTagLib", taggedMp3({kCyrillic, "Алла", "Альбом", "Живьём"}), true,
                kCyrillic},
        Id3Case{"WithId3v1TooWhichFillsTheGaps",
                tag(frame("TIT2", text(0, "Title"))) + kAudio + id3v1Raw("x", "From v1"), true,
                "Title"},
        Id3Case{"Latin1In23", tag(fourFrames(3, 0, "Waterloo", "Abba"), 3) + kAudio, true,
                "Waterloo"},
        Id3Case{"Windows1251WithoutAnEncoding",
                tag(fourFrames(3, 0, win1251(kCyrillic), win1251("Алла")), 3) + kAudio, true,
                kCyrillic},
        Id3Case{"Utf16WithByteOrderMarks",
                tag(frame("TIT2", text(1, utf16(kCyrillic, false, true) + QByteArray(2, '\0')), 3)
                        + frame("COMM",
                                comment(1, utf16("Desc", false, true),
                                        utf16("Коммент", false, true), 2),
                                3),
                    3)
                    + kAudio,
                true, kCyrillic},
        Id3Case{"Utf16BigEndian",
                tag(frame("TIT2", text(1, utf16(kCyrillic, true, true)))
                    + frame("TPE1", text(2, utf16("Алла", true, false))))
                    + kAudio,
                true, kCyrillic},
        Id3Case{"TrailingZerosAndBlanks",
                tag(frame("TIT2", text(3, " Song  " + QByteArray(3, '\0')))) + kAudio, true,
                "Song"},
        Id3Case{"OtherFramesBetween",
                tag(frame("TXXX", text(0, QByteArray("key\0value", 9)))
                    + frame("APIC", QByteArray(3000, 'p')) + fourFrames(4, 3, "After", "Art"))
                    + kAudio,
                true, "After"},
        Id3Case{"EmptyText", tag(frame("TIT2", text(3, ""))) + kAudio, true, ""},
        // Everything else is TagLib's to read.
        Id3Case{"SeveralValues", tag(frame("TIT2", text(3, QByteArray("One\0Two", 7)))) + kAudio,
                false, "One Two"},
        Id3Case{"TwoComments",
                tag(frame("TIT2", text(0, "T")) + frame("COMM", comment(0, "desc", "first"))
                    + frame("COMM", comment(0, "", "second")))
                    + kAudio,
                false, "T"},
        Id3Case{"Unsynchronised", tag(fourFrames(3, 0, "Sync", "A"), 3, char(0x80)) + kAudio, false,
                "Sync"},
        Id3Case{"FrameFlags",
                tag(frame("TIT2", text(0, "Flagged"), 4, false, QByteArray("\0\x02", 2))) + kAudio,
                false, "Flagged"},
        Id3Case{"Version22",
                QByteArray("ID3\x02\0\0", 6) + syncsafe(11) + "TT2" + QByteArray("\0\0\x05", 3)
                    + text(0, "Tt22") + kAudio,
                false, "Tt22"},
        Id3Case{"PlainSizesIn24",
                tag(frame("TIT2", text(0, QByteArray(200, 'a')), 4, true)
                    + frame("TPE1", text(0, "Artist"), 4, true))
                    + kAudio,
                false, QString(200, u'a')},
        Id3Case{"Utf8WithByteOrderMark", tag(frame("TIT2", text(3, "\xEF\xBB\xBFSong"))) + kAudio,
                false, "Song"},
        Id3Case{"CutShort", tag(fourFrames(4, 0, "Cut", "A")).first(30), false, "Cut"}));

TEST(PlainId3v2Test, TagSizes)
{
    // Ten bytes of tag header, a frame of ten header bytes plus the encoding byte and "T", then
    // five of padding: 27.
    EXPECT_EQ(id3v2TagSize(tag(frame("TIT2", text(0, "T")), 4, 0, 5)), 10 + 12 + 5);
    // Flag 0x10 announces a ten-byte footer that the stored size leaves out: 10 + 100 + 10.
    EXPECT_EQ(id3v2TagSize(QByteArray("ID3\x04\0\x10", 6) + syncsafe(100)), 120); // a footer
    // The last size byte is 0xC8; its top bit is set, which no syncsafe number has, so this does
    // not count as a tag.
    EXPECT_EQ(id3v2TagSize(QByteArray("ID3\x04\0\0", 6) + plainSize(200)), 0);
    EXPECT_EQ(id3v2TagSize(kAudio), 0);
}

} // namespace
