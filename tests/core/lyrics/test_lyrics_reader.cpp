/*
 * Builds Karaoke MIDI files in memory, runs them through the lyrics reader and compares the
 * laid-out text and the read status. The helpers below turn lists of syllables into tracks and
 * tracks into file bytes, and a table of cases feeds these to one parameterised check. Separate
 * tests cover long files, generated songs and a file cut at every length. The last tests check the
 * UTF-8 validity rules and reading from disk, where the file's stamp has to agree with one taken
 * by path alone.
 */
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_reader.h"

#include "fixtures/kar_builder.h"
#include "fixtures/lyrics_songs.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::fixtures;
using lyrics::ReadStatus;

namespace {

// The text ends at its first zero byte, so byte strings that hold zeros are built with an explicit
// length instead.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// The literal is UTF-8 like the source text and goes through QString, so the result holds the same
// letters in the one-byte code page.
QByteArray cyr(const char *text)
{
    return win1251(QString::fromUtf8(text));
}

// A track of lyric events (FF 05), each after 24 ticks.
TrackBuilder lyricTrack(const QList<QByteArray> &syllables)
{
    TrackBuilder track;
    // 24 is below 128, so the delta time fits in a single variable-length byte.
    for (const QByteArray &s : syllables)
        track.meta(Meta::Lyric, s, QByteArray(1, char(24)));
    return track;
}

// Like lyricTrack, but with plain text events, which count as lyrics only in a track that has no
// lyric events.
TrackBuilder textTrack(const QList<QByteArray> &texts)
{
    TrackBuilder track;
    for (const QByteArray &t : texts)
        track.text(t, QByteArray(1, char(24)));
    return track;
}

// Tracks are written in list order. That order matters to the cases where two tracks hold equally
// many syllables, because the first of them wins.
QByteArray fileOf(std::initializer_list<TrackBuilder> tracks)
{
    KarBuilder file;
    for (const TrackBuilder &t : tracks)
        file.track(t);
    return file.bytes();
}

// Titles and infos are filled in although the expected text holds none of them, so a header that
// leaked into the lyrics would fail the comparison.
SoftKaraoke softSong(QList<QByteArray> lyrics)
{
    SoftKaraoke song;
    song.titles = {"Only Fools", "The Crooners", "Songrove"};
    song.infos = {"Demo"};
    song.lyrics = std::move(lyrics);
    return song;
}

struct ReaderCase {
    const char *name;
    QByteArray file;
    QString text;
    // Cases that give no status expect a file read to its end without damage.
    ReadStatus status = ReadStatus::Whole;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its name instead
// of dumping the object's bytes.
void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class Reader : public testing::TestWithParam<ReaderCase>
{
};

TEST_P(Reader, GivesTheLyricsByTheRules)
{
    const ReaderCase &c = GetParam();
    const lyrics::Lyrics read = lyrics::readLyrics(c.file);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.status, c.status);
    // The quick check has to agree with the full read in every case, including damaged files: it
    // is true exactly when some text comes out.
    EXPECT_EQ(lyrics::hasLyrics(c.file), !c.text.isEmpty());
}

// Keeps everything up to and including the first occurrence of the marker. The marker must occur
// in the file: indexOf would otherwise give -1 and leave only the marker's length less one byte.
QByteArray cutAfter(const QByteArray &file, const QByteArray &marker)
{
    return file.left(file.indexOf(marker) + marker.size());
}

// Lays out as three lines, since the first mark has nothing before it to part from. The RIFF and
// cut cases share it, so their expected texts are this text or a beginning of it.
const QByteArray kFourLines = lyricEventsKar(
    {"\\Only ", "fools ", "/rush ", "in", "/But ", "I ", "can't ", "help"});

// Only a syllable's first character can be a mark: "//e" starts a line and leaves "/e", while
// "\\/f" is one backslash and a slash, giving an empty line and then "/f". CutInsideAnEvent keeps
// just "/B" of "/But ", and the incomplete syllable is dropped whole. In EventsOfEveryKind the
// trailing MTrk chunk holds one lyric event, so it loses to the track with two. Byte strings with
// embedded zeros pass their length, as they would otherwise end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Lyrics, Reader,
    testing::Values(
        // Soft Karaoke: text events, "@" headers left out, "\" and "/" marks.
        ReaderCase{"SoftKaraokeText",
                   softKaraokeKar(softSong({"\\Only ", "fools ", "/rush ", "in", "\\Wise ", "men ",
                                            "say"})),
                   QStringLiteral("Only fools\nrush in\n\nWise men say")},
        ReaderCase{
            "LyricEventsWithCrLf",
            lyricEventsKar({"Only ", "fools\r\n", "rush ", "in\r\n", "\r\n", "Wise", "\rmen\nsay"}),
            QStringLiteral("Only fools\nrush in\n\nWise\nmen\nsay")},
        ReaderCase{"TrailingSpacesAndEmptyLinesGo",
                   lyricEventsKar({"\r\n", "  \r\n", "\\", "la  ", "\r\n\r\n\r\n", "\\", "/la ",
                                   "\r\n", " "}),
                   QStringLiteral("la\n\nla")},
        ReaderCase{"OnlyTheLeadingMarkCounts", lyricEventsKar({"a/b", " c\\d", "//e", "\\/f"}),
                   QStringLiteral("a/b c\\d\n/e\n\n/f")},
        // The track with the most candidates, the first of equals.
        ReaderCase{"MostLyricEventsWin",
                   fileOf({lyricTrack({"one ", "two"}), lyricTrack({"three ", "four ", "five"}),
                           lyricTrack({"six ", "seven ", "eight"})}),
                   QStringLiteral("three four five")},
        // Lyric events make a track's candidates; text events count only without them.
        ReaderCase{"LyricEventsBeforeTextEvents",
                   fileOf({TrackBuilder(lyricTrack({"sung"})).text("a").text("b").text("c"),
                           lyricTrack({"x ", "y"})}),
                   QStringLiteral("x y")},
        ReaderCase{
            "TextEventsOfATrackWithoutLyricEvents",
            fileOf({lyricTrack({"x ", "y"}), textTrack({"@T Title", "one ", "two ", "three"})}),
            QStringLiteral("one two three")},
        ReaderCase{"AtTextsAreNoCandidates",
                   fileOf({textTrack({"@KMIDI KARAOKE FILE", "@V0100", "@IInfo", "@LENGL"})}),
                   QString()},
        // Each syllable decoded on its own: UTF-8 when valid, else Windows-1251.
        ReaderCase{"Utf8AndWindows1251Syllables",
                   lyricEventsKar({cyr("Белые "), utf8("ночи "), cyr("/ёлка "), utf8("Ёж"),
                                   QByteArray("caf\xE9", 4)}),
                   QString::fromUtf8("Белые ночи\nёлка Ёжcafй")},
        ReaderCase{"NotMidi", QByteArray("RIFF\x10\0\0\0RMIDdata", 16), QString(),
                   ReadStatus::NotMidi},
        // An .rmi: the MIDI file in the RIFF file's "data" chunk, behind other chunks.
        ReaderCase{"RiffMidi", riffMidi(kFourLines),
                   QStringLiteral("Only fools\nrush in\nBut I can't help")},
        ReaderCase{"RiffMidiCut", cutAfter(riffMidi(kFourLines), "rush "),
                   QStringLiteral("Only fools\nrush"), ReadStatus::Damaged},
        ReaderCase{"RiffWithoutMidi", riffMidi(kFourLines).replace("data", "DATA"), QString(),
                   ReadStatus::NotMidi},
        ReaderCase{"EmptyFile", QByteArray(), QString(), ReadStatus::NotMidi},
        ReaderCase{"NoLyrics", KarBuilder().track(melody(8)).bytes(), QString()},
        // A cut file gives what was read before the cut.
        ReaderCase{"CutInsideTheLyricsTrack", cutAfter(kFourLines, "/But "),
                   QStringLiteral("Only fools\nrush in\nBut"), ReadStatus::Damaged},
        ReaderCase{"CutInsideAnEvent", kFourLines.left(kFourLines.indexOf("/But ") + 2),
                   QStringLiteral("Only fools\nrush in"), ReadStatus::Damaged},
        ReaderCase{"CutInsideAChunkHeader",
                   (KarBuilder().track(lyricTrack({"a ", "b"})).bytes() + "MTr"),
                   QStringLiteral("a b"), ReadStatus::Damaged},
        // Damage inside one track ends that track; the chunk lengths still find the next.
        ReaderCase{"BadEventEndsItsTrackOnly",
                   fileOf({TrackBuilder(lyricTrack({"lost ", "one"}))
                               .raw(QByteArray("\x00\xF4", 2))
                               .meta(Meta::Lyric, "after"),
                           lyricTrack({"two"})}),
                   QStringLiteral("lost one"), ReadStatus::Damaged},
        ReaderCase{"DataByteWithoutStatus",
                   fileOf({TrackBuilder().raw(QByteArray("\x00\x3C\x64", 3)).meta(Meta::Lyric, "x"),
                           lyricTrack({"kept"})}),
                   QStringLiteral("kept"), ReadStatus::Damaged},
        ReaderCase{"VarLengthTooLong",
                   fileOf({TrackBuilder(lyricTrack({"before"}))
                               .raw(QByteArray("\xFF\xFF\xFF\xFF\x00", 5))}),
                   QStringLiteral("before"), ReadStatus::Damaged},
        // Everything a track may hold besides lyrics: sysex, other meta events, running
        // status, program changes; foreign chunks between tracks.
        ReaderCase{"EventsOfEveryKind",
                   KarBuilder()
                       .track(TrackBuilder()
                                  .raw(QByteArray("\x00\xF0\x03\x7E\x7F\xF7", 6))
                                  .raw(QByteArray("\x00\xC0\x05\x00\xD0\x40", 6))
                                  .meta(Meta::Lyric, "la ")
                                  .raw(QByteArray("\x00\x90\x3C\x64\x10\x3E\x64\x10\x3C\x00", 10))
                                  .meta(Meta::Copyright, "(c)")
                                  .meta(Meta::Lyric, "la")
                                  .raw(QByteArray("\x00\xF7\x01\x00", 4)))
                       .trailer(QByteArray("XFIH\0\0\0\x02zz", 10)
                                + QByteArray("MTrk\0\0\0\x05\x00\xFF\x05\x01!", 13))
                       .bytes(),
                   QStringLiteral("la la")},
        // Events after the end of track are not read.
        ReaderCase{"EndOfTrackEndsTheTrack",
                   fileOf({TrackBuilder(lyricTrack({"sung"}))
                               .raw(QByteArray("\x00\xFF\x2F\x00", 4))
                               .meta(Meta::Lyric, " never")}),
                   QStringLiteral("sung")}));

