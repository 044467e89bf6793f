// The scan with the other karaoke formats on, over a folder of every kind of file.
#include "core/scan/collection_scan.h"
#include "core/scan/other_formats.h"

#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fixtures;
using formats::SongFormat;

namespace {

// The four text cells of a row, compared as a whole. QString's equality takes a null and an empty
// string alike, so Row{} equals a row whose four cells are empty.
struct Row {
    QString song, singer, madeBy, comments;
    bool operator==(const Row &) const = default;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in Row's own namespace;
// without it a failed comparison would show raw object bytes instead of the texts.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << '{' << row.song.toStdString() << " | " << row.singer.toStdString() << " | "
        << row.madeBy.toStdString() << " | " << row.comments.toStdString() << '}';
}

// A MIDI file with a track name, a text and lyric events, and one with notes alone.
QByteArray sungMidi()
{
    // The four texts come back in event order as the four cells: "Sung Song", "The Singer", "\Hel"
    // and "lo". The lyric events are what makes sung.mid a song, as the karaoke-file rule does not
    // take that name.
    return KarBuilder()
        .track(TrackBuilder()
                   .trackName("Sung Song")
                   .text("The Singer")
                   .meta(Meta::Lyric, "\\Hel")
                   .meta(Meta::Lyric, "lo"))
        .track(melody())
        .bytes();
}
QByteArray instrumentalMidi()
{
    return KarBuilder().track(TrackBuilder().trackName("Instrumental")).track(melody()).bytes();
}

// The mixed folder: karaoke files, pairs, zips, UltraStar songs, videos and files that are
// none of them.
void makeMixedFolder(FixtureTree &tree)
{
    ASSERT_TRUE(tree.addFile("a.kar", plainKar("Song A", "Group A")));
    ASSERT_TRUE(tree.addFile("Abba - Waterloo.mp3", mpegFrames()));
    ASSERT_TRUE(tree.addFile("Abba - Waterloo.CDG", cdgPackets()));
    ASSERT_TRUE(
        tree.addFile("tagged.MP3", taggedMp3({"Dancing Queen", "ABBA", "Arrival", "Side A"})));
    ASSERT_TRUE(tree.addFile("tagged.cdg", cdgPackets()));
    ASSERT_TRUE(tree.addFile("Пугачёва - Миллион роз.mp3", mpegFrames()));
    ASSERT_TRUE(tree.addFile("Пугачёва - Миллион роз.cdg", cdgPackets()));
    // Halves without a partner: neither the tagged .mp3 nor the .cdg becomes a row, even with
    // every format on.
    ASSERT_TRUE(tree.addFile("lone.mp3", taggedMp3({"Lone", "Nobody", "", ""})));
    ASSERT_TRUE(tree.addFile("other.cdg", cdgPackets()));
    // The word "karaoke" makes each file of this pair a row by the name rule, while the MP3+G
    // format makes one row of the two; TheDefaultScanIsTheKaraokeFileRuleAlone checks both.
    ASSERT_TRUE(tree.addFile("karaoke hits.mp3", mpegFrames()));
    ASSERT_TRUE(tree.addFile("karaoke hits.cdg", cdgPackets()));
    ASSERT_TRUE(tree.addFile("karaoke.mp3", mpegFrames()));
    // The names inside the archive differ from its own, so the expected row shows which is used:
    // the archive's, split at its first " - " into "SF101-05" and "Abba - Waterloo".
    ASSERT_TRUE(
        tree.addFile("SF101-05 - Abba - Waterloo.zip",
                     zipArchive({{"Waterloo.mp3", mpegFrames()}, {"Waterloo.cdg", cdgPackets()}})));
    ASSERT_TRUE(tree.addFile(
        "Queen - Tagged.zip",
        zipArchive(
            {{"x.mp3", taggedMp3({"Bohemian Rhapsody", "Queen", "A Night at the Opera", ""})},
             {"x.cdg", cdgPackets()}})));
    ASSERT_TRUE(tree.addFile("nopair.zip", zipArchive({{"readme.txt", "hello"}})));
    // Unlike the whole archive without a pair above, a damaged one is a song by its name:
    // "Archive" by "Broken". The space after \x04 also ends the hex escape; a "d" right behind it
    // would be taken as another hex digit.
    ASSERT_TRUE(tree.addFile("Broken - Archive.zip", "PK\x03\x04 damaged"));
    ASSERT_TRUE(tree.addFile(
        "utf8.txt", ultraStarSong({"#TITLE:Миллион роз", "#ARTIST:Алла", "#EDITION:SingStar"})));
    ASSERT_TRUE(tree.addFile(
        "cp1251.txt",
        ultraStarSong({"#TITLE:" + win1251("Белые ночи"), "#ARTIST:" + win1251("Хор")})));
    ASSERT_TRUE(tree.addFile("notes.txt", "just notes\n"));
    ASSERT_TRUE(tree.addFile("karaoke.txt", "plain text, no MIDI data here"));
    // A hundred bytes of "x" hold no tags, so the texts can only come from the name; clip.mp4
    // below is the opposite, with a name that tells nothing and tags that give song and singer.
    ASSERT_TRUE(tree.addFile("Gipsy Kings - Volare.mkv", QByteArray(100, 'x')));
    ASSERT_TRUE(tree.addFile("clip.mp4", taggedMp4({"Volare", "Gipsy Kings", "", ""})));
    ASSERT_TRUE(tree.addFile("readme.doc", "nothing"));
    ASSERT_TRUE(tree.addFile("sung.mid", sungMidi()));
    ASSERT_TRUE(tree.addFile("sung copy.kar", sungMidi()));
    ASSERT_TRUE(tree.addFile("Песня.RMI", riffMidi(sungMidi())));
    ASSERT_TRUE(tree.addFile("instrumental.midi", instrumentalMidi()));
    ASSERT_TRUE(tree.addFile("karaoke instrumental.mid", instrumentalMidi()));
    ASSERT_TRUE(tree.addFolder("folder.mp3"));
    ASSERT_TRUE(tree.addFile("folder.cdg", cdgPackets()));
}

// The rows of a scan by file name, and the names in row order.
struct Scanned {
    std::map<QString, Row> rows;
    QStringList order;
};

// Scans into a fresh Catalogue and checks what holds for each row whatever its format: location,
// size and date. Since the function returns a value it can use EXPECT_ only; ASSERT_ needs a void
// function.
Scanned scan(const QString &folder, const formats::FormatOptions &formats, bool batched = true)
{
    Catalogue catalogue;
    ScanOptions options;
    options.formats = formats;
    options.batchedReads = batched;
    const ScanResult result = runNewScan(catalogue, folder, options);
    EXPECT_EQ(result.end, ScanEnd::Finished);
    catalogue.RefreshTable();
    Scanned scanned;
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        const QString name = catalogue.cell(Column::Name, r);
        scanned.order << name;
        scanned.rows[name] = {catalogue.cell(Column::SongName, r),
                              catalogue.cell(Column::Singer, r), catalogue.cell(Column::MadeBy, r),
                              catalogue.cell(Column::Comments, r)};
        EXPECT_EQ(catalogue.cell(Column::Location, r), folder + '/');
        EXPECT_EQ(catalogue.cell(Column::Size, r),
                  QString::number(QFileInfo(folder + '/' + name).size()));
        EXPECT_FALSE(catalogue.cell(Column::Date, r).isEmpty());
    }
    EXPECT_EQ(result.filesAdded, catalogue.rowCount());
    return scanned;
}

