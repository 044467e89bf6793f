/*
 * Holds the song table twice, as the table being shown and as the stores, both made of columns of
 * text references into arenas. StoreTable() copies the table into the stores, and RefreshTable()
 * brings the stored rows back, then sets headers, numbers and marks. Rows count from 1 at the
 * interface and row 0 is the header, so row r lies at index r - 1 of a column. Column 0 carries
 * the row number with "V " in front when marked, and its store serves as the mark store. Edits
 * reach only one side until a store or refresh carries them over.
 */
#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <cstring>

namespace songrove {

const std::array<QString, kColumnCount> &standardHeaders()
{
    static const std::array<QString, kColumnCount> headers = {
        QStringLiteral("#"),
        QStringLiteral("Name"),
        QStringLiteral("Location"),
        QStringLiteral("Name of song"),
        QStringLiteral("Group or singer"),
        QStringLiteral("Made by..."),
        QStringLiteral("Comments"),
        QStringLiteral("Size (bytes)"),
        QStringLiteral("Date"),
        QStringLiteral("Time"),
    };
    return headers;
}

// Differs from the standard headers in the file name and comments columns. The next ResetHeaders()
// puts the standard words back, except where a header holds a star.
const std::array<QString, kColumnCount> &listFileHeaders()
{
    static const std::array<QString, kColumnCount> headers = {
        QStringLiteral("#"),
        QStringLiteral("Name of file"),
        QStringLiteral("Location"),
        QStringLiteral("Name of song"),
        QStringLiteral("Group or singer"),
        QStringLiteral("Made by..."),
        QStringLiteral("Comments..."),
        QStringLiteral("Size (bytes)"),
        QStringLiteral("Date"),
        QStringLiteral("Time"),
    };
    return headers;
}

namespace {

// The decimal text of r (r > 0), written into the arena.
TextRef numberText(TextArena &arena, int r)
{
    // An int has at most ten digits, so twelve places suffice. They are filled from the end: 407
    // writes 7, 0, 4 and leaves begin at 9, giving three bytes.
    char digits[12];
    int begin = int(sizeof digits);
    unsigned value = unsigned(r);
    do {
        digits[--begin] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    return arena.appendCodes(QByteArrayView(digits + begin, qsizetype(sizeof digits) - begin));
}

// True when the text is the decimal form of r (r > 0).
bool isNumberText(CellText text, int r)
{
    return text.visit([r](const auto *chars, qsizetype size) {
        // Read as a number: digits only, no leading zero, at most ten of them (no overflow).
        if (size < 1 || size > 10 || unitOf(chars[0]) == u'0')
            return false;
        quint64 value = 0;
        for (qsizetype k = 0; k < size; ++k) {
            const unsigned digit = unsigned(unitOf(chars[k])) - u'0';
            // A character below '0' wraps round to a huge unsigned value, so this one test rejects
            // both sides of the digit range.
            if (digit > 9)
                return false;
            value = value * 10 + digit;
        }
        return value == quint64(unsigned(r));
    });
}

// The number cell of row i of the column with the mark put in front: "V " and the text.
TextRef markedRef(TextColumn &numbers, int i)
{
    const CellText number = numbers.text(i);
    // The byte copy below works only for one byte a character; a wide text takes the way through
    // QString.
    if (number.isWide())
        return numbers.arena().append(Catalogue::markedText(number.toString()));
    char *out = numbers.arena().room(number.size() + 2);
    out[0] = 'V';
    out[1] = ' ';
    if (!number.isEmpty())
        std::memcpy(out + 2, number.bytes(), size_t(number.size()));
    return numbers.arena().commit(number.size() + 2);
}

// The number cell of row i without its first two characters: the rest of the same text
// when it is one byte a character (the rest of a wide text may have another form).
TextRef unmarkedRef(TextColumn &numbers, int i)
{
    const TextRef ref = numbers.ref(i);
    // Nothing follows the mark, so the cell becomes empty.
    if (ref.length <= 2)
        return {};
    // No text is copied: "V 12" at offset 40 with length 4 becomes offset 42 with length 2 in the
    // same arena.
    if (!ref.wide)
        return TextRef::of(ref.offset + 2, ref.length - 2, false);
    return numbers.arena().append(numbers.text(i).toString().mid(2));
}

} // namespace

Catalogue::Catalogue() : m_headers(standardHeaders()) {}

// Only added rows get numbers: growing from 3 to 5 writes 4 and 5. When shrinking, the range is
// empty and the remaining cells keep their marks.
void Catalogue::setRowCount(int n)
{
    const int old = m_rows;
    setRowCountUnnumbered(n);
    setNumberCells(old + 1, m_rows);
}

// Leaves the number cells of added rows to the caller. A negative count is taken as 0.
void Catalogue::setRowCountUnnumbered(int n)
{
    n = std::max(0, n);
    for (TextColumn &column : m_table)
        column.resize(n);
    m_rows = n;
}

// Writes plain numbers, so a mark in any of these rows is lost. Does nothing when from is greater
// than to.
void Catalogue::setNumberCells(int from, int to)
{
    TextColumn &numbers = m_table[0];
    for (int r = from; r <= to; ++r)
        numbers.set(r - 1, numberText(numbers.arena(), r));
}

QString Catalogue::cell(int column, int row) const
{
    if (column < 0 || column >= kColumnCount || row < 0 || row > m_rows)
        return {};
    if (row == 0)
        return m_headers[size_t(column)];
    return m_table[size_t(column)].text(row - 1).toString();
}

// Unlike cell(), this does not check the column, which must lie between 0 and kColumnCount - 1.
CellText Catalogue::headerText(int column) const
{
    const QString &header = m_headers[size_t(column)];
    return {reinterpret_cast<const char16_t *>(header.utf16()), header.size()};
}

bool Catalogue::holdsTextsBeyondWindows1251() const
{
    // Such a text is the one kind held as UTF-16.
    for (const TextColumn &column : m_table) {
        const TextRef *refs = column.refs();
        for (int i = 0; i < column.size(); ++i) {
            if (refs[i].wide)
                return true;
        }
    }
    return false;
}

// Returns a reference for the text without placing it in a cell. When the cell at index `like`
// (counted from 0) holds the same text, its reference is reused and the arena does not grow; an
// index outside the column just means no sharing.
TextRef Catalogue::textFor(TextColumn &column, QStringView text, int like)
{
    if (text.isEmpty())
        return {};
    if (like >= 0 && like < column.size() && column.text(like) == text)
        return column.ref(like);
    return column.arena().append(text);
}

void Catalogue::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= kColumnCount || row < 0 || row > m_rows)
        return;
    if (row == 0) {
        m_headers[size_t(column)] = text;
        return;
    }
    TextColumn &cells = m_table[size_t(column)];
    // Writing an unchanged text would only add another copy to the arena. For row 1 the index
    // passed below is -1, so nothing is shared.
    if (cells.text(row - 1) == text)
        return;
    // A text that repeats the cell above it (a folder, a day) is shared with it.
    cells.set(row - 1, textFor(cells, text, row - 2));
}

