#include "core/text/file_names.h"

#include <gtest/gtest.h>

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
        QByteArray("\xcf\xe5\xf1\xed\xff.kar"),        // Windows-1251 name
        QByteArray("a\xc3"),                             // truncated sequence at the end
        QByteArray("\xed\xa0\x80"),                      // encoded surrogate
        QByteArray("\xc0\xaf"),                          // overlong
        QByteArray("\xef\x9e\x80 private use"),          // U+F780 in valid UTF-8
        QByteArray("\xf0\x9f\x8e\xa4 mic"),              // four-byte sequence
    };
    for (const QByteArray &bytes : cases) {
        const QString name = filenames::fromBytes(bytes);
        EXPECT_EQ(filenames::toBytes(name), bytes) << bytes.toHex().constData();
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
    }
}