formats::FormatOptions allFormats()
{
    formats::FormatOptions options;
    options.enabled.fill(true);
    return options;
}

TEST(FormatScanTest, EveryFormatOn)
{
    FixtureTree tree;
    makeMixedFolder(tree);
    const Scanned scanned = scan(tree.path(), allFormats());
    // Comparing whole maps also proves what is missing: the .cdg partners, lone.mp3, other.cdg,
    // nopair.zip, notes.txt, readme.doc and instrumental.midi must have no row.
    const std::map<QString, Row> expected = {
        {"a.kar", {"Song A", "Group A", "", ""}},
        {"Abba - Waterloo.mp3", {"Waterloo", "Abba", "", ""}},
        {"tagged.MP3", {"Dancing Queen", "ABBA", "Arrival", "Side A"}},
        {"Пугачёва - Миллион роз.mp3", {"Миллион роз", "Пугачёва", "", ""}},
        {"karaoke hits.mp3", {"karaoke hits", "", "", ""}},
        {"karaoke.mp3", {"", "", "", ""}}, // no .cdg: a karaoke file by its name
        {"SF101-05 - Abba - Waterloo.zip", {"Abba - Waterloo", "SF101-05", "", ""}},
        {"Queen - Tagged.zip", {"Bohemian Rhapsody", "Queen", "A Night at the Opera", ""}},
        {"Broken - Archive.zip", {"Archive", "Broken", "", ""}},
        {"utf8.txt", {"Миллион роз", "Алла", "SingStar", ""}},
        {"cp1251.txt", {"Белые ночи", "Хор", "", ""}},
        {"karaoke.txt", {"", "", "", ""}},
        {"Gipsy Kings - Volare.mkv", {"Volare", "Gipsy Kings", "", ""}},
        {"clip.mp4", {"Volare", "Gipsy Kings", "", ""}},
        // MIDI files with lyrics are extracted as karaoke files are; one without lyrics is
        // a row only by the karaoke-file rule.
        {"sung.mid", {"Sung Song", "The Singer", "\\Hel", "lo"}},
        {"sung copy.kar", {"Sung Song", "The Singer", "\\Hel", "lo"}},
        {"Песня.RMI", {"Sung Song", "The Singer", "\\Hel", "lo"}},
        {"karaoke instrumental.mid", {"Instrumental", "Trk", "", "0"}},
    };
    EXPECT_EQ(scanned.rows, expected);

    // The rows come in the folder's listing order.
    QStringList listed;
    // QDirIterator does not sort, so it gives the file system's own order; files without an
    // expected row are left out before comparing.
    QDirIterator it(tree.path(), QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (expected.count(it.fileName()))
            listed << it.fileName();
    }
    EXPECT_EQ(scanned.order, listed);

    // One call for each open and read gives the same rows.
    const Scanned unbatched = scan(tree.path(), allFormats(), false);
    EXPECT_EQ(unbatched.rows, scanned.rows);
    EXPECT_EQ(unbatched.order, scanned.order);
}

