#include "core/scan/extraction.h"

#include "core/catalogue/row_writer.h"
#include "core/text/date_texts.h"
#include "core/text/file_names.h"
#include "fixtures/kar_builder.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <ctime>

using namespace songrove;
using namespace songrove::fixtures;

namespace {

const QByteArray kKarMaker = "Created with KarMaker: kmaker@kar.example.net";
const QByteArray kMakedBy = "maked by kar@example.net";

DescriptiveTexts extract(const QByteArray &block, const ExtractionOptions &options = {})
{
    return KaraokeTextExtractor(options).extract(block);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

struct ExtractionCase {
    const char *name;
    QByteArray file;
    QByteArray song, group, madeBy, comments;
};

void PrintTo(const ExtractionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Extraction : public testing::TestWithParam<ExtractionCase>
{
};

TEST_P(Extraction, GivesTheFourTexts)
{
    const ExtractionCase &c = GetParam();
    const DescriptiveTexts texts = extract(c.file);
    EXPECT_EQ(texts.song, c.song);
    EXPECT_EQ(texts.group, c.group);
    EXPECT_EQ(texts.madeBy, c.madeBy);
    EXPECT_EQ(texts.comments, c.comments);
}

// A Soft Karaoke file with the given words track (after a first track named "Soft Karaoke").
QByteArray softWithWords(const TrackBuilder &words)
{
    return KarBuilder()
        .track(TrackBuilder().trackName("Soft Karaoke").text("@KMIDI KARAOKE FILE"))
        .track(words)
        .bytes();
}

SoftKaraoke soft(QList<QByteArray> titles)
{
    SoftKaraoke s;
    s.titles = std::move(titles);
    return s;
}

// A file whose first FF 03 lies beyond the first block.
QByteArray nameBeyondBlock()
{
    TrackBuilder track;
    for (int i = 0; i < 1100; ++i)
        track.note(60, 10); // 8 bytes each
    track.trackName("Too Late").text("Group Name");
    return KarBuilder().track(track).bytes();
}

// A track name that runs across the end of the first block. Its length 8300 takes two
// bytes, C0 6C, and the second one ("l") is read as the first letter of the name.
QByteArray nameAcrossBlockEnd()
{
    QByteArray file = plainKar(QByteArray(8300, 'A'), "Group Name");
    return file;
}

const QByteArray kE0Delta = bytes({0xE0, 0x00});

INSTANTIATE_TEST_SUITE_P(
    Cases, Extraction,
    testing::Values(
        ExtractionCase{"plain four texts",
                       plainKar("Yellow River", "The Band", "Made By Me", "Some comment"),
                       "Yellow River", "The Band", "Made By Me", "Some comment"},
        ExtractionCase{"Cyrillic texts",
                       plainKar(win1251("Белые ночи"), win1251("Ансамбль"), "maker", "notes"),
                       win1251("Белые ночи"), win1251("Ансамбль"), "maker", "notes"},
        // Short made-by and comments stay when song and group are found.
        ExtractionCase{"short made-by and comments", plainKar("Song", "Group", "X", "Yz"), "Song",
                       "Group", "X", "Yz"},
        // A group of one or two characters is dropped; the fallback then applies its
        // thresholds (made-by 4, comments 5).
        ExtractionCase{"two-letter group", plainKar("Song", "AB", "Made", "Comments"), "Song", "",
                       "Made", "Comments"},
        ExtractionCase{"one-letter group", plainKar("Song", "A", "Mad", "Note"), "Song", "", "",
                       ""},
        ExtractionCase{"three-letter group", plainKar("Song", "ABC"), "Song", "ABC", "", ""},
        ExtractionCase{"KarMaker as second text", plainKar("Song", kKarMaker, "Made", "Comment"),
                       "Song", "", "Made", kKarMaker},
        ExtractionCase{"KarMaker as third text", plainKar("Song", "Group", kKarMaker), "Song",
                       "Group", "", kKarMaker},
        ExtractionCase{"KarMaker as second text with one more byte",
                       plainKar("Song", kKarMaker + "x", "Made"), "Song", "", "Made", kKarMaker},
        // The fourth text runs on into the next event: '@' as delta byte, then FF.
        ExtractionCase{"KarMaker as fourth text followed by junk",
                       karWithTexts({"Song", "Group", "Made", kKarMaker, "Next"},
                                    {kZeroDelta, kZeroDelta, kZeroDelta, kZeroDelta, "@"}),
                       "Song", "Group", "Made", kKarMaker},
        ExtractionCase{"maked-by as fourth text with a tail",
                       plainKar("Song", "Group", "Made", kMakedBy + "??"), "Song", "Group", "Made",
                       kMakedBy},
        ExtractionCase{"fourth text exactly the signature",
                       plainKar("Song", "Group", "Made", kKarMaker), "Song", "Group", "Made",
                       kKarMaker},
        // "$" ends the first segment early: the cut moves into the odd segments.
        ExtractionCase{"dollar in the song", plainKar("Song$Name", "Group", "Made", "Comments"),
                       "Song", "", "", ""},
        // Two cuts shift the texts by one pair: group, made-by, comments take the next texts.
        ExtractionCase{"two cuts shift by a pair", plainKar("Song$x[Name", "Group", "Made By"),
                       "Song", "ame", "Group", "Made By"},
        ExtractionCase{"bracket in the group", plainKar("Song", "Gr[oup", "Made", "Comments"),
                       "Song", "", "", ""},
        // A delta byte inside the segment set runs into the next event.
        ExtractionCase{"delta byte inside the set",
                       karWithTexts({"Song", "Group"}, {kZeroDelta, "A"}),
                       "Song" + bytes({'A', 0xFF}), "", "", ""},
        ExtractionCase{"no FF 03",
                       KarBuilder().track(TrackBuilder().text("Song Text").text("Group")).bytes(),
                       "", "", "", ""},
        ExtractionCase{"not MIDI at all", "These are notes about karaoke, not a song.\n", "", "",
                       "", ""},
        ExtractionCase{"empty file", QByteArray(), "", "", "", ""},
        ExtractionCase{"FF 03 as the last two bytes", bytes({'M', 0xFF, 0x03}), "", "", "", ""},
        ExtractionCase{"name cut by the end of the file",
                       bytes({0xFF, 0x03, 0x05, 'S', 'o', 'n', 'g'}), "Song", "", "", ""},
        ExtractionCase{"name beyond the first block", nameBeyondBlock(), "", "", "", ""},
        ExtractionCase{"name across the block end", nameAcrossBlockEnd(),
                       "l" + QByteArray(8192 - 27, 'A'), "", "", ""},
        // Soft Karaoke: the titles after "@LENGL" give song, group, made-by (each cleaned).
        ExtractionCase{"Soft Karaoke three titles",
                       softKaraokeKar(soft({"Starlight Avenue", "Nora Vale", "Songrove demo"})),
                       "Starlight Avenue", "Nora Vale", "Songrove demo", ""},
        ExtractionCase{"Soft Karaoke four titles",
                       softKaraokeKar(soft({"Title One", "Singer", "Maker", "Comments"})),
                       "Title One", "Singer", "Maker", "Comments"},
        ExtractionCase{"Soft Karaoke short made-by",
                       softKaraokeKar(soft({"Title One", "Singer", "Abc"})), "Title One", "Singer",
                       "", ""},
        // A "T" text ending in "i" loses that letter with the delta byte after it.
        ExtractionCase{"Soft Karaoke made-by ending in i",
                       softKaraokeKar(soft({"Title One", "Singer", "Mini"})), "Title One", "Singer",
                       "", ""},
        ExtractionCase{"Soft Karaoke name without Words",
                       [] {
                           SoftKaraoke s = soft({"Only Title", "Only Group", "Only Maker"});
                           s.wordsTrack = false;
                           return softKaraokeKar(s);
                       }(),
                       "Only Title", "Only Group", "Only Maker", ""},
        ExtractionCase{"untitled counts as Soft Karaoke",
                       [] {
                           SoftKaraoke s = soft({"Some Title", "Some Group", "Some Maker"});
                           s.softName = "untitled";
                           return softKaraokeKar(s);
                       }(),
                       "Some Title", "Some Group", "Some Maker", ""},
        // One title: the text up to the next FF, delta bytes removed by the clean-up.
        ExtractionCase{"one title, E0 delta after a Latin text",
                       softWithWords(TrackBuilder()
                                         .trackName("Words")
                                         .text("@LENGL")
                                         .text("@TLatin Title")
                                         .text("\\lyric", kE0Delta)),
                       "Latin Title", "", "", ""},
        ExtractionCase{
            "one title, E0 delta after a short text",
            softWithWords(TrackBuilder().trackName("Words").text("@LENGL").text("@TAbc").text(
                "\\ly", kE0Delta)),
            "Abc" + bytes({0xE0}), "", "", ""},
        // Titles before "@LENGL" do not count; "@I" texts fill song and group.
        ExtractionCase{
            "titles before @LENGL",
            softWithWords(TrackBuilder().trackName("Words").text("@TEarly").text("@LENGL").text(
                "@TLate Title")),
            "Late Title", "", "", ""},
        // Marker pairs start at positions 1 to n - 2: "@T" as the last two bytes is no
        // title (made-by stays), one byte earlier it is (and empties song, group, made-by).
        ExtractionCase{"@T as the last two bytes", plainKar("Song Title", "", "Made by me") + "@T",
                       "Song Title", "", "Made by me", ""},
        ExtractionCase{"@T one byte before the end",
                       plainKar("Song Title", "", "Made by me") + "@Tx", "", "", "", ""},
        ExtractionCase{
            "info texts",
            KarBuilder()
                .track(
                    TrackBuilder().text("@I Info Song ").text("@IInfo Group").text("@Ithird info"))
                .bytes(),
            "Info Song", "Info Group", "", ""},
        ExtractionCase{"info texts for a missing group",
                       KarBuilder()
                           .track(TrackBuilder()
                                      .trackName("Song Name")
                                      .tempo(500000)
                                      .text("@Ifirst")
                                      .text("@IThe Group")
                                      .text("@Ilast"))
                           .bytes(),
                       "Song Name", "The Group", "", ""}));

TEST(ExtractionTest, ReadsOnlyTheBytesGiven)
{
    // Every prefix of a file is a short file of its own; none may make the extraction read
    // past its end (the sanitizer build checks the reads), and the texts come from the prefix.
    const QByteArray file = softKaraokeKar(
        soft({"Starlight Avenue", "Nora Vale", "Songrove demo", "Fourth"}));
    const KaraokeTextExtractor extractor;
    for (qsizetype n = 0; n <= file.size(); ++n) {
        const QByteArray prefix = file.left(n);
        const DescriptiveTexts texts = extractor.extract(QByteArrayView(prefix.constData(), n));
        for (const QByteArray *text : {&texts.song, &texts.group, &texts.madeBy, &texts.comments})
            ASSERT_TRUE(text->isEmpty() || prefix.contains(*text)) << "prefix " << n;
    }
}

TEST(ExtractionTest, SignaturesAreOptions)
{
    ExtractionOptions options;
    options.karMakerSignature = QStringLiteral("Made with Tool");
    EXPECT_EQ(extract(plainKar("Song", "Made with Tool", "Made"), options).comments,
              "Made with Tool");
    // The default signature is then an ordinary text.
    EXPECT_EQ(extract(plainKar("Song", kKarMaker, "Made"), options).group, kKarMaker);

    // Empty signatures recognise nothing (and do not empty the comments).
    options.karMakerSignature.clear();
    options.makedBySignature.clear();
    const DescriptiveTexts texts = extract(plainKar("Song", "Group", "Made", "Comments"), options);
    EXPECT_EQ(texts.comments, "Comments");

    EXPECT_EQ(ExtractionOptions().karMakerSignature.size(), 45);
    EXPECT_EQ(ExtractionOptions().makedBySignature.size(), 24);
}

struct CleanUpCase {
    QByteArray in;
    QByteArray out;
};

TEST(ExtractionTest, CleanUp)
{
    const CleanUpCase cases[] = {
        {"", ""},
        {"Hello world", "Hello world"},
        {"$~{}", "$~{}"}, // Latin though not in the segment set
        {bytes({0x00, 'a', 'b', 'c'}), ""},
        {bytes({'a', 'b', 'c', 0x01, 'd'}), "abc"},
        {bytes({'a', 'b', 'c', 'i', 0x01}), "abc"},
        {bytes({'a', 'b', 'c', 0xFF, 0x01}), "abc"},
        {bytes({'a', 'b', 0x7F}), "ab"},
        {bytes({'a', 'b', 0x98, 'c'}), "ab"},
        {bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0x00, 'x'}),
         bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2})},
        // The tail rule needs a score of 6: five Latin letters and one Cyrillic give 5.
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 0xE0, 0x01}),
         bytes({'a', 'b', 'c', 'd', 'e', 'f', 0xE0})},
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xE0, 0x01}), "abcdefg"},
        // It cuts at the first non-Latin character of the last five.
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xE0, 'x', 0xE1, 'y', 0x01}), "abcdefgh"},
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xE0, 'h', 'i', 'j', 'k', 'l', 0x01}),
         bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xE0, 'h', 'i', 'j', 'k', 'l'})},
        // No bad character: unchanged even with a Cyrillic tail.
        {bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xE0}),
         bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xE0})},
    };
    for (const CleanUpCase &c : cases)
        EXPECT_EQ(cleanUpText(c.in), c.out) << "input " << c.in.toHex(' ').toStdString();
}

