#pragma once

#include <QString>

#include <array>
#include <cstring>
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
    // Never less than width(text); much cheaper to find.
    virtual int upperBound(const QString &text) = 0;
};

// The header texts: the standard set, and the set that Open list file writes.
const std::array<QString, kColumnCount> &standardHeaders();
const std::array<QString, kColumnCount> &listFileHeaders();

// True when both hold the very same text data (not only equal texts), so that moving one
// stands for copying the other. Empty texts hold no data of their own: two of them are the
// same when both are null or neither is.
inline bool sameTextData(const QString &a, const QString &b)
{
    if (a.isEmpty() && b.isEmpty())
        return a.isNull() == b.isNull();
    return a.isSharedWith(b) && a.constData() == b.constData() && a.size() == b.size();
}

// True when the stored row and columns 1 to 9 of the table row hold the very same texts, bit
// for bit: after a StoreTable most rows do, until a cell is edited.
inline bool holdsTheSameTexts(const StoredRow &stored, const TableRow &row)
{
    return std::memcmp(static_cast<const void *>(stored.data()), static_cast<const void *>(&row[1]),
                       sizeof(stored))
        == 0;
}

// The one table of the program: a header row, n data rows of ten text cells, and the two
// stored copies behind it (the row store with its count m, and the mark store).
class Catalogue
{
public:
    Catalogue();

    // Data rows (rows 1 to n); the table has rowCount() + 1 rows with the header.
    int rowCount() const { return static_cast<int>(m_table.size()) - 1; }
    // Sets the number of data rows; new rows are empty, their number cells hold their row.
    void setRowCount(int n);
    // The same with every cell of a new row empty, its number cell too: for a reader that
    // sets the number cells itself.
    void setRowCountUnnumbered(int n);

    // Cell access. Reading outside the table gives an empty text; writing outside it
    // does nothing.
    QString cell(int column, int row) const;
    const QString &cellRef(int column, int row) const; // must lie inside the table
    void setCell(int column, int row, const QString &text);
    QString cell(Column column, int row) const { return cell(col(column), row); }
    void setCell(Column column, int row, const QString &text) { setCell(col(column), row, text); }

    const TableRow &row(int r) const { return m_table[static_cast<size_t>(r)]; }
    TableRow &row(int r) { return m_table[static_cast<size_t>(r)]; }

    // The full path of a row's file: location cell followed directly by the name cell.
    QString fullPath(int r) const { return cell(Column::Location, r) + cell(Column::Name, r); }

    // Check marks.
    static bool isMarkedText(const QString &numberCell)
    {
        // A short text, read on every row of every sort and activation: a loop of its own.
        for (const QChar c : numberCell) {
            if (c == u'V')
                return true;
        }
        return false;
    }
    static QString markedText(const QString &numberCell)
    {
        return QStringLiteral("V ") + numberCell;
    }
    static QString unmarkedText(const QString &numberCell) { return numberCell.mid(2); }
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
    // The row store and the mark store made n entries long; m is left as it is.
    void resizeStores(int n);
    // StoreTable's work for one data row r: its columns 1 to 9 into stored row r, its number
    // cell into the mark store, each grown to hold the row; m is left as it is.
    void storeRow(int r);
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

    // The row store (columns 1 to 9 per data row) and its count m. The scan appends here.
    std::vector<StoredRow> &rowStore() { return m_rowStore; }
    const std::vector<StoredRow> &rowStore() const { return m_rowStore; }
    int storedCount() const { return m_storedCount; }
    void setStoredCount(int m) { m_storedCount = m; }
    // Appends one stored row and raises m.
    void appendStoredRow(StoredRow row);
    // What a New scan does first: every number cell and the mark store emptied, m = 0.
    void clearForScan();

    // The mark store: a copy of each row's number cell; index r - 1 for row r.
    std::vector<QString> &markStore() { return m_markStore; }
    const std::vector<QString> &markStore() const { return m_markStore; }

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
    struct ColumnMeasure {
        int width = 0;
        int length = 0;
    };
    using ColumnMeasures = std::array<ColumnMeasure, kStoredColumns>;
    ColumnMeasures measureColumns(const MeasureText &measure) const;
    ColumnMeasures measureColumns(TextMeasure &measure) const;
    void setWidths(const ColumnMeasures &measured);
    void applyMeasured(const ColumnMeasures &measured);
    // The work of ReloadTable and of RenumberRows for one data row r (1 to n).
    void reloadRow(int r);
    void renumberRow(int r);
    // The rows ReloadTable makes: m, as far as the row store holds them.
    int reloadedRowCount() const;

    std::vector<TableRow> m_table;
    std::vector<StoredRow> m_rowStore;
    int m_storedCount = 0;
    std::vector<QString> m_markStore;
    bool m_checkAll = false;
};

} // namespace songrove