// Column 0 is left out, so marking or renumbering rows does not make holds() fail. Column c is
// kept at index c - 1.
Catalogue::TextsSnapshot Catalogue::snapshot() const
{
    TextsSnapshot taken;
    for (int c = 1; c < kColumnCount; ++c)
        taken.columns[size_t(c - 1)] = m_table[size_t(c)];
    return taken;
}

bool Catalogue::holds(const TextsSnapshot &snapshot) const
{
    for (int c = 1; c < kColumnCount; ++c) {
        if (!snapshot.columns[size_t(c - 1)].isSameAs(m_table[size_t(c)]))
            return false;
    }
    return true;
}

TableRow Catalogue::tableRow(int r) const
{
    TableRow cells;
    for (int c = 0; c < kColumnCount; ++c)
        cells[size_t(c)] = cell(c, r);
    return cells;
}

void Catalogue::setTableRow(int r, const TableRow &cells)
{
    for (int c = 0; c < kColumnCount; ++c)
        setCell(c, r, cells[size_t(c)]);
}

bool Catalogue::IsMarked(int r) const
{
    return r >= 0 && r <= m_rows && isMarkedText(cellText(0, r));
}

// Row 0 is refused, since the header carries no mark. The number behind the mark is kept either
// way.
void Catalogue::ToggleMark(int r)
{
    if (r < 1 || r > m_rows)
        return;
    TextColumn &numbers = m_table[0];
    const int i = r - 1;
    numbers.set(i, isMarkedText(numbers.text(i)) ? unmarkedRef(numbers, i) : markedRef(numbers, i));
}