TEST(ExtractionTest, MakesTheRow)
{
    StampTexts stamps(QLocale::c(), QTimeZone::utc());
    FileFacts file;
    file.name = QStringLiteral("Белые ночи.kar");
    file.location = locationOf(QStringLiteral("/music/ru"));
    file.size = 123456;
    file.modifiedSecs =
        QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc()).toSecsSinceEpoch();
    const StoredRow row = extractRow(plainKar(win1251("Белые ночи"), "Group", "Maker", "Comments"),
                                     file, KaraokeTextExtractor(), stamps);
    const StoredRow expected = {QStringLiteral("Белые ночи.kar"), QStringLiteral("/music/ru/"),
                                QStringLiteral("Белые ночи"),     QStringLiteral("Group"),
                                QStringLiteral("Maker"),          QStringLiteral("Comments"),
                                QStringLiteral("123456"),         QStringLiteral("5 Mar 2024"),
                                QStringLiteral("14:07:09")};
    EXPECT_EQ(row, expected);

    // Another stamp of the same formatter.
    QString date, time;
    stamps.format(file.modifiedSecs + 86400 + 1, date, time);
    EXPECT_EQ(date, QStringLiteral("6 Mar 2024"));
    EXPECT_EQ(time, QStringLiteral("14:07:10"));
}

