#include "core/fileops/case_folding.h"
#include "reference_folding.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <ostream>

using songrove::FoldVariant;
using songrove::UpCaseRus;

namespace {

struct FoldCase {
    const char16_t *input;
    const char16_t *variantA;
    const char16_t *variantB;
};

// Builds a QString from a literal that may hold U+0000.
template <std::size_t N>
QString text(const char16_t (&literal)[N])
{
    return QString::fromUtf16(literal, N - 1);
}

void PrintTo(const FoldCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.input).toStdString();
}

class FoldTable : public ::testing::TestWithParam<FoldCase>
{
};

TEST_P(FoldTable, BothVariants)
{
    const FoldCase &c = GetParam();
    const QString in = QString::fromUtf16(c.input);
    EXPECT_EQ(UpCaseRus(in, FoldVariant::A), QString::fromUtf16(c.variantA));
    EXPECT_EQ(UpCaseRus(in, FoldVariant::B), QString::fromUtf16(c.variantB));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FoldTable,
    ::testing::Values(
        FoldCase{u"", u"", u""},
        FoldCase{u"Привет, World 2", u"ПРИВЕТ, WORLD 2", u"ПРИВЕТ, WORLD 2"},
        // A digit classes the text only in variant A; at the start of B it is dropped.
        FoldCase{u"2Pac", u"2PAC", u"PAC"}, FoldCase{u"1999 год", u"1999 ГОД", u" ГОД"},
        // After a Cyrillic character a digit maps to itself in both variants.
        FoldCase{u"я1", u"Я1", u"Я1"},
        // Capitals stay, every lower-case Cyrillic letter but ё gets its capital.
        FoldCase{u"абвгдежзийклмнопрстуфхцчшщъыьэюя", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
                 u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        FoldCase{u"АБВ xyz", u"АБВ XYZ", u"АБВ XYZ"},
        // Characters in neither table keep themselves after a Latin letter.
        FoldCase{u"a\u0401\u2116\tü", u"A\u0401\u2116\tü", u"A\u0401\u2116\tü"},
        // A character outside the Basic Multilingual Plane is one character.
        FoldCase{u"a\U0001F3B5b", u"A\U0001F3B5B", u"A\U0001F3B5B"},
        // Punctuation switches the class to Cyrillic and maps to itself.
        FoldCase{u"rock-n-roll", u"ROCK-N-ROLL", u"ROCK-N-ROLL"},
        FoldCase{u"\\\"'[]{}", u"\\\"'[]{}", u"\\\"'[]{}"}));

TEST(CaseFolding, CodeZeroAfterTheClassingTable)
{
    // ё is not in the source table: dropped at the start in A, code 0 in B (it classes).
    EXPECT_EQ(UpCaseRus(u"ёлка", FoldVariant::A), QString::fromUtf16(u"ЛКА"));
    EXPECT_EQ(UpCaseRus(u"ёлка", FoldVariant::B), text(u"\0ЛКА"));

    // After a character of the classing table, a character the source table lacks
    // becomes code 0, one for a whole surrogate pair.
    for (const FoldVariant v : {FoldVariant::A, FoldVariant::B}) {
        EXPECT_EQ(UpCaseRus(u"я\u0401\u2116\tü", v), text(u"Я\0\0\0\0"));
        EXPECT_EQ(UpCaseRus(u" \U0001F3B5", v), text(u" \0"));
    }
    EXPECT_EQ(UpCaseRus(u"ель", FoldVariant::A), QString::fromUtf16(u"ЕЛЬ"));
    EXPECT_EQ(UpCaseRus(u"нё", FoldVariant::A), text(u"Н\0"));
    EXPECT_EQ(UpCaseRus(u"нё", FoldVariant::B), text(u"Н\0"));
    // ё after a Latin letter: kept in A; in B it classes as Cyrillic and so do its followers.
    EXPECT_EQ(UpCaseRus(u"aёb№", FoldVariant::A), QString::fromUtf16(u"AёB№"));
    EXPECT_EQ(UpCaseRus(u"aё№", FoldVariant::B), text(u"A\0\0"));
}

TEST(CaseFolding, DroppedLeadingCharacters)
{
    // With no class yet, characters in neither table are dropped.
    for (const FoldVariant v : {FoldVariant::A, FoldVariant::B}) {
        EXPECT_EQ(UpCaseRus(u"\u2116\t\u0401abc", v), QString::fromUtf16(u"ABC"));
        EXPECT_EQ(UpCaseRus(u"\U0001F3B5", v), QString());
        EXPECT_EQ(UpCaseRus(u"\u0401", v), QString());
    }
    // A lone surrogate is a character like any other.
    EXPECT_EQ(UpCaseRus(text(u"a\xD800"), FoldVariant::A), text(u"A\xD800"));
}

TEST(CaseFolding, MatchesAreCaseInsensitive)
{
    const QString word = UpCaseRus(u"beatles", FoldVariant::B);
    EXPECT_TRUE(UpCaseRus(u"Songs of BEATLES", FoldVariant::B).contains(word));
    EXPECT_TRUE(UpCaseRus(u"Песни (Beatles)", FoldVariant::B).contains(word));
    EXPECT_TRUE(UpCaseRus(u"кино Группа крови", FoldVariant::A)
                    .contains(UpCaseRus(u"КИНО", FoldVariant::A)));
}

} // namespace

// Long texts are folded several characters at a time where they can be: whatever the text
// and wherever a block begins, they come out as the plain definition folds them.
TEST(CaseFolding, AsThePlainDefinitionForAnyText)
{
    const std::u16string pieces[] = {
        u"a",          u"Z",      u"я",    u"Ж",      u"ё",      u"Ё",      u"№",
        u"5",          u" ",      u"-",    u"\t",     u"~",      u"ü",      u"\u0000",
        u"\U0001F3B5", u"\xD800", u"\x7F", u"\u0400", u"\u0450", u"\u040F",
    };
    QRandomGenerator random(1251);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i) {
            // Runs of one kind, so that whole blocks of plain letters occur.
            const auto &piece = pieces[random.bounded(int(std::size(pieces)))];
            const int repeat = random.bounded(4) == 0 ? 1 + int(random.bounded(12)) : 1;
            for (int k = 0; k < repeat; ++k)
                text += QString::fromStdU16String(piece);
        }
        for (const FoldVariant v : {FoldVariant::A, FoldVariant::B}) {
            ASSERT_EQ(UpCaseRus(text, v), songrove::reference::upCaseRus(text, v))
                << text.toStdString() << (v == FoldVariant::A ? " (A)" : " (B)");
        }
    }
    // Every character a block may take, behind each class.
    for (char16_t u = 0x20; u < 0x450; u = u == 0x7E ? 0x410 : u + 1) {
        for (const QString &before : {QString(), QStringLiteral("a"), QStringLiteral("я"),
                                      QStringLiteral("a\t"), QStringLiteral("я\t")}) {
            const QString text = before + QString(9, QChar(u));
            for (const FoldVariant v : {FoldVariant::A, FoldVariant::B})
                ASSERT_EQ(UpCaseRus(text, v), songrove::reference::upCaseRus(text, v)) << int(u);
        }
    }
}
