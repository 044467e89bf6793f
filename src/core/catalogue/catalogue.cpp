#include "core/catalogue/catalogue.h"

#include "core/text/text_arena.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace songrove {

namespace {

// Grows v to n elements. A large new buffer is backed by large pages before its elements
// are made: a million rows of texts fill hundreds of megabytes of fresh memory at once. A
// vector grown a row at a time still doubles its room, as resize alone would.
template <typename T>
void resizeRows(std::vector<T> &v, size_t n)
{
    constexpr size_t kLargeBuffer = size_t(4) << 20;
    if (n > v.capacity() && n * sizeof(T) >= kLargeBuffer) {
        v.reserve(std::max(n, 2 * v.capacity()));
        adviseLargePages(v.data(), v.capacity() * sizeof(T));
    }
    v.resize(n);
}

} // namespace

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

Catalogue::Catalogue()
{
    m_table.resize(1);
    m_table[0] = standardHeaders();
}

void Catalogue::setRowCount(int n)
{
    n = std::max(0, n);
    const int old = rowCount();
    resizeRows(m_table, static_cast<size_t>(n) + 1);
    for (int r = old + 1; r <= n; ++r)
        m_table[static_cast<size_t>(r)][0] = QString::number(r);
}

void Catalogue::setRowCountUnnumbered(int n)
{
    resizeRows(m_table, static_cast<size_t>(std::max(0, n)) + 1);
}