// A scan writes each row straight into the row store: the same row as makeRow makes of the
// same texts, for names that are plain UTF-8 and names that are not, texts with and without
// Cyrillic, empty ones.
TEST(ExtractionTest, ScannedRowsAreTheRowsMadeOfTheirTexts)
{
    StampTexts stamps(QLocale::c(), QTimeZone::utc());
    struct File {
        QByteArray name;
        QByteArray kar;
        qint64 size;
        qint64 secs;
    };
    const File files[] = {
        {"name.kar", plainKar("Song", "Group", "Made by", "Comments"), 1234, 0},
        {"Белые ночи.kar", plainKar(win1251("Белые ночи"), win1251("Ёлка"), "", ""), 0, 86400},
        {"bad\xFF\xFEname.kar", plainKar("Song", "", "", "Comments"), -7, 86400 * 3},
        {"x.kar", QByteArray(), 99999999999, 86400 * 3 + 5},
    };
    Catalogue catalogue;
    {
        RowWriter rows = RowWriter::appendingToStore(catalogue);
        for (const File &f : files) {
            rows.addRow();
            rows.setRepeated(Column::Location, u"/music/");
            fillScannedRow(rows, f.name, KaraokeTextExtractor().extractViews(f.kar), f.size, f.secs,
                           stamps);
        }
    }
    ASSERT_EQ(catalogue.storedCount(), int(std::size(files)));
    for (int r = 1; r <= int(std::size(files)); ++r) {
        const File &f = files[r - 1];
        FileFacts facts;
        facts.name = filenames::fromBytes(f.name);
        facts.location = QStringLiteral("/music/");
        facts.size = f.size;
        facts.modifiedSecs = f.secs;
        EXPECT_EQ(catalogue.storedRow(r),
                  makeRow(KaraokeTextExtractor().extractViews(f.kar), facts, stamps))
            << r;
    }
}

