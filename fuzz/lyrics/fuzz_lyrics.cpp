// Arbitrary bytes as a whole karaoke file: its lyrics, and the words the index would hold;
// and as the words a damaged index holds.
#include "core/lyrics/index_words.h"
#include "core/lyrics/lyrics_reader.h"
#include "core/lyrics/word_folding.h"

#include <cstddef>
#include <cstdint>

using namespace songrove::lyrics;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    const Lyrics lyrics = readLyrics(file);
    const QString &text = lyrics.text;
    // The cheap question answers as the text does.
    if (hasLyrics(file) == text.isEmpty())
        __builtin_trap();
    // The layout rules: no empty line at either end, never two in a row, no trailing space.
    if (text.startsWith(u'\n') || text.endsWith(u'\n') || text.contains(QStringLiteral("\n\n\n"))
        || text.contains(QStringLiteral(" \n")) || text.endsWith(u' '))
        __builtin_trap();
    if (lyrics.status == ReadStatus::NotMidi && !text.isEmpty())
        __builtin_trap();
    // The index's words part where the folding parts them, and the words made straight from
    // the syllables are those of the laid-out text.
    const QStringList words = foldWords(text);
    const QString folded = foldedText(text);
    if (folded != words.join(u' '))
        __builtin_trap();
    if (foldedWords(readSyllables(file).texts) != folded.toUtf8())
        __builtin_trap();
    for (const QString &word : words) {
        if (word.isEmpty() || word.contains(u' '))
            __builtin_trap();
    }
    // The index keeps the words as a list and an order, and gives them back as they were.
    const IndexWords kept(folded.toUtf8());
    if (wordsInOrder(kept.distinct(), kept.order()) != folded.toUtf8())
        __builtin_trap();
    if (!words.isEmpty() && !PhraseInOrder(words.mid(0, 2)).heldBy(kept.distinct(), kept.order()))
        __builtin_trap();
    // A damaged index gives arbitrary bytes for both.
    const QByteArrayView list = file.first(file.size() / 2);
    const QByteArrayView order = file.sliced(file.size() / 2);
    wordsInOrder(list, order);
    PhraseInOrder(words.mid(0, 2)).heldBy(list, order);
    return 0;
}
