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

// The index's full-text expression for a phrase of folded words: each word a quoted
// string (a quote inside doubled), joined so that they must follow one another. Whatever
// the words are, the expression is a phrase and nothing else.
QString phraseExpression(const QStringList &phrase);

} // namespace songrove::lyrics
