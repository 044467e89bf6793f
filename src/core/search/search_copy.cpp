#include "core/search/search_copy.h"

#include "core/fileops/case_folding.h"

#include <algorithm>

namespace songrove {

void SearchCopy::rebuild(const Catalogue &table, bool caseSensitive)
{
    const int n = std::max(0, table.rowCount());
    const size_t cells = static_cast<size_t>(n) * kColumns;
    m_source = table.snapshot();
    m_start.resize(cells + 1);
    m_text.clear();
    m_rows = n;
    m_caseSensitive = caseSensitive;
    m_built = true;

    qsizetype length = 0;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= kColumns; ++c)
            length += table.cellText(c, r).size();
    m_text.reserve(length);
    size_t k = 0;
    QString cell;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= kColumns; ++c, ++k) {
            m_start[k] = m_text.size();
            const CellText text = table.cellText(c, r);
            if (caseSensitive) {
                text.appendTo(m_text);
            } else if (!text.isEmpty()) {
                cell.resize(text.size());
                text.writeUnits(reinterpret_cast<char16_t *>(cell.data()));
                appendUpCaseRus(cell, FoldVariant::A, m_text);
            }
        }
    }
    m_start[cells] = m_text.size();
}

bool SearchCopy::isCopyOf(const Catalogue &table, bool caseSensitive) const
{
    return m_built && caseSensitive == m_caseSensitive && table.rowCount() == m_rows
        && table.holds(m_source);
}

qsizetype SearchCopy::cellAt(qsizetype pos, qsizetype low, qsizetype high) const
{
    // The last cell beginning at or before pos: empty cells that begin there too come
    // before the one that holds it.
    const auto first = m_start.begin() + low;
    const auto last = m_start.begin() + high + 1;
    return (std::upper_bound(first, last, pos) - m_start.begin()) - 1;
}

qsizetype SearchCopy::nextMatch(const QStringMatcher &pattern, qsizetype from, qsizetype end) const
{
    const qsizetype length = pattern.pattern().size();
    end = std::min(end, cellCount());
    if (length == 0 || from < 0 || from >= end)
        return -1;
    const QStringView buffer = QStringView(m_text).first(m_start[static_cast<size_t>(end)]);
    qsizetype pos = m_start[static_cast<size_t>(from)];
    qsizetype cell = from;
    for (;;) {
        pos = pattern.indexIn(buffer, pos);
        if (pos < 0)
            return -1;
        cell = cellAt(pos, cell, end - 1);
        const qsizetype cellEnd = m_start[static_cast<size_t>(cell) + 1];
        if (pos + length <= cellEnd)
            return cell;
        // The occurrence runs into the next cell, and so would any later one of this cell.
        pos = cellEnd;
    }
}

qsizetype SearchCopy::previousMatch(QStringView pattern, qsizetype from) const
{
    const qsizetype length = pattern.size();
    if (length == 0 || from < 0 || from >= cellCount())
        return -1;
    const QStringView buffer(m_text);
    qsizetype cell = from;
    qsizetype pos = m_start[static_cast<size_t>(from) + 1] - length;
    while (pos >= 0) {
        pos = buffer.lastIndexOf(pattern, pos);
        if (pos < 0)
            return -1;
        cell = cellAt(pos, 0, cell);
        const qsizetype cellEnd = m_start[static_cast<size_t>(cell) + 1];
        if (pos + length <= cellEnd)
            return cell;
        // Only an occurrence that ends within this cell can match it.
        pos = std::min(pos - 1, cellEnd - length);
    }
    return -1;
}

} // namespace songrove
