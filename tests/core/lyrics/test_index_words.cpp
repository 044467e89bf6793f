/*
 * Checks the compact form in which the index keeps a song's words: a list of the distinct words,
 * and an order of numbers into that list from which the whole text can be put together again. The
 * first test compares words taken straight from raw syllables with those got by laying the lyrics
 * out and then folding them. The others split folded text with IndexWords, join it again with
 * wordsInOrder, and look for phrases with PhraseInOrder in the same two parts.
 */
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
using namespace Qt::StringLiterals;

namespace {

// The index's words of a file against their reference: the laid-out lyrics folded.
void expectSameWords(const QByteArray &file)
{
    const Syllables syllables = readSyllables(file);
    // A failure prints the whole file as hex, since random bytes may not be printable and the hex
    // is enough to rebuild the input.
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
            // Lengths run from 0 to 7, so empty syllables occur too. The loop below must set each
            // byte, as the buffer starts uninitialized.
            QByteArray bytes(int(random.bounded(8)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            syllables << bytes;
        }
        expectSameWords(lyricEventsKar(syllables));
    }
}

TEST(IndexWords, KeepEachWordOnceAndTheOrderTheyComeIn)
{
    // Many distinct words too, so that the later ones take two bytes in the order.
    QByteArray many;
    // Gives w0 to w199 and then w0 to w99 again. The very first w0 has no space before it, so the
    // search for " w0 " below stops at the repeat, and the text before that is the expected
    // distinct list.
    for (int i = 0; i < 300; ++i)
        many += (many.isEmpty() ? "w" : " w") + QByteArray::number(i % 200);
    const struct {
        QByteArray folded;
        QByteArray distinct;
    } cases[] = {
        {"the road the long road", "the road long"}, {"", ""}, {"ночь", "ночь"}, {"la la la", "la"},
        {many, many.first(many.indexOf(" w0 ", 1))},
    };
    for (const auto &c : cases) {
        const IndexWords words(c.folded);
        EXPECT_EQ(words.distinct(), c.distinct) << c.folded.constData();
        EXPECT_EQ(wordsInOrder(words.distinct(), words.order()), c.folded) << c.folded.constData();
    }
}

TEST(IndexWords, ADamagedOrderGivesNoWords)
{
    // A number beyond the list, a number cut short, a number too long for any list.
    for (const QByteArray &order : {QByteArray::fromHex("0002"), QByteArray::fromHex("0081"),
                                    QByteArray::fromHex("ffffffffff01")}) {
        // The list holds two words, numbered 0 and 1, so 0002 fails at its second number. The good
        // first number must not yield a partial result.
        EXPECT_FALSE(wordsInOrder("only fools", order)) << order.toHex().constData();
        EXPECT_FALSE(PhraseInOrder({QStringLiteral("only")}).heldBy("only fools", order));
    }
}

TEST(IndexWords, PhraseInOrderIsTheWholeWordsOneAfterTheOther)
{
    const struct {
        QByteArray song;
        QString phrase;
        bool held;
    } cases[] = {
        {"only fools rush in", u"only fools"_s, true},
        {"only fools rush in", u"rush in"_s, true},
        {"only fools rush in", u"fools"_s, true},
        {"only fools rush in", u"only fools rush in"_s, true},
        {"only fools rush in", u"fool"_s, false},
        {"only fools rush in", u"ools rush"_s, false},
        {"only fools rush in", u"rush i"_s, false},
        {"only fools rush in", u"in only"_s, false},
        {"only fools rush in", u""_s, false},
        {"in in inn in", u"in inn"_s, true},
        {"inn xin", u"in"_s, false},
        {"la la la di", u"la di"_s, true},
        {"la la la di", u"di la"_s, false},
        {"елка ночь", u"Ёлка НОЧЬ"_s, true},
    };
    for (const auto &c : cases) {
        // The songs are given already folded, while the phrase goes through foldWords, which is
        // how Ёлка НОЧЬ meets елка ночь.
        const IndexWords words(c.song);
        EXPECT_EQ(PhraseInOrder(foldWords(c.phrase)).heldBy(words.distinct(), words.order()),
                  c.held)
            << c.song.constData() << " / " << c.phrase.toStdString();
    }
}

} // namespace
