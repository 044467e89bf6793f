/*
 * Checks the Windows-1251 conversion over its whole byte range, against Qt's own decoder, and at
 * characters the code page lacks.
 */
#include "core/text/cp1251.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace songrove;

TEST(Cp1251, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Byte 0x98 is in the run too: unassigned or not, it must decode to one character that encodes
    // back to it.
    const QString text = cp1251::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1251::encode(text), all);
    EXPECT_TRUE(cp1251::canEncode(text));
}

TEST(Cp1251, AgreesWithIcuOnEveryAssignedByte)
{
    QStringDecoder icu("windows-1251");
    ASSERT_TRUE(icu.isValid());
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // unassigned in the code page
        const char byte = static_cast<char>(b);
        const QString expected = icu.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(cp1251::decode(&byte, 1), expected) << "byte " << b;
    }
}

TEST(Cp1251, CharactersOutsideTheCodePage)
{
    const QString text = QStringLiteral("a\u00e9\u4e2d");
    EXPECT_FALSE(cp1251::canEncode(text));
    EXPECT_EQ(cp1251::encode(text), QByteArray("a??"));
    // The key of я is its byte, 0xFF, the highest a byte can give, so é must come after it.
    EXPECT_LT(cp1251::sortKey(U'я'), cp1251::sortKey(U'\u00e9'));
    EXPECT_EQ(cp1251::sortKey(U'я'), 0xFFu);
    EXPECT_EQ(cp1251::sortKey(U'Ё'), 0xA8u);
    // Beyond the code page by code point: U+1F3B5 after U+FFFD.
    EXPECT_LT(cp1251::sortKey(U'\uFFFD'), cp1251::sortKey(U'\U0001F3B5'));
}
