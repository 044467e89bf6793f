#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <iterator>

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
    m_table.resize(static_cast<size_t>(n) + 1);
    for (int r = old + 1; r <= n; ++r)
        m_table[static_cast<size_t>(r)][0] = QString::number(r);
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

// True when the text is the decimal form of r (r > 0), without a new text for it.
bool isNumberText(const QString &text, int r)
{
    char16_t digits[12];
    char16_t *end = digits + std::size(digits);
    char16_t *begin = end;
    for (unsigned v = unsigned(r); v != 0; v /= 10)
        *--begin = char16_t(u'0' + v % 10);
    return QStringView(text) == QStringView(begin, end);
}

} // namespace

void Catalogue::RenumberRows()
{
    const int n = rowCount();
    for (int r = 1; r <= n; ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        QString &number = row(r)[0];
        if (i < m_markStore.size() && isMarkedText(m_markStore[i])) {
            if (!sameTextData(number, m_markStore[i]))
                number = m_markStore[i];
        } else if (!isNumberText(number, r)) {
            number = QString::number(r);
        }
    }
}

void Catalogue::StoreTable()
{
    const int n = rowCount();
    m_rowStore.resize(static_cast<size_t>(n));
    m_markStore.resize(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
        storeRow(r);
    m_storedCount = n;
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
    for (int c = 1; c < kColumnCount; ++c) {
        QString &copy = stored[static_cast<size_t>(c - 1)];
        if (!sameTextData(copy, source[static_cast<size_t>(c)]))
            copy = source[static_cast<size_t>(c)];
    }
    if (!sameTextData(m_markStore[i], source[0]))
        m_markStore[i] = source[0];
}

void Catalogue::ReloadTable()
{
    const int m = std::min<int>(m_storedCount, static_cast<int>(m_rowStore.size()));
    setRowCount(m);
    for (int r = 1; r <= m; ++r) {
        const StoredRow &stored = m_rowStore[static_cast<size_t>(r - 1)];
        TableRow &target = row(r);
        for (int c = 1; c < kColumnCount; ++c) {
            QString &cell = target[static_cast<size_t>(c)];
            const QString &text = stored[static_cast<size_t>(c - 1)];
            // After a StoreTable most cells already hold the very same text.
            if (!sameTextData(cell, text))
                cell = text;
        }
    }
}

void Catalogue::RefreshTable()
{
    if (m_storedCount > 0)
        ReloadTable();
    ResetHeaders();
    RenumberRows();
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

namespace {

struct ColumnMeasure {
    int width = 0;
    int length = 0;
};

std::array<ColumnMeasure, kStoredColumns> measureColumns(const std::vector<TableRow> &table,
                                                         const MeasureText &measure)
{
    std::array<ColumnMeasure, kStoredColumns> result{};
    for (const TableRow &r : table) {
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

} // namespace

void Catalogue::ApplyColumnWidths(const MeasureText &measure)
{
    switch (widthMode) {
    case WidthMode::Fixed:
        widths = kFixedWidths;
        break;
    case WidthMode::User:
        widths = userWidths;
        break;
    case WidthMode::Widest: {
        const auto measured = measureColumns(m_table, measure);
        for (int c = 1; c < kColumnCount; ++c)
            widths[static_cast<size_t>(c)] = measured[static_cast<size_t>(c - 1)].width + 1 + 3;
        break;
    }
    }
}

std::array<int, kStoredColumns> Catalogue::widestCellLengths(const MeasureText &measure) const
{
    const auto measured = measureColumns(m_table, measure);
    std::array<int, kStoredColumns> lengths{};
    for (int i = 0; i < kStoredColumns; ++i)
        lengths[static_cast<size_t>(i)] = measured[static_cast<size_t>(i)].length;
    return lengths;
}

void Catalogue::applyWidthsAndRecordWidest(const MeasureText &measure)
{
    const auto measured = measureColumns(m_table, measure);
    for (int i = 0; i < kStoredColumns; ++i)
        widestLengths[static_cast<size_t>(i)] = measured[static_cast<size_t>(i)].length;
    if (widthMode == WidthMode::Widest) {
        for (int c = 1; c < kColumnCount; ++c)
            widths[static_cast<size_t>(c)] = measured[static_cast<size_t>(c - 1)].width + 1 + 3;
    } else {
        ApplyColumnWidths(measure);
    }
}

} // namespace songrove
