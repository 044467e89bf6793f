#include "core/lyrics/index_words.h"
#include "core/lyrics/lyrics_reader.h"
#include "core/lyrics/word_folding.h"

#include "fixtures/kar_builder.h"
#include "fixtures/lyrics_songs.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace songrove;
using namespace songrove::lyrics;
using namespace songrove::fixtures;

namespace {

// The index's words of a file against their reference: the laid-out lyrics folded.
void expectSameWords(const QByteArray &file)
{
    const Syllables syllables = readSyllables(file);
    EXPECT_EQ(foldedWords(syllables.texts), foldedText(layOutLyrics(syllables.texts)).toUtf8())
        << file.toHex().constData();
}

TEST(IndexWords, AreTheFoldedWordsOfTheLaidOutLyrics)
{
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
        expectSameWords(madeUpSong(seed, 12, 4).bytes);
    // Marks, line ends, words across syllables, both encodings, letters beyond the basic
    // plane, digits of other scripts, combining marks.
    expectSameWords(lyricEventsKar({"\\Hel", "lo/", "/wor", "ld\r\n", "don't", " Ёлка",
                                    win1251(QStringLiteral("ЁЖИК ")), "ca", "f\xC3\xA9", "caf\xE9",
                                    "\xF0\x9D\x90\x80x", "\xD9\xA3\xD9\xA4", "e\xCC\x81t\xC2\xA0",
                                    "\xED\xA0\x80", "ab\x98\xA0"}));
    // Random bytes as syllables.
    QRandomGenerator random(9);
    for (int i = 0; i < 300; ++i) {
        QList<QByteArray> syllables;
        for (int s = 0; s < 6; ++s) {
            QByteArray bytes(int(random.bounded(8)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            syllables << bytes;
        }
        expectSameWords(lyricEventsKar(syllables));
    }
}

TEST(IndexWords, DistinctKeepsTheFirstOfEachWord)
{
    EXPECT_EQ(distinctWords("the road the long road"), QByteArray("the road long"));
    EXPECT_EQ(distinctWords(""), QByteArray());
    EXPECT_EQ(distinctWords("ночь"), QByteArray("ночь"));
}

TEST(IndexWords, PackedWordsComeBackAsTheyWere)
{
    for (const QByteArray &words :
         {QByteArray(), QByteArray("only fools rush in"), QByteArray("белые ночи").repeated(300)}) {
        const QByteArray packed = packedWords(words);
        EXPECT_EQ(unpackedWords(packed), words);
    }
    EXPECT_LT(packedWords(QByteArray("la la ").repeated(200)).size(), 100);
    EXPECT_EQ(unpackedWords("not packed at all"), QByteArray());
}

TEST(IndexWords, PhraseTextStandsBetweenSpacesOrTheEnds)
{
    const QByteArrayView song = "only fools rush in";
    EXPECT_TRUE(holdsPhraseText(song, "only fools"));
    EXPECT_TRUE(holdsPhraseText(song, "rush in"));
    EXPECT_TRUE(holdsPhraseText(song, "fools"));
    EXPECT_TRUE(holdsPhraseText(song, song));
    EXPECT_FALSE(holdsPhraseText(song, "fool"));
    EXPECT_FALSE(holdsPhraseText(song, "ools rush"));
    EXPECT_FALSE(holdsPhraseText(song, "rush i"));
    EXPECT_FALSE(holdsPhraseText(song, "in only"));
    EXPECT_FALSE(holdsPhraseText(song, ""));
    EXPECT_TRUE(holdsPhraseText("in in inn in", "in inn"));
    EXPECT_FALSE(holdsPhraseText("inn xin", "in"));
    EXPECT_EQ(phraseText(foldWords(u"Only FOOLS")), QByteArray("only fools"));
}

} // namespace
