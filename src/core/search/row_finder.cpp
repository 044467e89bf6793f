#include "core/search/row_finder.h"

#include "core/fileops/case_folding.h"

namespace songrove {

RowFinder::RowFinder(const QString &text, bool caseSensitive)
    : m_caseSensitive(caseSensitive),
      m_never(text.isEmpty() || text.contains(QLatin1Char('\n'))
              || text.contains(QLatin1Char('\r'))),
      m_matcher(caseSensitive ? text : UpCaseRus(text, FoldVariant::A))
{
    // A text that folds to nothing (its first characters are of no class) is in no cell
    // either.
    m_never = m_never || m_matcher.pattern().isEmpty();
}

bool RowFinder::holds(const TableRow &row)
{
    if (m_never)
        return false;
    m_buffer.resize(0);
    for (int c = 1; c < kColumnCount; ++c) {
        const QString &cell = row[static_cast<size_t>(c)];
        if (m_caseSensitive)
            m_buffer += cell;
        else
            appendUpCaseRus(cell, FoldVariant::A, m_buffer);
        m_buffer += QLatin1Char('\n');
    }
    return m_matcher.indexIn(m_buffer) >= 0;
}

} // namespace songrove