// A plain TEST may use the name Reader beside the parameterised fixture because the instantiated
// suite is registered as Lyrics/Reader.
TEST(Reader, ReadsTheWholeFileNotOnlyItsFirstBlock)
{
    QList<QByteArray> syllables;
    for (int i = 0; i < 3000; ++i)
        syllables << QByteArray("/line ") + QByteArray::number(i);
    const QByteArray file = lyricEventsKar(syllables);
    // Guards the premise: were the file 32768 bytes or shorter, the checks below would say little
    // about reading past the first block.
    ASSERT_GT(file.size(), 8192 * 4);
    const QString text = lyrics::readLyrics(file).text;
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nline 2999")));
    // 3000 lines have 2999 breaks between them, because the first syllable's mark adds no break at
    // the start.
    EXPECT_EQ(text.count(u'\n'), 2999);
}

TEST(Reader, MadeUpSongsReadAsTheyWereWritten)
{
    // The generator is seeded, so the seed in a failure message is enough to build the same song
    // again.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const MadeUpSong song = madeUpSong(seed, 10, 40);
        EXPECT_EQ(lyrics::readLyrics(song.bytes).text, song.text) << "seed " << seed;
    }
}

// Every prefix of a file is a cut file: never a crash, and what is read is the lyrics up to
// the cut: the syllables read lay out as the start of the whole text.
TEST(Reader, EveryCutGivesAPrefixOfTheLyrics)
{
    const MadeUpSong song = madeUpSong(7, 4, 8);
    const QString whole = lyrics::readLyrics(song.bytes).text;
    // Starts at the empty file and stops one byte short of the whole one, so no cut may report
    // Whole. Each length is read from the beginning, which makes the cost grow with the square of
    // the file's size.
    for (qsizetype n = 0; n < song.bytes.size(); ++n) {
        const lyrics::Lyrics cut = lyrics::readLyrics(song.bytes.left(n));
        // Empty text is a prefix too, so cuts before the first syllable pass here and are held
        // only by the status check.
        EXPECT_TRUE(whole.startsWith(cut.text)) << "cut at " << n;
        EXPECT_NE(cut.status, ReadStatus::Whole) << "cut at " << n;
    }
}

