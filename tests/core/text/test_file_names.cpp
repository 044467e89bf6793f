#include "core/text/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace songrove;

TEST(FileNames, ValidUtf8DecodesAsText)
{
    const QByteArray bytes = QStringLiteral("Песня 01.kar").toUtf8();
    EXPECT_EQ(filenames::fromBytes(bytes), QStringLiteral("Песня 01.kar"));
    EXPECT_EQ(filenames::toBytes(filenames::fromBytes(bytes)), bytes);
}

TEST(FileNames, InvalidBytesSurviveTheRoundTrip)
{
    const QByteArray cases[] = {
        QByteArray("\xcf\xe5\xf1\xed\xff.kar"), // Windows-1251 name
        QByteArray("a\xc3"),                    // truncated sequence at the end
        QByteArray("\xed\xa0\x80"),             // encoded surrogate
        QByteArray("\xc0\xaf"),                 // overlong
        QByteArray("\xef\x9e\x80 private use"), // U+F780 in valid UTF-8
        QByteArray("\xf0\x9f\x8e\xa4 mic"),     // four-byte sequence
    };
    for (const QByteArray &bytes : cases) {
        const QString name = filenames::fromBytes(bytes);
        EXPECT_EQ(filenames::toBytes(name), bytes) << bytes.toHex().constData();
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
    }
}

// Names in plain UTF-8 (the quick path) decode as UTF-8 does; every other name comes back
// to its bytes. Random names, mostly of high bytes, reach both paths.
TEST(FileNames, RandomNamesDecodeAndComeBack)
{
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        for (int k = int(random() % 12); k > 0; --k)
            bytes.append(char(random() % 3 ? 0x80 + random() % 0x80 : random() % 0x80));
        const QString name = filenames::fromBytes(bytes);
        ASSERT_EQ(filenames::toBytes(name), bytes) << bytes.toHex().constData();
        const QString utf8 = QString::fromUtf8(bytes);
        const bool escapes = std::any_of(utf8.begin(), utf8.end(), [](QChar c) {
            return c == QChar::ReplacementCharacter
                || (c.unicode() >= 0xF780 && c.unicode() <= 0xF7FF);
        });
        if (!escapes) {
            ASSERT_EQ(name, utf8) << bytes.toHex().constData();
        }
    }
}