TEST(FormatScanTest, BatchesOfKaraokeFilesAndCandidatesKeepTheListingOrder)
{
    // More files than one batch takes, karaoke files and candidates mixed.
    FixtureTree tree;
    // Each round adds four files but three rows, as the .cdg belongs to its .mp3: 70 rounds make
    // 280 files and 210 rows.
    for (int i = 0; i < 70; ++i) {
        const QString n = QString::number(i);
        ASSERT_TRUE(tree.addFile("song " + n + ".kar", plainKar("Song " + n.toUtf8(), "Group")));
        ASSERT_TRUE(tree.addFile("Singer - Pair " + n + ".mp3", mpegFrames(2)));
        ASSERT_TRUE(tree.addFile("Singer - Pair " + n + ".cdg", cdgPackets(2)));
        // Odd numbers get a text without a header, which is a row only for the "karaoke" in its
        // name and has empty cells; even ones get a real song, so number 4 reads "T4" by "A".
        ASSERT_TRUE(tree.addFile("karaoke " + n + ".txt",
                                 i % 2 ? QByteArray("no header")
                                       : ultraStarSong({"#TITLE:T" + n.toUtf8(), "#ARTIST:A"})));
    }
    const Scanned batched = scan(tree.path(), allFormats());
    const Scanned single = scan(tree.path(), allFormats(), false);
    EXPECT_EQ(batched.order.size(), 70 * 3);
    EXPECT_EQ(batched.order, single.order);
    EXPECT_EQ(batched.rows, single.rows);
    EXPECT_EQ(batched.rows.at("karaoke 3.txt"), (Row{})); // the karaoke-file rule's row
    EXPECT_EQ(batched.rows.at("karaoke 4.txt"), (Row{"T4", "A", "", ""}));
}

TEST(FormatScanTest, ThePatternAndTheFormatsChosen)
{
    FixtureTree tree;
    makeMixedFolder(tree);
    formats::FormatOptions options;
    // The switches go by position, and the fourth is the zipped pairs. The karaoke-file rule is
    // off too, so not even a.kar gets a row.
    options.enabled = {false, false, false, true, false, false}; // zipped pairs alone
    // "SF101-05 - Abba - Waterloo" fills all three parts, and the id lands in the Comments cell.
    // "Broken - Archive" has only two, so the pattern does not fit and the whole name becomes the
    // song.
    options.namePattern = "%id% - %singer% - %song%";
    const Scanned scanned = scan(tree.path(), options);
    const std::map<QString, Row> expected = {
        {"SF101-05 - Abba - Waterloo.zip", {"Waterloo", "Abba", "", "SF101-05"}},
        {"Queen - Tagged.zip", {"Bohemian Rhapsody", "Queen", "A Night at the Opera", ""}},
        {"Broken - Archive.zip", {"Broken - Archive", "", "", ""}},
    };
    EXPECT_EQ(scanned.rows, expected);
}