TEST(Utf8, ValidAndInvalidForms)
{
    EXPECT_TRUE(lyrics::isValidUtf8(""));
    EXPECT_TRUE(lyrics::isValidUtf8("plain"));
    // One character each of two, three and four bytes: U+0401, U+20AC and U+1F3A4.
    EXPECT_TRUE(lyrics::isValidUtf8("\xD0\x81\xE2\x82\xAC\xF0\x9F\x8E\xA4"));
    // In order: two overlong forms, a surrogate (U+D800), a value above U+10FFFF, two sequences
    // that end too early, a continuation byte with no lead, a five-byte form and a byte that UTF-8
    // never uses.
    for (const char *bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0",
                            "\xE2\x82", "\x80", "\xF8\x88\x80\x80\x80", "\xFF"})
        EXPECT_FALSE(lyrics::isValidUtf8(bad)) << QByteArray(bad).toHex().constData();
}

TEST(LyricsFile, ReadsARegularFileAndSaysWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.kar"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lyricEventsKar({"la ", "la"}));
    // Closing flushes the buffered bytes, so the read below and the size compared with the stamp
    // see the complete file.
    file.close();

    const lyrics::LyricsFile read = lyrics::readLyricsFile(path);
    ASSERT_TRUE(read.lyrics);
    EXPECT_EQ(read.lyrics->text, QStringLiteral("la la"));
    EXPECT_EQ(read.stamp.size, file.size());
    EXPECT_EQ(lyrics::statFile(path), read.stamp);

    // The same object serves the failing paths here and the folder changes below, so whatever it
    // remembers of one folder must not leak into the answers for another.
    lyrics::FolderStamps stamps;
    // A missing file and a folder must both come back without lyrics, with a reason and without a
    // stamp.
    for (const QString &bad : {dir.filePath(QStringLiteral("missing.kar")), dir.path()}) {
        const lyrics::LyricsFile none = lyrics::readLyricsFile(bad);
        EXPECT_FALSE(none.lyrics);
        EXPECT_FALSE(none.reason.isEmpty());
        EXPECT_FALSE(lyrics::statFile(bad));
        EXPECT_FALSE(stamps.stamp(bad));
    }
    // Stamps read folder by folder are the files' own, in whatever order the folders come.
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    const QString other = dir.filePath(QStringLiteral("other/song.kar"));
    QFile second(other);
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    // Four bytes are enough because this file is only stamped, never read for lyrics. Both files
    // are called song.kar but differ in size, so a stamp taken from the wrong folder would not
    // match.
    second.write("MThd");
    second.close();
    // Going back and forth between the folders asks for each one again after the other. For no.kar
    // both sides must be empty.
    for (const QString &p :
         {path, other, path, other, dir.filePath(QStringLiteral("other/no.kar"))})
        EXPECT_EQ(stamps.stamp(p), lyrics::statFile(p)) << p.toStdString();
}

} // namespace
