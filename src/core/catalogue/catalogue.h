#pragma once

#include "core/catalogue/text_column.h"
#include "core/text/text_arena.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace songrove {

// Columns of the catalogue table.
enum class Column : int {
    Number = 0,
    Name = 1,
    Location = 2,
    SongName = 3,
    Singer = 4,
    MadeBy = 5,
    Comments = 6,
    Size = 7,
    Date = 8,
    Time = 9,
};

inline constexpr int kColumnCount = 10;
inline constexpr int kStoredColumns = 9; // columns 1 to 9

inline constexpr int col(Column c)
{
    return static_cast<int>(c);
}

// The ten cells of one table row, as texts.
using TableRow = std::array<QString, kColumnCount>;
// Columns 1 to 9 of one data row: index 0 holds column 1.
using StoredRow = std::array<QString, kStoredColumns>;

// How ApplyColumnWidths sets the column widths.
enum class WidthMode : int {
    Fixed = 0,  // "Fixed width (default)"
    User = 1,   // "User settings"
    Widest = 2, // "On the widest line in a column"
};

using ColumnWidths = std::array<int, kColumnCount>;

inline constexpr ColumnWidths kFixedWidths = {40, 90, 140, 190, 155, 155, 200, 100, 101, 101};

// Pixel width of a text in the table's font.
using MeasureText = std::function<int(const QString &)>;

// Pixel widths of texts in the table's font, with a cheap bound of each: the widest cell of
// a column is then found by measuring only the texts whose bound reaches the widest width
// measured so far, instead of every text of the column.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int width(const QString &text) = 0;
    // Never less than the width of the text; much cheaper to find.
    virtual int upperBound(CellText text) = 0;
    // Two calls that give the same key (never 0) stand for a measure that gives every text
    // the same width, so that widths found earlier may be reused; 0 when no earlier width
    // may be trusted.
    virtual quint64 answersKey() const { return 0; }
};

// The header texts: the standard set, and the set that Open list file writes.
const std::array<QString, kColumnCount> &standardHeaders();
const std::array<QString, kColumnCount> &listFileHeaders();

class RowWriter;

// The one table of the program: a header row, n data rows of ten text cells, and the two
// stored copies behind it (the row store with its count m, and the mark store).
//
// The texts live in the catalogue's own store, a column of text references per column of
// the table and of each stored copy: storing the table, or reloading it, shares the
// columns instead of copying texts, until one side is written again. QString is made only
// where a text leaves the catalogue. Copies of a catalogue share their texts in the same
// way, so copying one is cheap.
class Catalogue
{
public:
    Catalogue();

    // Data rows (rows 1 to n); the table has rowCount() + 1 rows with the header.
    int rowCount() const { return m_rows; }
    // Sets the number of data rows; new rows are empty, their number cells hold their row.
    void setRowCount(int n);
    // The same with every cell of a new row empty, its number cell too: for a reader that
    // sets the number cells itself.
    void setRowCountUnnumbered(int n);

    // Cell access. Reading outside the table gives an empty text; writing outside it
    // does nothing.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    QString cell(Column column, int row) const { return cell(col(column), row); }
    void setCell(Column column, int row, const QString &text) { setCell(col(column), row, text); }
    // A cell's text without a copy, for a reader of many cells; the cell must lie inside
    // the table (the header row's texts come as UTF-16). Valid until the catalogue is next
    // changed.
    CellText cellText(int column, int row) const
    {
        return row == 0 ? headerText(column) : m_table[size_t(column)].text(row - 1);
    }
    CellText cellText(Column column, int row) const { return cellText(col(column), row); }
    // True when a data row's cell holds a character that Windows-1251 lacks.
    bool holdsTextsBeyondWindows1251() const;

    // Columns 1 to 9 of the table as they are now, kept by a reader that made something of
    // them: it can then tell cheaply whether the table still holds exactly those texts.
    struct TextsSnapshot {
        std::array<TextColumn, kStoredColumns> columns;
    };
    TextsSnapshot snapshot() const;
    bool holds(const TextsSnapshot &snapshot) const;

    // The ten cells of a row (0 to n), and all ten written at once.
    TableRow tableRow(int r) const;
    void setTableRow(int r, const TableRow &cells);

    // The full path of a row's file: location cell followed directly by the name cell.
    QString fullPath(int r) const { return cell(Column::Location, r) + cell(Column::Name, r); }

    // Check marks.
    static bool isMarkedText(QStringView numberCell) { return numberCell.contains(u'V'); }
    static bool isMarkedText(CellText numberCell) { return numberCell.contains(u'V'); }
    static QString markedText(QStringView numberCell)
    {
        return QStringLiteral("V ").append(numberCell);
    }
    static QString unmarkedText(QStringView numberCell) { return numberCell.mid(2).toString(); }
    bool IsMarked(int r) const;
    void ToggleMark(int r);
    void SetCheckAll(bool on);
    void InvertMarks();
    bool checkAll() const { return m_checkAll; }
    // The double click's first step: the check-all state goes off, no row changes.
    void setCheckAllState(bool on) { m_checkAll = on; }

    // Inserts an empty row at the cursor row c (1 to n); number cells stay in place.
    void InsertRow(int cursorRow);

    void ClearSortMarks();
    void ResetHeaders();
    void setListFileHeaders();

