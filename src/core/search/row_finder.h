#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>
#include <QStringMatcher>

namespace songrove {

// Whether a row holds a text in one of its cells of columns 1 to 9, as "Check all" of
// find-and-check decides it: the cells folded with UpCaseRus (variant A) unless the search
// is case sensitive, the text folded the same way. For rows that come one at a time (a
// list file read row by row) instead of a table's search copy.
//
// The folded cells are laid one after the other with a line feed between them and searched
// at once. A list's cells are lines and hold no line feed, so an occurrence never runs from
// one cell into the next.
class RowFinder
{
public:
    RowFinder(const QString &text, bool caseSensitive);

    bool holds(const TableRow &row);

private:
    bool m_caseSensitive;
    bool m_never; // an empty text, or one with a line break, is in no cell
    QStringMatcher m_matcher;
    QString m_buffer;
};

} // namespace songrove
