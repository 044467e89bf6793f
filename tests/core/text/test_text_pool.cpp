#include "core/text/text_pool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace songrove;

namespace {

CellText codesOf(const QByteArray &bytes)
{
    return CellText(bytes.constData(), bytes.size());
}

// Every text it hands out is the text asked for, one text for equal texts, also after a
// column of texts that never repeat has switched the pool off.
TEST(TextPool, EqualTextsShareOneTextAndEveryTextIsRight)
{
    std::vector<QByteArray> keys;
    for (int i = 0; i < 60000; ++i)
        keys.push_back(QByteArray::number(i % 50 == 0 ? i % 3 : i));
    TextArena arena;
    TextPool pool;
    std::vector<TextRef> texts;
    for (const QByteArray &key : keys)
        texts.push_back(pool.text(codesOf(key), arena, [&] { return arena.appendCodes(key); }));
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(arena.text(texts[i]).toString(), QString::fromLatin1(keys[i])) << i;
    EXPECT_FALSE(pool.isOn()); // almost nothing repeated
    EXPECT_EQ(texts[0], texts[150]);

    TextPool folders;
    int made = 0;
    const QByteArray names[] = {"/a/", "/b/", "/a/", "/c/", "/b/"};
    TextRef first[3];
    for (int round = 0; round < 20000; ++round) {
        const QByteArray &name = names[round % 5];
        const TextRef text = folders.text(codesOf(name), arena, [&] {
            ++made;
            return arena.appendCodes(name);
        });
        ASSERT_EQ(arena.text(text).toString(), QString::fromLatin1(name));
        const int slot = name[1] - 'a';
        if (first[slot].isEmpty())
            first[slot] = text;
        ASSERT_EQ(text, first[slot]);
    }
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(folders.isOn());
}

} // namespace
