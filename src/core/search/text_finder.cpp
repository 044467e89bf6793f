/*
 * Finds a text by scanning a flat copy of the table in which each cell has one running index. The
 * setters only record choices and clear state that no longer holds; the pattern and the copy are
 * brought up to date when a search begins. A step settles the start cell, picks the first cell to
 * examine and walks to a match, giving up if it meets the start cell first. The current cell is
 * not kept here, so the caller passes it to every step.
 */
#include "core/search/text_finder.h"

#include "core/fileops/case_folding.h"

#include <algorithm>

namespace songrove {

namespace {

constexpr int kColumns = SearchCopy::kColumns;

// Row 2, column 3 gives 1 * 9 + 2 = 11, and cellOf turns 11 back into that cell.
qsizetype indexOf(TableCell cell)
{
    return qsizetype(cell.row - 1) * kColumns + (cell.column - 1);
}

TableCell cellOf(qsizetype index)
{
    return {int(index / kColumns) + 1, int(index % kColumns) + 1};
}

bool inside(TableCell cell, int rows)
{
    return cell.row >= 1 && cell.row <= rows && cell.column >= 1 && cell.column <= kColumns;
}

} // namespace

void completeMarkStore(Catalogue &table)
{
    table.resizeMarkStore(table.rowCount());
}

void TextFinder::setText(const QString &text)
{
    // Setting the same text again must not restart the search, so the start cell and flags survive
    // it.
    if (text == m_text)
        return;
    m_text = text;
    m_rebuild = true;
    m_startSet = false;
    m_firstSearchDone = false;
    m_moved = false;
    // A new text is a new search: its first match in a row is marked, whichever row the
    // last text marked.
    m_lastMarkedRow = 0;
}

void TextFinder::setCaseSensitive(bool on)
{
    if (on == m_caseSensitive)
        return;
    m_caseSensitive = on;
    m_rebuild = true;
}

void TextFinder::setDirection(FindDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    m_rebuild = true;
    m_startSet = false;
}

void TextFinder::setMode(FindMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_startSet = false;
    // Rows begin at 1, so 0 lets the next match mark its row, whichever was marked last.
    m_lastMarkedRow = 0;
}

void TextFinder::prepareCopy(const Catalogue &table)
{
    // A copy made from the very texts the table holds, under the same case rule, is what a
    // rebuild would make again.
    if (!m_copy.isCopyOf(table, m_caseSensitive))
        m_copy.rebuild(table, m_caseSensitive);
    // The pattern must be folded by the same rule as the copy, or matches would be missed. Forward
    // walks use the matcher, backward ones the plain pattern.
    if (m_rebuild) {
        m_pattern = m_caseSensitive ? m_text : UpCaseRus(m_text, FoldVariant::A);
        m_matcher.setPattern(m_pattern);
        m_rebuild = false;
    }
}

// The mark store needs an entry for the row, so callers run completeMarkStore first. With
// m_cleanMarks on, the call is a toggle; otherwise a marked row stays marked.
void TextFinder::markRow(Catalogue &table, int row)
{
    const QString mark = table.markEntry(row);
    if (!Catalogue::isMarkedText(mark))
        table.setMarkEntry(row, Catalogue::markedText(mark));
    else if (m_cleanMarks)
        table.setMarkEntry(row, Catalogue::unmarkedText(mark));
}

FindStep TextFinder::search(Catalogue &table, TableCell current, FindButton button)
{
    const int rows = std::max(0, table.rowCount());
    FindStep step;
    if (rows == 0)
        return step;
    if (!inside(current, rows))
        current = {1, 1};
    // A walk could never come back to a start cell outside the table, so it is set anew.
    if (m_startSet && !inside(m_start, rows))
        m_startSet = false;

    // 1. The start cell.
    if (!m_startSet) {
        if (m_direction == FindDirection::FromBeginning)
            current = {1, 1};
        m_start = current;
        m_startSet = true;
    }
    step.current = current;
    // 2. The search copy.
    prepareCopy(table);
    completeMarkStore(table);

    // 3. The first cell to examine.
    const bool backward = m_direction == FindDirection::Backward;
    const qsizetype last = m_copy.cellCount() - 1;
    const qsizetype here = indexOf(current);
    const bool resume = m_resume;
    m_resume = false;
    qsizetype first = here;
    // A first or resumed step examines the current cell itself. Any other begins one cell further
    // on, or it would find the same match again.
    if (resume || !m_firstSearchDone) {
        m_firstSearchDone = true;
    } else if (!backward) {
        if (here == last) {
            step.outcome = m_direction == FindDirection::Forward ? FindOutcome::AskFromBeginning
                                                                 : FindOutcome::NotFoundRussian;
            return nothingFound(table, step, button);
        }
        first = here + 1;
    } else {
        if (here == 0) {
            step.outcome = FindOutcome::AskFromEnd;
            return nothingFound(table, step, button);
        }
        first = here - 1;
    }

    // 4. The walk: the first match in the walking direction, unless the walk comes back to
    // the start cell before it (the start cell counts only once the walk has moved).
    const bool movedBefore = m_moved;
    m_moved = true;
    const qsizetype match = backward ? m_copy.previousMatch(m_pattern, first)
                                     : m_copy.nextMatch(m_matcher, first, last + 1);
    const qsizetype start = indexOf(m_start);
    // With start 5, first 3 and a match at 8, a forward walk meets 5 and ends there. A match on
    // the start cell also counts as coming back, unless this walk begins there and no earlier step
    // has walked.
    const bool startOnWay = backward ? (start <= first && (match < 0 || start >= match))
                                     : (start >= first && (match < 0 || start <= match));
    if (startOnWay && (start != first || movedBefore)) {
        step.outcome = FindOutcome::NotFoundAtStart;
        step.current = m_start;
    } else if (match >= 0) {
        step.outcome = FindOutcome::Found;
        step.current = cellOf(match);
        // Successive matches in one row mark it once; with m_cleanMarks on, a second call would
        // take the mark off again.
        if (m_mode == FindMode::FindAndCheck && step.current.row != m_lastMarkedRow) {
            markRow(table, step.current.row);
            m_lastMarkedRow = step.current.row;
            step.marked = true;
        }
        return step;
    } else {
        step.outcome = backward                           ? FindOutcome::AskFromEnd
            : m_direction == FindDirection::FromBeginning ? FindOutcome::NotFoundAtEnd
                                                          : FindOutcome::AskFromBeginning;
    }
    return nothingFound(table, step, button);
}

FindStep TextFinder::nothingFound(Catalogue &table, const FindStep &step, FindButton button)
{
    // An "OK" that found nothing takes the marks back from the table's number cells.
    if (button == FindButton::Ok) {
        table.resizeMarkStore(0);
        completeMarkStore(table);
    }
    return step;
}

// The flag makes the next step examine the returned cell itself. The start cell is kept, so the
// walk can still end there.
TableCell TextFinder::resumeFromBeginning()
{
    m_resume = true;
    return {1, 1};
}

TableCell TextFinder::resumeFromEnd(const Catalogue &table)
{
    m_resume = true;
    return {std::max(1, table.rowCount()), kColumns};
}

CheckAllResult TextFinder::checkAll(Catalogue &table)
{
    CheckAllResult result;
    if (table.rowCount() <= 0)
        return result;
    prepareCopy(table);
    completeMarkStore(table);
    const qsizetype end = m_copy.cellCount();
    for (qsizetype cell = m_copy.nextMatch(m_matcher, 0, end); cell >= 0;) {
        const int row = int(cell / kColumns) + 1;
        ++result.count;
        result.rows.push_back(row);
        markRow(table, row);
        // Goes on from the next row's first cell, so a row is counted and marked once: a hit at 11
        // lies in row 2, and the scan resumes at 18. After the last row this equals end and
        // nothing more is found.
        cell = m_copy.nextMatch(m_matcher, qsizetype(row) * kColumns, end);
    }
    return result;
}

} // namespace songrove