QString Catalogue::cell(int column, int row) const
{
    if (column < 0 || column >= kColumnCount || row < 0 || row > rowCount())
        return {};
    return m_table[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const QString &Catalogue::cellRef(int column, int row) const
{
    return m_table[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void Catalogue::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= kColumnCount || row < 0 || row > rowCount())
        return;
    m_table[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

int Catalogue::storedTableRows() const
{
    return std::min({rowCount(), m_storedCount, static_cast<int>(m_rowStore.size())});
}

QString Catalogue::storedCell(Column column, int r) const
{
    const int c = col(column);
    if (c < 1 || c > kStoredColumns || r < 1 || r > storedTableRows())
        return {};
    return m_rowStore[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
}

void Catalogue::setStoredCell(Column column, int r, const QString &text)
{
    const int c = col(column);
    if (c < 1 || c > kStoredColumns || r < 1 || r > storedTableRows())
        return;
    m_rowStore[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = text;
}

bool Catalogue::IsMarked(int r) const
{
    return isMarkedText(cell(0, r));
}

void Catalogue::ToggleMark(int r)
{
    if (r < 1 || r > rowCount())
        return;
    QString &number = row(r)[0];
    number = isMarkedText(number) ? unmarkedText(number) : markedText(number);
}

void Catalogue::SetCheckAll(bool on)
{
    for (int r = 1; r <= rowCount(); ++r) {
        QString &number = row(r)[0];
        if (on && !isMarkedText(number))
            number = markedText(number);
        else if (!on && isMarkedText(number))
            number = unmarkedText(number);
    }
    m_checkAll = on;
}

void Catalogue::InvertMarks()
{
    m_checkAll = false;
    for (int r = 1; r <= rowCount(); ++r)
        ToggleMark(r);
}

void Catalogue::InsertRow(int cursorRow)
{
    const int n = rowCount();
    if (cursorRow < 1 || cursorRow > n)
        return;
    setRowCount(n + 1);
    for (int k = n; k >= cursorRow; --k) {
        TableRow &to = row(k + 1);
        TableRow &from = row(k);
        for (int c = 1; c < kColumnCount; ++c)
            to[static_cast<size_t>(c)] = std::move(from[static_cast<size_t>(c)]);
    }
    TableRow &empty = row(cursorRow);
    for (int c = 1; c < kColumnCount; ++c)
        empty[static_cast<size_t>(c)].clear();
}

void Catalogue::ClearSortMarks()
{
    for (int c = 1; c < kColumnCount; ++c) {
        QString &header = m_table[0][static_cast<size_t>(c)];
        if (header.contains(QLatin1Char('*')))
            header.chop(1);
    }
}

void Catalogue::ResetHeaders()
{
    m_table[0][0] = standardHeaders()[0];
    for (int c = 1; c < kColumnCount; ++c) {
        QString &header = m_table[0][static_cast<size_t>(c)];
        if (!header.contains(QLatin1Char('*')))
            header = standardHeaders()[static_cast<size_t>(c)];
    }
}

void Catalogue::setListFileHeaders()
{
    m_table[0] = listFileHeaders();
}

namespace {

// Rows ahead whose texts are fetched while one is read: after a sort they lie anywhere in
// memory.
constexpr int kFetchAhead = 8;

// True when the text is the decimal form of r (r > 0), without a new text for it.
bool isNumberText(const QString &text, int r)
{
    // Read as a number: digits only, no leading zero, at most ten of them (no overflow).
    const qsizetype size = text.size();
    if (size < 1 || size > 10)
        return false;
    const QChar *digits = text.constData();
    if (digits[0] == u'0')
        return false;
    quint64 value = 0;
    for (qsizetype k = 0; k < size; ++k) {
        const unsigned digit = unsigned(digits[k].unicode()) - u'0';
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    return value == quint64(unsigned(r));
}

} // namespace

void Catalogue::RenumberRows()
{
    const int n = rowCount();
    for (int r = 1; r <= n; ++r)
        renumberRow(r);
}

void Catalogue::renumberRow(int r)
{
    const size_t i = static_cast<size_t>(r - 1);
    // The texts lie anywhere in memory: the ones a few rows ahead are fetched meanwhile.
    if (r + kFetchAhead <= rowCount()) {
        __builtin_prefetch(row(r + kFetchAhead)[0].constData());
        if (i + kFetchAhead < m_markStore.size())
            __builtin_prefetch(m_markStore[i + kFetchAhead].constData());
    }
    QString &number = row(r)[0];
    if (i < m_markStore.size() && isMarkedText(m_markStore[i])) {
        if (!sameTextData(number, m_markStore[i]))
            number = m_markStore[i];
    } else if (!isNumberText(number, r)) {
        number = QString::number(r);
    }
}

void Catalogue::StoreTable()
{
    const int n = rowCount();
    resizeStores(n);
    for (int r = 1; r <= n; ++r)
        storeRow(r);
    m_storedCount = n;
}

void Catalogue::resizeStores(int n)
{
    resizeRows(m_rowStore, static_cast<size_t>(std::max(0, n)));
    resizeRows(m_markStore, static_cast<size_t>(std::max(0, n)));
}

void Catalogue::storeRow(int r)
{
    const size_t i = static_cast<size_t>(r - 1);
    if (m_rowStore.size() <= i)
        m_rowStore.resize(i + 1);
    if (m_markStore.size() <= i)
        m_markStore.resize(i + 1);
    const TableRow &source = row(r);
    StoredRow &stored = m_rowStore[i];
    const bool sameRow = holdsTheSameTexts(stored, source);
    for (int c = 1; !sameRow && c < kColumnCount; ++c) {
        QString &copy = stored[static_cast<size_t>(c - 1)];
        if (!sameTextData(copy, source[static_cast<size_t>(c)]))
            copy = source[static_cast<size_t>(c)];
    }
    if (!sameTextData(m_markStore[i], source[0]))
        m_markStore[i] = source[0];
}

int Catalogue::reloadedRowCount() const
{
    return std::min<int>(m_storedCount, static_cast<int>(m_rowStore.size()));
}

void Catalogue::ReloadTable()
{
    const int m = reloadedRowCount();
    setRowCount(m);
    for (int r = 1; r <= m; ++r)
        reloadRow(r);
}

void Catalogue::reloadRow(int r)
{
    const StoredRow &stored = m_rowStore[static_cast<size_t>(r - 1)];
    TableRow &target = row(r);
    if (holdsTheSameTexts(stored, target))
        return;
    for (int c = 1; c < kColumnCount; ++c) {
        QString &cell = target[static_cast<size_t>(c)];
        const QString &text = stored[static_cast<size_t>(c - 1)];
        if (!sameTextData(cell, text))
            cell = text;
    }
}

// ReloadTable, ResetHeaders and RenumberRows, with each row reloaded and renumbered in one
// pass over the table.
void Catalogue::RefreshTable()
{
    const bool reload = m_storedCount > 0;
    if (reload)
        setRowCount(reloadedRowCount());
    ResetHeaders();
    const int n = rowCount();
    for (int r = 1; r <= n; ++r) {
        if (reload)
            reloadRow(r);
        renumberRow(r);
    }
}

void Catalogue::appendStoredRow(StoredRow stored)
{
    if (static_cast<int>(m_rowStore.size()) > m_storedCount)
        m_rowStore.resize(static_cast<size_t>(m_storedCount));
    m_rowStore.push_back(std::move(stored));
    m_storedCount = static_cast<int>(m_rowStore.size());
}

void Catalogue::clearForScan()
{
    for (int r = 1; r <= rowCount(); ++r)
        row(r)[0].clear();
    m_markStore.clear();
    m_rowStore.clear();
    m_storedCount = 0;
}

// Of the cells of a column, rows 0 to n, the widest counts: the topmost of equally wide
// ones; when every cell measures 0, the topmost cell that holds text.
Catalogue::ColumnMeasures Catalogue::measureColumns(const MeasureText &measure) const
{
    ColumnMeasures result{};
    for (const TableRow &r : m_table) {
        for (int c = 1; c < kColumnCount; ++c) {
            const QString &text = r[static_cast<size_t>(c)];
            const int w = text.isEmpty() ? 0 : measure(text);
            ColumnMeasure &m = result[static_cast<size_t>(c - 1)];
            if (w > m.width || (m.width == 0 && m.length == 0 && !text.isEmpty())) {
                m.width = w;
                m.length = static_cast<int>(text.size());
            }
        }
    }
    return result;
}

namespace {

// The texts of one column already met in a pass, by their text data: a text shared by many
// cells (a folder, a singer, a date) is looked at once, at its topmost cell. No text is let
// go during the pass, so the same data and size are the same text.
class SharedTexts
{
public:
    // True when this very text data was met before; else remembers it.
    bool seen(const QString &text)
    {
        // The data's address with the size above it, in one word: addresses of user memory
        // stay below 2^48; a text too long or an address too high is never remembered.
        const auto address = reinterpret_cast<quintptr>(text.constData());
        const auto size = static_cast<quintptr>(text.size());
        if ((address >> 48) != 0 || (size >> 16) != 0)
            return false;
        const quintptr key = address | size << 48;
        quintptr &e = m_entries[((address >> 4) ^ (address >> 14)) & (m_entries.size() - 1)];
        if (e == key)
            return true;
        e = key;
        return false;
    }

private:
    std::array<quintptr, 1024> m_entries{};
};

// Bounds as kept for every cell: kNoText for an empty cell or one whose text was met higher
// up; kHuge for any bound from there on up.
using Bound = quint16;
constexpr Bound kNoText = 0xFFFF;
constexpr Bound kHuge = 0xFFFE;

struct Candidate {
    int bound;
    int row;
};

struct ColumnPass {
    std::vector<Bound> bounds;
    SharedTexts shared;
    int top = -1; // the topmost row of the largest bound
    Bound topBound = 0;
};

} // namespace

// The same answer as measuring every cell: a cell whose bound stays below the widest width
// measured, or only reaches it below the row of that cell, cannot be the widest; nor can a
// text met higher up in the column. When every cell measures 0, each one ties and the
// topmost counts. The table is read row by row, as it lies in memory.
Catalogue::ColumnMeasures Catalogue::measureColumns(TextMeasure &measure) const
{
    const int rows = static_cast<int>(m_table.size());
    std::vector<ColumnPass> passes(kStoredColumns);
    for (ColumnPass &pass : passes)
        pass.bounds.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        if (r + kFetchAhead < rows) {
            for (const QString &ahead : m_table[static_cast<size_t>(r + kFetchAhead)])
                __builtin_prefetch(ahead.constData());
        }
        const TableRow &row = m_table[static_cast<size_t>(r)];
        for (int i = 0; i < kStoredColumns; ++i) {
            const QString &t = row[static_cast<size_t>(i + 1)];
            ColumnPass &pass = passes[static_cast<size_t>(i)];
            Bound &b = pass.bounds[static_cast<size_t>(r)];
            b = kNoText;
            if (t.isEmpty() || pass.shared.seen(t))
                continue;
            b = static_cast<Bound>(std::min<int>(measure.upperBound(t), kHuge));
            if (pass.top < 0 || b > pass.topBound) {
                pass.top = r;
                pass.topBound = b;
            }
        }
    }

    ColumnMeasures result{};
    std::vector<Candidate> candidates;
    std::vector<Candidate> ordered;
    std::vector<int> counts;
    QSet<QStringView> measured;
    for (int i = 0; i < kStoredColumns; ++i) {
        const ColumnPass &pass = passes[static_cast<size_t>(i)];
        if (pass.top < 0)
            continue; // no text at all: width and length 0
        const auto text = [&](int r) -> const QString & {
            return m_table[static_cast<size_t>(r)][static_cast<size_t>(i + 1)];
        };
        int best = measure.width(text(pass.top));
        int bestRow = pass.top;
        candidates.clear();
        for (int r = 0; r < rows; ++r) {
            const Bound b = pass.bounds[static_cast<size_t>(r)];
            const int bound = b == kHuge ? std::numeric_limits<int>::max() : b;
            if (b != kNoText && r != pass.top && (bound > best || (bound == best && r < bestRow)))
                candidates.push_back({bound, r});
        }
        // Largest bound first, by row within a bound: a counting sort of the candidates, which
        // were collected by row.
        counts.assign(size_t(kHuge) + 2, 0);
        const auto slot = [](int bound) { return size_t(kHuge - std::min<int>(bound, kHuge)); };
        for (const Candidate &k : candidates)
            ++counts[slot(k.bound) + 1];
        for (size_t b = 1; b < counts.size(); ++b)
            counts[b] += counts[b - 1];
        ordered.resize(candidates.size());
        for (const Candidate &k : candidates)
            ordered[size_t(counts[slot(k.bound)]++)] = k;
        measured.clear();
        measured.insert(text(pass.top));
        const QString *last = &text(pass.top);
        for (size_t k = 0; k < ordered.size(); ++k) {
            if (k + kFetchAhead < ordered.size())
                __builtin_prefetch(text(ordered[k + kFetchAhead].row).constData());
            const Candidate &next = ordered[k];
            if (next.bound < best)
                break;
            if (next.bound == best && next.row > bestRow)
                continue;
            // A text met again lower down can only tie with its first showing.
            const QString &t = text(next.row);
            if (t == *last || measured.contains(t))
                continue;
            measured.insert(t);
            last = &t;
            const int w = measure.width(t);
            if (w > best || (w == best && next.row < bestRow)) {
                best = w;
                bestRow = next.row;
            }
        }
        ColumnMeasure &m = result[static_cast<size_t>(i)];
        m.width = best;
        m.length = static_cast<int>(text(bestRow).size());
    }
    return result;
}

void Catalogue::ApplyColumnWidths(const MeasureText &measure)
{
    setWidths(widthMode == WidthMode::Widest ? measureColumns(measure) : ColumnMeasures{});
}

void Catalogue::setWidths(const ColumnMeasures &measured)
{
    switch (widthMode) {
    case WidthMode::Fixed:
        widths = kFixedWidths;
        break;
    case WidthMode::User:
        widths = userWidths;
        break;
    case WidthMode::Widest:
        for (int c = 1; c < kColumnCount; ++c)
            widths[static_cast<size_t>(c)] = measured[static_cast<size_t>(c - 1)].width + 1 + 3;
        break;
    }
}

std::array<int, kStoredColumns> Catalogue::widestCellLengths(const MeasureText &measure) const
{
    const auto measured = measureColumns(measure);
    std::array<int, kStoredColumns> lengths{};
    for (int i = 0; i < kStoredColumns; ++i)
        lengths[static_cast<size_t>(i)] = measured[static_cast<size_t>(i)].length;
    return lengths;
}

void Catalogue::applyMeasured(const ColumnMeasures &measured)
{
    for (int i = 0; i < kStoredColumns; ++i)
        widestLengths[static_cast<size_t>(i)] = measured[static_cast<size_t>(i)].length;
    setWidths(measured);
}

void Catalogue::applyWidthsAndRecordWidest(const MeasureText &measure)
{
    applyMeasured(measureColumns(measure));
}

void Catalogue::applyWidthsAndRecordWidest(TextMeasure &measure)
{
    applyMeasured(measureColumns(measure));
}

} // namespace songrove