// The folder and the date that rows repeat are written once, not once a row.
TEST(ExtractionTest, RepeatedFoldersAndDatesAreWrittenOnce)
{
    StampTexts stamps(QLocale::c(), QTimeZone::utc());
    const QByteArray file = plainKar("Song", "Group", "Made by", "Comments");
    const DescriptiveViews texts = KaraokeTextExtractor().extractViews(file);
    const QString folder = QStringLiteral("/music/") + QString(100, QLatin1Char('f')) + u'/';
    Catalogue catalogue;
    {
        RowWriter rows = RowWriter::appendingToStore(catalogue);
        for (int r = 0; r < 30000; ++r) {
            rows.addRow();
            rows.setRepeated(Column::Location, folder);
            fillScannedRow(rows, "n.kar", texts, 1234, 86400 * 3 + r, stamps);
        }
    }
    const StoredRow first = catalogue.storedRow(1);
    EXPECT_EQ(catalogue.storedRow(30000)[0], first[0]);
    EXPECT_EQ(catalogue.storedRow(30000)[1], folder);
    EXPECT_EQ(catalogue.storedRow(30000)[col(Column::Date) - 1], first[col(Column::Date) - 1]);
    // The texts of a row but its folder and its date, 30000 times, and little more.
    qint64 perRow = 0;
    for (Column c : {Column::Name, Column::SongName, Column::Singer, Column::MadeBy,
                     Column::Comments, Column::Size, Column::Time})
        perRow += first[size_t(col(c) - 1)].size();
    EXPECT_LT(catalogue.textBytes(), 30000 * perRow + 10000);
}

