#include "core/formats/name_pattern.h"
#include "core/formats/song_formats.h"
#include "core/formats/song_texts.h"

#include <gtest/gtest.h>

using namespace songrove::formats;

namespace {

struct PatternCase {
    const char *pattern;
    const char *name;
    bool fits;
    NameParts parts;
};

class NamePatternTest : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(NamePatternTest, TakesTheNameApart)
{
    const PatternCase &c = GetParam();
    const std::optional<NameParts> parts =
        NamePattern(QString::fromUtf8(c.pattern)).match(QString::fromUtf8(c.name));
    ASSERT_EQ(parts.has_value(), c.fits) << c.pattern << " on " << c.name;
    if (c.fits) {
        EXPECT_EQ(*parts, c.parts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamePatternTest,
    ::testing::Values(
        PatternCase{"%singer% - %song%", "Abba - Waterloo", true, {"Waterloo", "Abba", ""}},
        // The first field takes as little as it can, the last the rest.
        PatternCase{
            "%singer% - %song%", "Abba - Waterloo - Live", true, {"Waterloo - Live", "Abba", ""}},
        PatternCase{"%id% - %singer% - %song%",
                    "SF101-05 - Abba - Waterloo",
                    true,
                    {"Waterloo", "Abba", "SF101-05"}},
        PatternCase{"%song% - %singer%", "Waterloo - Abba", true, {"Waterloo", "Abba", ""}},
        // Blanks around a field go; a field needs a character that is not blank.
        PatternCase{"%singer%-%song%", "  Abba  -  Waterloo ", true, {"Waterloo", "Abba", ""}},
        PatternCase{"%singer% - %song%", " - Waterloo", false, {}},
        PatternCase{"%singer% - %song%", "Abba - ", false, {}},
        PatternCase{"%singer% - %song%", "Waterloo", false, {}},
        // Literal text around the fields must be there, in its letter case.
        PatternCase{
            "[%id%] %song%", "[SC8125] Dancing Queen", true, {"Dancing Queen", "", "SC8125"}},
        PatternCase{"[%id%] %song%", "SC8125 Dancing Queen", false, {}},
        PatternCase{"%song% (karaoke)", "Volare (Karaoke)", false, {}},
        PatternCase{"%song% (karaoke)", "Volare (karaoke)", true, {"Volare", "", ""}},
        // Backtracking: the first " - " would leave the id without its literal after it.
        PatternCase{"%singer% - %song% _%id%", "A - B - C _7", true, {"B - C", "A", "7"}},
        // Cyrillic names, an unknown field kept as literal text, a field named twice.
        PatternCase{"%singer% - %song%",
                    "Алла Пугачёва - Миллион роз",
                    true,
                    {"Миллион роз", "Алла Пугачёва", ""}},
        PatternCase{"%artist% %song%", "%artist% Song", true, {"Song", "", ""}},
        PatternCase{"%song%/%song%", "One/Two", true, {"One", "", ""}},
        // Adjacent fields: the first takes one character.
        PatternCase{"%id%%song%", "7Song", true, {"Song", "", "7"}},
        // A pattern without fields fits nothing.
        PatternCase{"karaoke", "karaoke", false, {}}));

TEST(NamePatternTest, AWholeBaseNameIsTheSongWhereThePatternDoesNotFit)
{
    const NamePattern pattern(QStringLiteral("%singer% - %song%"));
    EXPECT_EQ(pattern.partsOf(u" Waterloo "), (NameParts{"Waterloo", "", ""}));
    EXPECT_EQ(pattern.partsOf(u"Abba - Waterloo"), (NameParts{"Waterloo", "Abba", ""}));
}

TEST(NamePatternTest, ALongNameIsNotTakenApart)
{
    const QString name = QString(300, u'a') + " - " + QString(300, u'b');
    EXPECT_FALSE(NamePattern(u"%singer% - %song%").match(name));
    // Many fields against a name with many candidate ends stay quick.
    const QString dashes = QString(" -").repeated(200);
    EXPECT_FALSE(NamePattern(u"%id% - %singer% - %song% - %id% - %song% -x").match(dashes));
}

TEST(NamePatternTest, TagsComeFirstAndTheNameFillsWhatTheyLack)
{
    const NamePattern pattern(u"%id% - %singer% - %song%");
    const QString base = "SF101-05 - Abba - Waterloo";
    // Full tags: the name is not looked at.
    EXPECT_EQ(completeFromName({"Title", "Artist", "Album", "Note"}, base, pattern),
              (SongTexts{"Title", "Artist", "Album", "Note"}));
    // No artist: the singer from the name; the comment of the tags stays.
    EXPECT_EQ(completeFromName({"Title", "", "", "Note"}, base, pattern),
              (SongTexts{"Title", "Abba", "", "Note"}));
    // No tags: everything from the name, the id as the comments.
    EXPECT_EQ(completeFromName({}, base, pattern), (SongTexts{"Waterloo", "Abba", "", "SF101-05"}));
    // A name that does not fit: the whole base name as the song, where that is missing.
    EXPECT_EQ(completeFromName({}, u"Waterloo", pattern), (SongTexts{"Waterloo", "", "", ""}));
    EXPECT_EQ(completeFromName({"", "Abba", "", ""}, u"Waterloo", pattern),
              (SongTexts{"Waterloo", "Abba", "", ""}));
    EXPECT_EQ(completeFromName({"Title", "", "", ""}, u"Waterloo", pattern),
              (SongTexts{"Title", "", "", ""}));
}

TEST(SongFormatsTest, FormatListsAndCandidates)
{
    const auto all = parseFormatList(u"all");
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::array<bool, kFormatCount>{true, true, true, true, true, true}));
    const auto some = parseFormatList(u"mp3g, zip");
    ASSERT_TRUE(some);
    EXPECT_EQ(*some, (std::array<bool, kFormatCount>{false, false, true, true, false, false}));
    QString bad;
    EXPECT_FALSE(parseFormatList(u"kar,cdg", &bad));
    EXPECT_EQ(bad, "cdg");
    EXPECT_FALSE(parseFormatList(u""));
    EXPECT_FALSE(parseFormatList(u"kar,"));

    EXPECT_EQ(candidateFormat("a.MP3"), SongFormat::Mp3g);
    EXPECT_EQ(candidateFormat("a.Zip"), SongFormat::ZippedMp3g);
    EXPECT_EQ(candidateFormat("a.txt"), SongFormat::UltraStar);
    EXPECT_EQ(candidateFormat("a.midi"), SongFormat::Midi);
    EXPECT_EQ(candidateFormat("a.RMI"), SongFormat::Midi);
    EXPECT_EQ(candidateFormat("a.webm"), SongFormat::Video);
    EXPECT_EQ(candidateFormat("a.cdg"), std::nullopt);
    EXPECT_EQ(candidateFormat(".mp3"), std::nullopt);
    EXPECT_EQ(candidateFormat("mp3"), std::nullopt);
    EXPECT_EQ(candidateFormat("a.mp3.part"), std::nullopt);
    EXPECT_EQ(baseNameOf(u"a.b.mp3"), u"a.b");
    EXPECT_EQ(baseNameOf(u".hidden"), u".hidden");

    FormatOptions options;
    EXPECT_FALSE(options.anyOther());
    options.set(SongFormat::Video, true);
    EXPECT_TRUE(options.anyOther());
}

} // namespace
