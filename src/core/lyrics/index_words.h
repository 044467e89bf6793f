#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

// The words the index keeps for a song, made straight from its syllables' bytes in UTF-8:
// the same words as foldedText(layOutLyrics(syllables)) (word_folding.h), which stays
// their reference. Every mark and line end that the layout turns into line breaks is no
// letter, so the words of the syllables run together are the words of the laid-out text.
namespace songrove::lyrics {

// The folded words in UTF-8, joined by single spaces.
QByteArray foldedWords(const std::vector<QByteArrayView> &syllables);

// Each word once, in the order of its first coming, joined by single spaces.
QByteArray distinctWords(QByteArrayView folded);

// The phrase (folded words) as the folded words' text writes it.
QByteArray phraseText(const QStringList &phrase);

// The folded words as the index keeps them, packed (zlib, fast), and back. Damaged packed
// bytes give no words.
QByteArray packedWords(QByteArrayView folded);
QByteArray unpackedWords(QByteArrayView packed);

// Whether folded words (joined by single spaces) hold the phrase's words one after the
// other: the phrase text standing between spaces or the ends.
bool holdsPhraseText(QByteArrayView folded, QByteArrayView phrase);

} // namespace songrove::lyrics