// Touches only the cells whose mark has to change, so "V " is never put in front twice.
void Catalogue::SetCheckAll(bool on)
{
    TextColumn &numbers = m_table[0];
    for (int i = 0; i < m_rows; ++i) {
        const bool marked = isMarkedText(numbers.text(i));
        if (on && !marked)
            numbers.set(i, markedRef(numbers, i));
        else if (!on && marked)
            numbers.set(i, unmarkedRef(numbers, i));
    }
    m_checkAll = on;
}

void Catalogue::InvertMarks()
{
    m_checkAll = false;
    for (int r = 1; r <= m_rows; ++r)
        ToggleMark(r);
}

// Inserts an empty row before an existing one; an empty table or a cursor outside 1 to n changes
// nothing. With n = 5 and the cursor on 2, rows 2 to 5 become 3 to 6 and row 2 is blank.
void Catalogue::InsertRow(int cursorRow)
{
    const int n = m_rows;
    if (cursorRow < 1 || cursorRow > n)
        return;
    // Must come first: the move below writes into place n + 1.
    setRowCount(n + 1);
    // Columns 1 to 9 of rows c to n move one row down; number cells stay.
    for (int c = 1; c < kColumnCount; ++c) {
        std::vector<TextRef> &refs = m_table[size_t(c)].edit();
        // Source and target overlap with the target further down, so the move has to run from the
        // end.
        std::move_backward(refs.begin() + (cursorRow - 1), refs.begin() + n, refs.begin() + n + 1);
        refs[size_t(cursorRow - 1)] = {};
    }
}

// Expects the star as the last character of a header, because it is the last character that is
// taken off.
void Catalogue::ClearSortMarks()
{
    for (int c = 1; c < kColumnCount; ++c) {
        QString &header = m_headers[size_t(c)];
        if (header.contains(QLatin1Char('*')))
            header.chop(1);
    }
}

// A header with a star keeps its text, so the sort mark survives a refresh. Any other text, such
// as a list file's header, gives way to the standard one.
void Catalogue::ResetHeaders()
{
    m_headers[0] = standardHeaders()[0];
    for (int c = 1; c < kColumnCount; ++c) {
        QString &header = m_headers[size_t(c)];
        if (!header.contains(QLatin1Char('*')))
            header = standardHeaders()[size_t(c)];
    }
}

void Catalogue::setListFileHeaders()
{
    m_headers = listFileHeaders();
}

void Catalogue::RenumberRows()
{
    for (int r = 1; r <= m_rows; ++r)
        renumberRow(r);
}

// The mark store decides. For row 3, a stored "V 3" is copied into the cell; without a stored
// mark, a table cell "V 3" fails the number test and becomes "3". A mark set only in the table is
// therefore lost here unless StoreTable() ran first.
void Catalogue::renumberRow(int r)
{
    const int i = r - 1;
    TextColumn &numbers = m_table[0];
    const TextColumn &marks = m_store[0];
    if (i < marks.size() && isMarkedText(marks.text(i)))
        numbers.copyFrom(i, marks, i);
    else if (!isNumberText(numbers.text(i), r))
        numbers.set(i, numberText(numbers.arena(), r));
}

// Column 0 is copied too, which makes the table's marks the mark store.
void Catalogue::StoreTable()
{
    m_store = m_table;
    m_storedCount = m_rows;
    compactWastefulColumns();
}

