#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>
#include <QStringMatcher>

#include <vector>

namespace songrove {

// The texts that find matches against: columns 1 to 9 of rows 1 to n of the table, each
// case-folded (UpCaseRus, variant A) unless the search is case sensitive, laid end to end in
// one buffer, row by row and column by column. Cell k (from 0) is table row k / 9 + 1,
// column k % 9 + 1.
//
// The copy keeps a snapshot of the table texts it was made from, so it can tell cheaply
// whether the table still holds exactly those texts.
class SearchCopy
{
public:
    static constexpr int kColumns = kStoredColumns; // columns 1 to 9

    void rebuild(const Catalogue &table, bool caseSensitive);
    // True when the copy was made, with this case rule, from the very texts the table holds.
    bool isCopyOf(const Catalogue &table, bool caseSensitive) const;

    int rowCount() const { return m_rows; }
    qsizetype cellCount() const { return static_cast<qsizetype>(m_start.size()) - 1; }

    // The first cell from `from` up to `end` (not included) whose text contains the
    // matcher's pattern; -1 when there is none. An empty pattern matches nothing.
    qsizetype nextMatch(const QStringMatcher &pattern, qsizetype from, qsizetype end) const;
    // The last cell from `from` down to cell 0 whose text contains the pattern; -1 when none.
    qsizetype previousMatch(QStringView pattern, qsizetype from) const;

private:
    // The cell that holds buffer position pos, searching from cell `low` on.
    qsizetype cellAt(qsizetype pos, qsizetype low, qsizetype high) const;

    Catalogue::TextsSnapshot m_source; // the table texts the copy was made from
    QString m_text;
    std::vector<qsizetype> m_start{0}; // where each cell begins, and the end of the last
    int m_rows = 0;
    bool m_caseSensitive = false;
    bool m_built = false;
};

} // namespace songrove
