#include "core/text/text_pool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace songrove;

namespace {

QString latin(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.data(), bytes.size());
}

bool sameTextDataOf(const QString &a, const QString &b)
{
    return a.constData() == b.constData();
}

// Every text it hands out is the decoding of its own bytes, shared for equal bytes, also
// after a column of texts that never repeat has switched the pool off.
TEST(TextPool, EqualBytesShareTextAndEveryTextIsRight)
{
    std::vector<QByteArray> keys;
    for (int i = 0; i < 60000; ++i)
        keys.push_back(QByteArray::number(i % 50 == 0 ? i % 3 : i));
    TextPool pool;
    std::vector<QString> texts;
    for (const QByteArray &key : keys)
        texts.push_back(pool.text(key, [&] { return latin(key); }));
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(texts[i], latin(keys[i])) << i;
    EXPECT_FALSE(pool.isOn()); // almost nothing repeated
    EXPECT_TRUE(sameTextDataOf(texts[0], texts[150]));

    TextPool folders;
    int made = 0;
    const QByteArray names[] = {"/a/", "/b/", "/a/", "/c/", "/b/"};
    QString first[3];
    for (int round = 0; round < 20000; ++round) {
        const QByteArray &name = names[round % 5];
        const QString text = folders.text(name, [&] {
            ++made;
            return latin(name);
        });
        ASSERT_EQ(text, latin(name));
        const int slot = name[1] - 'a';
        if (first[slot].isNull())
            first[slot] = text;
        ASSERT_TRUE(sameTextDataOf(text, first[slot]));
    }
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(folders.isOn());
}

} // namespace