// order[p] is the present row, counted from 1, that moves to row p + 1. It must name each of the n
// rows once; it is not checked here.
void Catalogue::placeRows(const std::vector<int> &order)
{
    const int n = m_rows;
    TextColumn &numbers = m_table[0];
    std::vector<bool> marked(size_t(n) + 1);
    // Taken before anything moves, because the last loop changes number cells while it still needs
    // the old marks.
    for (int r = 1; r <= n; ++r)
        marked[size_t(r)] = isMarkedText(numbers.text(r - 1));
    for (int c = 1; c < kColumnCount; ++c) {
        const TextColumn &from = m_table[size_t(c)];
        std::vector<TextRef> refs(static_cast<size_t>(n));
        const TextRef *source = from.refs();
        for (int p = 0; p < n; ++p)
            refs[size_t(p)] = source[order[size_t(p)] - 1];
        // Only references are reordered; the texts stay where they are in the arena.
        m_table[size_t(c)].assign(std::move(refs), from.sharedArena());
        m_store[size_t(c)] = m_table[size_t(c)]; // the column before goes now, not at the end
    }
    // The marks travel with their rows; the numbers stay.
    for (int p = 1; p <= n; ++p) {
        const bool mark = marked[size_t(order[size_t(p - 1)])];
        // With order 3, 1, 2 and only row 3 marked, row 1 becomes "V 1" and row 3 becomes "3"; row
        // 2 is left alone.
        if (mark != marked[size_t(p)])
            numbers.set(p - 1, mark ? markedRef(numbers, p - 1) : unmarkedRef(numbers, p - 1));
    }
    m_store = m_table;
    m_storedCount = n;
}

int Catalogue::reloadedRowCount() const
{
    return std::min(m_storedCount, storeRowCount());
}

// Column 0 is only resized, so rows already there keep their number cells and added rows get plain
// numbers. Stored marks come in later, through RenumberRows().
void Catalogue::ReloadTable()
{
    const int m = reloadedRowCount();
    const int old = m_rows;
    m_table[0].resize(std::max(0, m));
    m_rows = std::max(0, m);
    for (int c = 1; c < kColumnCount; ++c) {
        const TextColumn &stored = m_store[size_t(c)];
        if (stored.size() == m_rows) {
            m_table[size_t(c)] = stored;
        } else {
            // The store's length differs from the row count, so only its first m_rows references
            // are taken, still pointing into the store's arena.
            m_table[size_t(c)].assign(std::vector<TextRef>(stored.refs(), stored.refs() + m_rows),
                                      stored.sharedArena());
        }
    }
    setNumberCells(old + 1, m_rows);
}

// With nothing stored the table keeps its rows, but headers and numbers are still renewed.
// Renumbering follows the reload because it runs over the new row count.
void Catalogue::RefreshTable()
{
    if (m_storedCount > 0)
        ReloadTable();
    ResetHeaders();
    RenumberRows();
    compactWastefulColumns();
}

// The rows present on both sides: with 10 table rows, a stored count of 8 and 9 rows in the store,
// this gives 8.
int Catalogue::storedTableRows() const
{
    return std::max(0, std::min({m_rows, m_storedCount, storeRowCount()}));
}

QString Catalogue::storedCell(Column column, int r) const
{
    const int c = col(column);
    if (c < 1 || c > kStoredColumns || r < 1 || r > storedTableRows())
        return {};
    return m_store[size_t(c)].text(r - 1).toString();
}

// Changes the store alone; the table shows the text after a reload. The number column is refused,
// as its store holds the marks.
void Catalogue::setStoredCell(Column column, int r, const QString &text)
{
    const int c = col(column);
    if (c < 1 || c > kStoredColumns || r < 1 || r > storedTableRows())
        return;
    TextColumn &cells = m_store[size_t(c)];
    if (!(cells.text(r - 1) == text))
        cells.set(r - 1, textFor(cells, text));
}

// Bounded by the store's rows and not by the table's, so a stored row can be read before the table
// has been reloaded. Outside that range the row comes back as constructed.
StoredRow Catalogue::storedRow(int r) const
{
    StoredRow row;
    if (r < 1 || r > storeRowCount())
        return row;
    for (int c = 1; c < kColumnCount; ++c)
        row[size_t(c - 1)] = m_store[size_t(c)].text(r - 1).toString();
    return row;
}

std::vector<StoredRow> Catalogue::storedRows() const
{
    std::vector<StoredRow> rows;
    rows.reserve(size_t(storeRowCount()));
    for (int r = 1; r <= storeRowCount(); ++r)
        rows.push_back(storedRow(r));
    return rows;
}

