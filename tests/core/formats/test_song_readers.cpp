#include "core/formats/song_texts.h"
#include "core/formats/tag_reader.h"
#include "core/formats/ultrastar_header.h"
#include "core/formats/zip_song.h"

#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using namespace songrove::formats;
using namespace songrove::fixtures;

namespace {

TagTexts tagsOf(const QByteArray &file, TaggedKind kind)
{
    MemorySource source(file);
    return readTags(source, kind);
}

const NamePattern kPattern(u"%singer% - %song%");

std::optional<SongTexts> textsOf(SongFormat format, const QByteArray &file, const QString &name)
{
    MemorySource source(file);
    return readSongTexts(format, source, name, kPattern);
}

TEST(TagReaderTest, Id3v2Id3v1AndMp4)
{
    const SongTags tags{"Белые ночи", "Хор Ладога", "Сборник", "Live"};
    const TagTexts expected{tags.title, tags.artist, tags.album, tags.comment};
    EXPECT_EQ(tagsOf(taggedMp3(tags, Id3::V2), TaggedKind::Mpeg), expected);
    EXPECT_EQ(tagsOf(taggedMp3({"Waterloo", "Abba", "", ""}, Id3::V1), TaggedKind::Mpeg),
              (TagTexts{"Waterloo", "Abba", "", ""}));
    EXPECT_EQ(tagsOf(taggedMp4(tags), TaggedKind::Mp4), expected);
    EXPECT_EQ(tagsOf(mpegFrames(), TaggedKind::Mpeg), TagTexts{});
    // Tags that are neither at the start nor an ID3v1 tag at the end are looked for too.
    EXPECT_EQ(tagsOf(taggedMp3({"Ape", "Tagged", "", ""}, Id3::Ape), TaggedKind::Mpeg),
              (TagTexts{"Ape", "Tagged", "", ""}));
    const QByteArray afterJunk = QByteArray(700, 'j') + taggedMp3({"Late", "Tag", "", ""});
    EXPECT_EQ(tagsOf(afterJunk, TaggedKind::Mpeg).title, "Late");
}

TEST(TagReaderTest, TextsWithoutAnEncodingAreUtf8OrWindows1251)
{
    const QByteArray cyrillic = mpegFrames() + id3v1Raw(win1251("Миллион роз"), win1251("Алла"));
    EXPECT_EQ(tagsOf(cyrillic, TaggedKind::Mpeg), (TagTexts{"Миллион роз", "Алла", "", ""}));
    const QByteArray utf8 = mpegFrames() + id3v1Raw("Ёлка", "Hi");
    EXPECT_EQ(tagsOf(utf8, TaggedKind::Mpeg).title, "Ёлка");
}

TEST(TagReaderTest, DamagedFilesGiveWhatCouldBeRead)
{
    QByteArray tagged = taggedMp3({"Waterloo", "Abba", "", ""}, Id3::V2);
    const QList<QByteArray> damaged = {
        QByteArray(),
        QByteArray("ID3"),
        tagged.left(20),
        // A tag that claims far more bytes than the file has.
        QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + tagged.mid(10),
        QByteArray(5000, '\xff'),
        taggedMp4({"T", "A", "", ""}).left(40),
    };
    for (const QByteArray &file : damaged) {
        tagsOf(file, TaggedKind::Mpeg);
        tagsOf(file, TaggedKind::Mp4);
    }
    // A name row all the same.
    EXPECT_EQ(textsOf(SongFormat::Mp3g, tagged.left(20), "Abba - Waterloo.mp3"),
              (SongTexts{"Waterloo", "Abba", "", ""}));
}

TEST(ZipSongTest, FindsThePairAndReadsTheInnerTags)
{
    const QByteArray mp3 = taggedMp3({"Waterloo", "Abba", "Gold", ""}, Id3::V2, 400);
    for (const bool store : {false, true}) {
        const QByteArray zip = zipArchive(
            {{"readme.txt", "hello"}, {"disc/Song.CDG", cdgPackets()}, {"disc/Song.mp3", mp3}},
            store);
        MemorySource source(zip);
        const ZipSong song = readZipSong(source);
        EXPECT_EQ(song.content, ZipContent::Pair);
        EXPECT_EQ(song.mp3Entry, "disc/Song.mp3");
        EXPECT_EQ(song.cdgEntry, "disc/Song.CDG");
        EXPECT_EQ(song.tags, (TagTexts{"Waterloo", "Abba", "Gold", ""})) << store;
    }
}

TEST(ZipSongTest, EndTagsAreReachedStoredOrCompressed)
{
    // Only an ID3v1 tag, at the end of an .mp3 longer than the part read from its start.
    const QByteArray mp3 = mpegFrames(200) + id3v1Raw(win1251("Песня"), "Singer");
    for (const bool store : {false, true}) {
        const QByteArray zip = zipArchive({{"Песня.mp3", mp3}, {"Песня.cdg", cdgPackets()}}, store);
        MemorySource source(zip);
        const ZipSong song = readZipSong(source);
        ASSERT_EQ(song.content, ZipContent::Pair);
        EXPECT_EQ(song.mp3Entry, "Песня.mp3");
        EXPECT_EQ(song.tags.title, "Песня") << store;
        EXPECT_EQ(song.tags.artist, "Singer");
    }
}

TEST(ZipSongTest, WithoutAPairOrDamaged)
{
    const QByteArray cdg = cdgPackets();
    const QByteArray mp3 = mpegFrames();
    struct Case {
        const char *name;
        QByteArray zip;
        ZipContent content;
    };
    const QByteArray good = zipArchive({{"a.mp3", mp3}, {"a.cdg", cdg}});
    // A stored .mp3 whose packed size in the directory is 0, its size as it was.
    QByteArray sizes = zipArchive({{"a.mp3", mpegFrames(16)}, {"a.cdg", cdg}}, true);
    sizes.replace(sizes.indexOf("PK\x01\x02") + 20, 4, QByteArray(4, '\0'));
    const Case cases[] = {
        {"lone mp3", zipArchive({{"a.mp3", mp3}}), ZipContent::NoPair},
        {"other base", zipArchive({{"a.mp3", mp3}, {"b.cdg", cdg}}), ZipContent::NoPair},
        {"other folder", zipArchive({{"x/a.mp3", mp3}, {"y/a.cdg", cdg}}), ZipContent::NoPair},
        {"empty archive", QByteArray("PK\x05\x06") + QByteArray(18, '\0'), ZipContent::NoPair},
        {"not a zip", "PK\x03\x04 nothing else", ZipContent::Damaged},
        {"cut short", good.left(good.size() - 30), ZipContent::Damaged},
        {"empty file", QByteArray(), ZipContent::Damaged},
        {"stored sizes that disagree", sizes, ZipContent::Pair},
    };
    for (const Case &c : cases) {
        MemorySource source(c.zip);
        EXPECT_EQ(readZipSong(source).content, c.content) << c.name;
    }
    // A damaged archive is a song by its name, one without a pair no song.
    EXPECT_EQ(textsOf(SongFormat::ZippedMp3g, "garbage", "Abba - Waterloo.zip"),
              (SongTexts{"Waterloo", "Abba", "", ""}));
    EXPECT_EQ(textsOf(SongFormat::ZippedMp3g, cases[0].zip, "Abba - Waterloo.zip"), std::nullopt);
}

TEST(UltraStarTest, HeaderTextsInEitherEncoding)
{
    const QList<QByteArray> utf8Header = {"#TITLE:Миллион роз", "#ARTIST: Алла Пугачёва ",
                                          "#EDITION:SingStar", "#BPM:300"};
    const UltraStarHeader expected{"Миллион роз", "Алла Пугачёва", "SingStar"};
    EXPECT_EQ(readUltraStarHeader(ultraStarSong(utf8Header), true), expected);
    EXPECT_EQ(readUltraStarHeader("\xEF\xBB\xBF" + ultraStarSong(utf8Header, "\r\n"), true),
              expected);
    QList<QByteArray> cp1251Header;
    for (const QByteArray &line : utf8Header)
        cp1251Header << win1251(QString::fromUtf8(line));
    EXPECT_EQ(readUltraStarHeader(ultraStarSong(cp1251Header), true), expected);
    // Keys in any case; the first of a key given twice.
    EXPECT_EQ(
        readUltraStarHeader(ultraStarSong({"#title:One", "#Artist:Two", "#TITLE:Three"}), true),
        (UltraStarHeader{"One", "Two", ""}));
}

TEST(UltraStarTest, NotASongWithoutBothHeaders)
{
    EXPECT_EQ(readUltraStarHeader(ultraStarSong({"#TITLE:One"}), true), std::nullopt);
    EXPECT_EQ(readUltraStarHeader("Just some notes\n#TITLE:x\n#ARTIST:y\n", true), std::nullopt);
    EXPECT_EQ(readUltraStarHeader("", true), std::nullopt);
    EXPECT_EQ(readUltraStarHeader("#TITLE One\n#ARTIST Two\n", true), std::nullopt);
    // The header ends at the first note: headers after it do not count.
    EXPECT_EQ(readUltraStarHeader(": 0 1 2 x\n#TITLE:a\n#ARTIST:b\n", true), std::nullopt);
    // A last line cut by the end of what was read is left out, unless that is the whole file.
    EXPECT_EQ(readUltraStarHeader("#TITLE:a\n#ARTIST:b", false), std::nullopt);
    EXPECT_EQ(readUltraStarHeader("#TITLE:a\n#ARTIST:b", true), (UltraStarHeader{"a", "b", ""}));
    // Blank lines inside the header are passed over.
    EXPECT_EQ(readUltraStarHeader("#TITLE:a\n\n#ARTIST:b\n: 0 1 2 x\n", true),
              (UltraStarHeader{"a", "b", ""}));
    // The song's texts: a text file without the header is no song; an empty title comes
    // from the name.
    EXPECT_EQ(textsOf(SongFormat::UltraStar, "plain text\n", "Abba - Waterloo.txt"), std::nullopt);
    EXPECT_EQ(textsOf(SongFormat::UltraStar, ultraStarSong({"#TITLE:", "#ARTIST:Abba"}),
                      "Abba - Waterloo.txt"),
              (SongTexts{"Waterloo", "Abba", "", ""}));
}

TEST(SongTextsTest, VideosByTagsOrName)
{
    EXPECT_EQ(textsOf(SongFormat::Video, taggedMp4({"Volare", "Gipsy Kings", "", ""}), "x.mp4"),
              (SongTexts{"Volare", "Gipsy Kings", "", ""}));
    EXPECT_EQ(textsOf(SongFormat::Video, "no matter what", "Gipsy Kings - Volare.mkv"),
              (SongTexts{"Volare", "Gipsy Kings", "", ""}));
}

} // namespace