TEST(FormatScanTest, TheDefaultScanIsTheKaraokeFileRuleAlone)
{
    FixtureTree tree;
    makeMixedFolder(tree);
    const Scanned plain = scan(tree.path(), {});
    // A copy is sorted, as the listing order differs between file systems; a space sorts before a
    // dot, so "karaoke hits.mp3" comes before "karaoke.mp3".
    QStringList names(plain.order);
    names.sort();
    EXPECT_EQ(
        names,
        QStringList({"a.kar", "karaoke hits.cdg", "karaoke hits.mp3", "karaoke instrumental.mid",
                     "karaoke.mp3", "karaoke.txt", "sung copy.kar"}));

    // With MP3+G on, a pair named "karaoke" is one song and its .cdg no row of its own.
    formats::FormatOptions pairs;
    pairs.set(SongFormat::Mp3g, true);
    const Scanned withPairs = scan(tree.path(), pairs);
    EXPECT_EQ(withPairs.rows.count("karaoke hits.cdg"), 0u);
    EXPECT_EQ(withPairs.rows.at("karaoke hits.mp3"), (Row{"karaoke hits", "", "", ""}));
}

TEST(FormatScanTest, FilesThatCannotBeReadAreSongsByTheirNameWhereTheNameMakesThem)
{
    FixtureTree tree;
    // The tags differ from the name, so the song text tells which of them was used.
    ASSERT_TRUE(tree.addFile("Abba - Waterloo.mp3", taggedMp3({"Tagged", "Tags", "", ""})));
    ASSERT_TRUE(tree.addFile("Abba - Waterloo.cdg", cdgPackets()));
    ASSERT_TRUE(tree.addFile("closed.txt", ultraStarSong({"#TITLE:a", "#ARTIST:b"})));
    // Opening a FIFO for reading normally waits for a writer; none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.filePath("pipe.mp4")).constData(), 0644), 0);
    const int dirFd = ::open(QFile::encodeName(tree.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirFd, 0);
    const formats::NamePattern pattern(formats::defaultNamePattern());
    // A FIFO is read neither as a song nor at all.
    EXPECT_FALSE(readCandidate(dirFd, "pipe.mp4", SongFormat::Video, pattern).song);
    // Root may read files of mode 0, so these checks only mean something for an ordinary user.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(tree.filePath("Abba - Waterloo.mp3")).constData(), 0);
        ::chmod(QFile::encodeName(tree.filePath("closed.txt")).constData(), 0);
        // The unreadable .mp3 is a song by its name: "Waterloo", not the "Tagged" of its tags. The
        // UltraStar text has only its contents to go by, so unreadable it is no song.
        const CandidateRead pair = readCandidate(dirFd, "Abba - Waterloo.mp3", SongFormat::Mp3g,
                                                 pattern);
        EXPECT_TRUE(pair.song);
        EXPECT_EQ(pair.texts->song, "Waterloo");
        EXPECT_FALSE(readCandidate(dirFd, "closed.txt", SongFormat::UltraStar, pattern).song);
    }
    ::close(dirFd);
}

TEST(FormatScanTest, PlansPairsInAnyCaseOfTheirExtensions)
{
    FixtureTree tree;
    // Planning goes by names alone, so one byte of content will do. Only the two "a" files pair
    // up; "d.cdg.bak" does not end in .cdg, and e.zip and f.txt stay plain because their formats
    // are off.
    for (const char *name :
         {"a.MP3", "a.Cdg", "b.mp3", "c.CDG", "d.mp3", "d.cdg.bak", "e.zip", "f.txt", "g.webm"})
        ASSERT_TRUE(tree.addFile(name, "x"));
    const int dirFd = ::open(QFile::encodeName(tree.path()).constData(), O_RDONLY | O_DIRECTORY);
    FolderListing listing;
    ASSERT_TRUE(listing.read(dirFd));
    ::close(dirFd);
    formats::FormatOptions options;
    options.set(SongFormat::Mp3g, true);
    options.set(SongFormat::Video, true);
    // The plans stand in the order of the listing, so index i joins a name to its role.
    const std::vector<EntryPlan> plans = planFolder(listing, options);
    std::map<QString, EntryRole> roles;
    for (int i = 0; i < listing.count(); ++i)
        roles[QString::fromUtf8(listing.nameView(i))] = plans[size_t(i)].role;
    const std::map<QString, EntryRole> expected = {
        {"a.MP3", EntryRole::Candidate},  {"a.Cdg", EntryRole::CdgPartner},
        {"b.mp3", EntryRole::Plain},      {"c.CDG", EntryRole::Plain},
        {"d.mp3", EntryRole::Plain},      {"d.cdg.bak", EntryRole::Plain},
        {"e.zip", EntryRole::Plain},      {"f.txt", EntryRole::Plain},
        {"g.webm", EntryRole::Candidate},
    };
    EXPECT_EQ(roles, expected);
}

} // namespace
