#include "core/lyrics/word_folding.h"

#include <gtest/gtest.h>

using namespace songrove::lyrics;

namespace {

struct FoldCase {
    const char *text;
    QStringList words;
};

class Folding : public testing::TestWithParam<FoldCase>
{
};

TEST_P(Folding, RunsOfLettersAndDigitsInLowerCase)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(foldWords(text), GetParam().words);
    EXPECT_EQ(foldedText(text), GetParam().words.join(u' '));
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out << QString::fromUtf8(w);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Words, Folding,
    testing::Values(FoldCase{"", {}}, FoldCase{" \n\t!?", {}},
                    FoldCase{"Only fools RUSH in!", words({"only", "fools", "rush", "in"})},
                    FoldCase{"don't stop-me_now", words({"don", "t", "stop", "me", "now"})},
                    FoldCase{"abc123 4x 1,000", words({"abc123", "4x", "1", "000"})},
                    FoldCase{"Ёлка ЁЖИК всё", words({"елка", "ежик", "все"})},
                    FoldCase{"Привет,\nМИР", words({"привет", "мир"})},
                    FoldCase{"Straße ÇA", words({"straße", "ça"})},
                    // A combining mark is no letter: it parts the word.
                    FoldCase{"cafe\u0301 x", words({"cafe", "x"})},
                    // Outside the basic plane: a letter stays one character.
                    FoldCase{"\U0001D400b \U0001F3A4", words({"\U0001D400b"})},
                    FoldCase{"\"a\" OR b* NEAR(c)", words({"a", "or", "b", "near", "c"})}));

TEST(Folding, FoldedWordsHoldNoAsciiSeparator)
{
    // The index splits its text at ASCII characters other than letters and digits, and at
    // nothing else: a folded word must hold none of them.
    QString everything;
    for (char32_t c = 1; c < 0x3000; ++c) {
        if (!QChar::isSurrogate(c))
            everything += QChar(char16_t(c));
    }
    for (const QString &word : foldWords(everything)) {
        for (const QChar c : word) {
            if (c.unicode() < 0x80) {
                EXPECT_TRUE(c.isLetterOrNumber()) << int(c.unicode());
            }
        }
    }
}

TEST(Phrase, HeldWhenTheWordsFollowOneAnother)
{
    const QStringList song = words({"only", "fools", "rush", "in"});
    EXPECT_TRUE(holdsPhrase(song, words({"fools", "rush"})));
    EXPECT_TRUE(holdsPhrase(song, song));
    EXPECT_TRUE(holdsPhrase(song, words({"in"})));
    EXPECT_FALSE(holdsPhrase(song, words({"only", "rush"})));
    EXPECT_FALSE(holdsPhrase(song, words({"rush", "fools"})));
    EXPECT_FALSE(holdsPhrase(song, words({"in", "only"})));
    EXPECT_FALSE(holdsPhrase(song, {}));
    EXPECT_FALSE(holdsPhrase({}, words({"a"})));
}

TEST(Phrase, ExpressionIsTheWordsTokensEachOnceQuoted)
{
    EXPECT_EQ(allWordsExpression(words({"only", "fools", "only"})),
              QStringLiteral("\"only\" \"fools\""));
    EXPECT_EQ(allWordsExpression(words({"ёлка", "Б2"})), QString::fromUtf8("\"ёлка\" \"б2\""));
    // Words the folding never makes: cut as the tokenizer cuts them, no syntax left.
    EXPECT_EQ(allWordsExpression(words({"a\"b", "c*d"})),
              QStringLiteral("\"a\" \"b\" \"c\" \"d\""));
    EXPECT_EQ(allWordsExpression(words({"a", "*"})), QString());
    EXPECT_EQ(allWordsExpression({}), QString());
    // A folded word is one token as it stands; other words may not be.
    for (const char *one : {"only", "ёлка", "б2", "x"})
        EXPECT_TRUE(isOneToken(QString::fromUtf8(one))) << one;
    for (const char *other : {"", "Only", "a\"b", "c*d", "a b"})
        EXPECT_FALSE(isOneToken(QString::fromUtf8(other))) << other;
}

} // namespace