namespace {

// The cached reads of a file give what plain reads give, at every place and length that
// crosses the ends of what is cached, whatever part of the start was given as read.
TEST(FileSourceTest, CachedReadsAreTheFilesBytes)
{
    QTemporaryDir dir;
    for (const qint64 size :
         {qint64(0), qint64(100), FileSource::kCachedBytes - 1, FileSource::kCachedBytes + 1,
          2 * FileSource::kCachedBytes + 5, 5 * FileSource::kCachedBytes}) {
        QByteArray bytes(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 251) & 0xff);
        const QString path = dir.filePath(QString::number(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        for (const qint64 wanted : {qint64(0), qint64(10), qint64(8192)}) {
            const qint64 given = std::min(size, wanted);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            ASSERT_GE(fd, 0);
            FileSource source(fd, size, QByteArrayView(bytes).first(given));
            MemorySource plain(bytes);
            const qint64 k = FileSource::kCachedBytes;
            for (const qint64 offset :
                 {qint64(0), qint64(5), given - 1, given, k - 3, k, k + 1, size - k - 1, size - k,
                  size - 130, size - 128, size - 1, size, size + 3}) {
                for (const qint64 length : {qint64(1), qint64(3), qint64(128), k, 3 * k}) {
                    QByteArray a(length, 'x'), b(length, 'x');
                    const qint64 got = source.readAt(offset, a.data(), length);
                    ASSERT_EQ(got, plain.readAt(offset, b.data(), length))
                        << size << " " << given << " " << offset << " " << length;
                    ASSERT_EQ(a.left(std::max<qint64>(got, 0)), b.left(std::max<qint64>(got, 0)));
                }
            }
            ::close(fd);
        }
    }
}

} // namespace