    void RenumberRows();
    void StoreTable();
    // The sort's last step: position p takes the columns 1 to 9 of row order[p - 1] (1 to
    // n) and its mark, while the numbers stay in place; the row store and the mark store
    // become the table so ordered, and m becomes n.
    void placeRows(const std::vector<int> &order);
    void ReloadTable();
    void RefreshTable();

    // Column widths by the width mode. Mode Widest measures with the function given.
    void ApplyColumnWidths(const MeasureText &measure);
    // For each column 1 to 9 the number of characters of its widest cell (by pixels),
    // index 0 for column 1; rows 0 to n.
    std::array<int, kStoredColumns> widestCellLengths(const MeasureText &measure) const;
    // Both at once, measuring each cell once: what the activation step does.
    void applyWidthsAndRecordWidest(const MeasureText &measure);
    // The same result, measuring only the cells whose bound can reach the widest of their
    // column.
    void applyWidthsAndRecordWidest(TextMeasure &measure);

    // The row store: columns 1 to 9 of each stored row (row r for table row r), and its
    // count m. It may hold more rows than m; ReloadTable takes m of them.
    int storedCount() const { return m_storedCount; }
    void setStoredCount(int m) { m_storedCount = m; }
    int storeRowCount() const { return m_store[1].size(); }
    // The row store's copy of one cell (columns 1 to 9) of data row r: what the last
    // StoreTable left, or what a renaming wrote back. Empty for a row the store does not
    // hold for the table (beyond storedTableRows()).
    QString storedCell(Column column, int r) const;
    // Writes the row store's copy of one cell of a row it holds for the table; nothing
    // otherwise.
    void setStoredCell(Column column, int r, const QString &text);
    // The data rows 1 to this have a stored copy: n, m and the row store's length, whichever
    // is least.
    int storedTableRows() const;
    // Stored row r (1 to storeRowCount()), and all of them; outside: empty texts.
    StoredRow storedRow(int r) const;
    std::vector<StoredRow> storedRows() const;
    // The row store made of these rows, and m their number.
    void setStoredRows(const std::vector<StoredRow> &rows);
    // Appends one stored row after the first m and raises m.
    void appendStoredRow(const StoredRow &row);
    // What a New scan does first: every number cell and the mark store emptied, m = 0.
    void clearForScan();

    // The mark store: a copy of each row's number cell, entry r for row r.
    int markStoreSize() const { return m_store[0].size(); }
    // Entry r (1 to markStoreSize()); outside: an empty text, and nothing is written.
    QString markEntry(int r) const;
    void setMarkEntry(int r, const QString &text);
    // The mark store made n entries long: an entry it gains is a copy of its row's number
    // cell (empty beyond the table).
    void resizeMarkStore(int n);
    std::vector<QString> markTexts() const;
    void setMarkTexts(const std::vector<QString> &texts);

    // The bytes the texts of the table and its stored copies take, each store of texts
    // counted once.
    qint64 textBytes() const;

    bool modified = true;
    bool mainStore = false;
    // The file Save list writes to, when one is known.
    std::optional<QString> listFileName;

    WidthMode widthMode = WidthMode::Widest;
    ColumnWidths userWidths{};
    ColumnWidths widths = kFixedWidths;
    // Recorded by the activation step and the import; used by the export.
    std::array<int, kStoredColumns> widestLengths{};

    // Set by the complex rename: the next activation step keeps the table cells.
    bool skipReload = false;

private:
    friend class RowWriter;

    struct ColumnMeasure {
        int width = 0;
        int length = 0;
    };
    using ColumnMeasures = std::array<ColumnMeasure, kStoredColumns>;
    ColumnMeasures measureColumns(const MeasureText &measure) const;
    ColumnMeasures measureColumns(TextMeasure &measure) const;
    void setWidths(const ColumnMeasures &measured);
    void applyMeasured(const ColumnMeasures &measured);

    // The widest cells of the last measure through a TextMeasure that gave a key, with what
    // they were measured from: the texts (kept, so that none of them changes unseen), the
    // header row and the measure's key.
    struct LastMeasured {
        TextsSnapshot texts;
        std::array<QString, kStoredColumns> headers;
        int rows = 0;
        quint64 key = 0;
        ColumnMeasures measures{};
    };
    // The widest cells measured last, when the table and the measure are still what they
    // were measured from.
    const ColumnMeasures *measuredBefore(quint64 key) const;

    CellText headerText(int column) const;
    // The text of `text` in the column, sharing the one of row `like` when equal.
    TextRef textFor(TextColumn &column, QStringView text, int like = -1);
    void setNumberCells(int from, int to);
    void renumberRow(int r);
    // The rows ReloadTable makes: m, as far as the row store holds them.
    int reloadedRowCount() const;
    // Each column whose texts are mostly ones no cell names any more gets an arena of its
    // own without them.
    void compactWastefulColumns();

    std::array<QString, kColumnCount> m_headers;
    std::array<TextColumn, kColumnCount> m_table; // data row r at r - 1
    int m_rows = 0;
    // Index 0: the mark store; 1 to 9: the columns of the row store.
    std::array<TextColumn, kColumnCount> m_store;
    int m_storedCount = 0;
    bool m_checkAll = false;
    std::optional<LastMeasured> m_lastMeasured;
};

} // namespace songrove