// Stamps ten minutes apart through whole years, in zones whose offset changes at the full
// hour, in the middle of an hour and at odd seconds, or whose clock counts leap seconds: the
// texts worked out within an hour agree with the system's local time everywhere.
TEST(ExtractionTest, StampTextsThroughOffsetChanges)
{
    struct ZoneYear {
        const char *zone;
        int year;
    };
    const ZoneYear cases[] = {
        {"Europe/Berlin", 2023},    {"Australia/Lord_Howe", 2023}, // 30-minute shifts
        {"America/St_Johns", 2023}, {"Asia/Kolkata", 2023},        // midnight inside an hour of UTC
        {"Africa/Monrovia", 1972},                                 // from -0:44:30 to UTC
        {"right/UTC", 2016}, // a leap second at the end of the year
    };
    const QByteArray oldTz = qgetenv("TZ");
    const QLocale locale = QLocale::c();
    for (const ZoneYear &c : cases) {
        qputenv("TZ", c.zone);
        tzset();
        StampTexts stamps(locale);
        const qint64 begin =
            QDateTime(QDate(c.year, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
        int mismatches = 0;
        for (qint64 secs = begin; secs < begin + 366 * 86400 && mismatches < 5; secs += 599) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
            QString date, time;
            stamps.format(secs, date, time);
            const QString wantDate = locale.toString(local.date(), QLocale::ShortFormat);
            const QString wantTime = locale.toString(local, datetexts::longTimeFormat(locale));
            if (date != wantDate || time != wantTime) {
                ++mismatches;
                ADD_FAILURE() << c.zone << " at " << secs << ": " << date.toStdString() << " "
                              << time.toStdString() << ", want " << wantDate.toStdString() << " "
                              << wantTime.toStdString();
            }
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// The stamps a scan formats quickly come out as QLocale itself writes them.
TEST(ExtractionTest, StampTextsAsQLocaleWritesThem)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QLocale locales[] = {QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Russian, QLocale::Russia),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Korean, QLocale::SouthKorea),
                               QLocale(QLocale::Chinese, QLocale::China),
                               QLocale(QLocale::Arabic, QLocale::Egypt),
                               QLocale(QLocale::Hindi, QLocale::India),
                               QLocale(QLocale::Finnish, QLocale::Finland)};
    const QDateTime utc[] = {QDateTime(QDate(2023, 1, 9), QTime(0, 0, 0), QTimeZone::utc()),
                             QDateTime(QDate(2023, 7, 1), QTime(11, 5, 9), QTimeZone::utc()),
                             QDateTime(QDate(2023, 7, 1), QTime(12, 0, 1), QTimeZone::utc()),
                             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), QTimeZone::utc())};
    for (const QLocale &locale : locales) {
        StampTexts stamps(locale);
        for (const QDateTime &stamp : utc) {
            const QDateTime local = stamp.toLocalTime();
            QString date, time;
            stamps.format(stamp.toSecsSinceEpoch(), date, time);
            EXPECT_EQ(date, locale.toString(local.date(), QLocale::ShortFormat))
                << locale.name().toStdString();
            EXPECT_EQ(time, locale.toString(local, datetexts::longTimeFormat(locale)))
                << locale.name().toStdString();
            // Hours, minutes and seconds only: never the zone's name.
            for (const auto &zone :
                 {QStringLiteral("CET"), QStringLiteral("CEST"), QStringLiteral("Europe")})
                EXPECT_FALSE(time.contains(zone)) << time.toStdString();
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

} // namespace
