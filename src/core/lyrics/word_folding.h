#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The words of lyrics and of a query, as the find compares them: runs of letters and
// digits, in lower case (one character for one), with ё read as е.
namespace songrove::lyrics {

QStringList foldWords(QStringView text);

// The folded words joined by single spaces: the text the index holds for a song.
QString foldedText(QStringView text);

// Whether `words` holds every word of `phrase` one after the other. An empty phrase is
// held nowhere.
bool holdsPhrase(const QStringList &words, const QStringList &phrase);

// The index's full-text expression for the files that may hold a phrase: every token of
// its words as the index's tokenizer cuts them (runs of ASCII letters and digits and of
// other characters than ASCII; a folded word is one token), each once and quoted, side by
// side, so that all of them must be there. Whatever the words hold, the expression is a
// list of plain strings and nothing else. Empty when a word has no token: no folded text
// holds such a word.
QString allWordsExpression(const QStringList &phrase);
// Whether a word is one token of the index just as it stands (a folded word is).
bool isOneToken(const QString &word);

} // namespace songrove::lyrics
