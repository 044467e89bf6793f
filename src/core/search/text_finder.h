#pragma once

#include "core/catalogue/catalogue.h"
#include "core/search/search_copy.h"

#include <QString>
#include <QStringMatcher>

#include <vector>

namespace songrove {

// A cell of the table's data area: row 1 to n, column 1 to 9.
struct TableCell {
    int row = 1;
    int column = 1;

    bool operator==(const TableCell &) const = default;
};

// "Direction" of the find dialog.
enum class FindDirection : int { Forward = 0, Backward = 1, FromBeginning = 2 };
// The two modes of the find dialog.
enum class FindMode : int { Find = 1, FindAndCheck = 2 };
// The button that runs a search step: "OK" or "Again".
enum class FindButton { Ok, Again };

// What a search step ended with.
enum class FindOutcome {
    Found,            // the matching cell is the current cell
    AskFromBeginning, // the end of the table was reached: TForm20 asks
    AskFromEnd,       // the beginning of the table was reached: TForm21 asks
    NotFoundAtStart,  // the walk came back to the start cell, which is current again
    NotFoundAtEnd,    // from the beginning, the end was reached (the English message)
    NotFoundRussian,  // from the beginning, begun at the last cell (the Russian message)
};

struct FindStep {
    FindOutcome outcome = FindOutcome::NotFoundRussian;
    TableCell current;   // the table's current cell after the step
    bool marked = false; // a mark was set or cleared in the mark store
};

struct CheckAllResult {
    int count = 0;
    std::vector<int> rows; // the rows that hold the text, in table order
};

// The rules of find and find-and-check over the catalogue table: the search copy, the
// start cell and the flags that decide where a step begins and when it gives up, marking
// in the mark store, and "Check all". The dialog feeds its controls in and shows what a
// step returns; the state lives here as long as the program runs.
//
// The search copy is rebuilt when the text, the case rule or the direction changed, and
// also whenever the table no longer holds the texts it was made from, so a search never
// matches texts of an earlier table.
class TextFinder
{
public:
    // The dialog's controls. A change of the text clears the start cell and the first-search
    // and moved flags; a change of the direction clears the start cell; a change of the text,
    // the case rule or the direction rebuilds the search copy at the next step.
    void setText(const QString &text);
    void setCaseSensitive(bool on);
    void setDirection(FindDirection direction);
    // Switching between the modes clears the start cell.
    void setMode(FindMode mode);
    // "If it has been already marked, to clean a mark".
    void setCleanMarks(bool on) { m_cleanMarks = on; }

    const QString &text() const { return m_text; }
    bool caseSensitive() const { return m_caseSensitive; }
    FindDirection direction() const { return m_direction; }
    FindMode mode() const { return m_mode; }
    bool cleanMarks() const { return m_cleanMarks; }
    // Whether a step can run at all (the buttons are enabled).
    bool canSearch() const { return !m_text.isEmpty(); }

    // One search step from the table's current cell. Marks of mode 2 go into the mark
    // store (column 0 of the search copy); the table shows them after RenumberRows.
    FindStep search(Catalogue &table, TableCell current, FindButton button);

    // "Yes" to a wrap question: the cell that becomes current, where the next step begins.
    TableCell resumeFromBeginning();
    TableCell resumeFromEnd(const Catalogue &table);

    // Marks (or with the clean-mark box, unmarks) every row that holds the text anywhere
    // in columns 1 to 9, in the mark store.
    CheckAllResult checkAll(Catalogue &table);

    bool startCellSet() const { return m_startSet; }
    TableCell startCell() const { return m_start; }

private:
    void prepareCopy(const Catalogue &table);
    void markRow(Catalogue &table, int row);
    static FindStep nothingFound(Catalogue &table, const FindStep &step, FindButton button);

    QString m_text;
    bool m_caseSensitive = false;
    FindDirection m_direction = FindDirection::Forward;
    FindMode m_mode = FindMode::Find;
    bool m_cleanMarks = false;

    SearchCopy m_copy;
    QString m_pattern; // the text as the copy is folded
    QStringMatcher m_matcher;
    bool m_rebuild = true;
    bool m_startSet = false;
    TableCell m_start;
    bool m_firstSearchDone = false;
    bool m_moved = false;
    bool m_resume = false;
    int m_lastMarkedRow = 0;
};

// The mark store holds an entry for every data row: missing entries are taken from the
// table's number cells.
void completeMarkStore(Catalogue &table);

} // namespace songrove
