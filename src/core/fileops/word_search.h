#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>
#include <QStringView>

namespace songrove {

// The row text of a data row: its ten cells in column order, each followed by CR LF, so
// that a word is found in any column, the location and the check mark included.
QString rowText(const Catalogue &catalogue, int row);

// The word of the clever renaming and of the copy by a word, looked for as typed or, not
// case sensitive, with the word and every text folded by UpCaseRus variant B.
class WordSearch
{
public:
    WordSearch(const QString &word, bool caseSensitive);

    // The form in which a text is compared: the text itself, or its folded form.
    QString comparable(const QString &text) const;
    // True when the word occurs in a text already in comparable form. An empty word (also
    // one that folding empties, such as "2") never occurs.
    bool occursIn(QStringView comparableText) const;
    // True when the word occurs in the row text of a data row.
    bool inRow(const Catalogue &catalogue, int row) const;

private:
    bool m_caseSensitive;
    QString m_word; // in comparable form
};

} // namespace songrove
