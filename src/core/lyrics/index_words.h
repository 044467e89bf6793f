#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>
#include <vector>

// The words the index keeps for a song, made straight from its syllables' bytes in UTF-8:
// the same words as foldedText(layOutLyrics(syllables)) (word_folding.h), which stays
// their reference. Every mark and line end that the layout turns into line breaks is no
// letter, so the words of the syllables run together are the words of the laid-out text.
namespace songrove::lyrics {

// The folded words in UTF-8, joined by single spaces.
QByteArray foldedWords(const std::vector<QByteArrayView> &syllables);

// The words of a song as the index keeps them, made from its folded words (joined by single
// spaces): each word once, in the order of its first coming, joined by single spaces (the
// text the full-text table indexes), and the order in which the song sings them, as each
// word's number in that list (0 for the first), an unsigned LEB128 varint a word. One
// buffer holds both.
class IndexWords
{
public:
    IndexWords() = default;
    explicit IndexWords(QByteArrayView folded);

    QByteArrayView distinct() const { return QByteArrayView(m_bytes).first(m_distinctSize); }
    QByteArrayView order() const { return QByteArrayView(m_bytes).sliced(m_distinctSize); }

private:
    QByteArray m_bytes;
    qsizetype m_distinctSize = 0;
};

// The folded words (joined by single spaces) that a list of distinct words and an order
// stand for; nullopt when the order names a word the list lacks or is cut short.
std::optional<QByteArray> wordsInOrder(QByteArrayView distinct, QByteArrayView order);

// A phrase (folded words) looked for in songs kept as distinct words and an order.
class PhraseInOrder
{
public:
    explicit PhraseInOrder(const QStringList &phrase);

    // Whether the song sings the phrase's words one after the other. A damaged order holds
    // nothing.
    bool heldBy(QByteArrayView distinct, QByteArrayView order) const;

private:
    std::vector<QByteArray> m_words;
};

} // namespace songrove::lyrics