// The mark store is left as it is.
void Catalogue::setStoredRows(const std::vector<StoredRow> &rows)
{
    for (int c = 1; c < kColumnCount; ++c)
        m_store[size_t(c)].clear();
    // Must be 0 before the loop, since each append cuts the columns to this count.
    m_storedCount = 0;
    for (const StoredRow &row : rows)
        appendStoredRow(row);
}

// The row goes right after the stored count, and whatever lies beyond is dropped: with a count of
// 4 and six entries in a column, it is cut to 4 and the new text becomes the fifth.
void Catalogue::appendStoredRow(const StoredRow &row)
{
    const int m = std::max(0, m_storedCount);
    for (int c = 1; c < kColumnCount; ++c) {
        TextColumn &cells = m_store[size_t(c)];
        cells.resize(std::min(cells.size(), m));
        // The last entry is offered for sharing, so consecutive files from one folder keep a
        // single copy of its path.
        const TextRef text = textFor(cells, row[size_t(c - 1)], cells.size() - 1);
        cells.edit().push_back(text);
    }
    m_storedCount = storeRowCount();
}

// Empties the number cells and all the stores, marks included. The row count and the table's other
// columns stay, and a refresh reloads nothing until rows are stored again.
void Catalogue::clearForScan()
{
    m_table[0].assign(std::vector<TextRef>(size_t(m_rows)), nullptr);
    for (TextColumn &column : m_store)
        column.clear();
    m_storedCount = 0;
}

QString Catalogue::markEntry(int r) const
{
    if (r < 1 || r > markStoreSize())
        return {};
    return m_store[0].text(r - 1).toString();
}

// The table's cell does not change here; renumberRow() brings a mark over at the next refresh.
void Catalogue::setMarkEntry(int r, const QString &text)
{
    if (r < 1 || r > markStoreSize())
        return;
    TextColumn &marks = m_store[0];
    if (!(marks.text(r - 1) == text))
        marks.set(r - 1, textFor(marks, text));
}

void Catalogue::resizeMarkStore(int n)
{
    TextColumn &marks = m_store[0];
    const int had = marks.size();
    n = std::max(0, n);
    marks.resize(n);
    // Added entries start with the table's own number cells and marks. Growing from 2 to 6 with 4
    // table rows copies entries 3 and 4 only.
    for (int i = had; i < std::min(n, m_rows); ++i)
        marks.copyFrom(i, m_table[0], i);
}

std::vector<QString> Catalogue::markTexts() const
{
    std::vector<QString> texts;
    texts.reserve(size_t(markStoreSize()));
    for (int r = 1; r <= markStoreSize(); ++r)
        texts.push_back(markEntry(r));
    return texts;
}

qint64 Catalogue::textBytes() const
{
    std::vector<const TextArena *> counted;
    qint64 bytes = 0;
    for (const auto *columns : {&m_table, &m_store}) {
        for (const TextColumn &column : *columns) {
            const TextArena *arena = column.arenaIfAny();
            // Table and store columns can share an arena, which must be counted once.
            if (arena && std::find(counted.begin(), counted.end(), arena) == counted.end()) {
                counted.push_back(arena);
                bytes += arena->bytesUsed();
            }
        }
    }
    return bytes;
}

// Each table column goes together with its store, since the two may share an arena. The call needs
// the namespace in front because this method hides the free function of the same name.
void Catalogue::compactWastefulColumns()
{
    for (int c = 0; c < kColumnCount; ++c)
        songrove::compactWastefulColumns(m_table[size_t(c)], m_store[size_t(c)]);
}

void Catalogue::setMarkTexts(const std::vector<QString> &texts)
{
    TextColumn &marks = m_store[0];
    marks.clear();
    std::vector<TextRef> refs;
    refs.reserve(texts.size());
    for (const QString &text : texts)
        refs.push_back(textFor(marks, text));
    // The references point into this column's arena, so that same arena has to be handed over with
    // them.
    marks.assign(std::move(refs), marks.sharedArena());
}

} // namespace songrove
