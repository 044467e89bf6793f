// The column widths of the catalogue and the widest cell of each column.
#include "core/catalogue/catalogue.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace songrove {

// Of the cells of a column, rows 0 to n, the widest counts: the topmost of equally wide
// ones; when every cell measures 0, the topmost cell that holds text.
Catalogue::ColumnMeasures Catalogue::measureColumns(const MeasureText &measure) const
{
    ColumnMeasures result{};
    for (int r = 0; r <= m_rows; ++r) {
        for (int c = 1; c < kColumnCount; ++c) {
            const QString text = cell(c, r);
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

// The texts of one column already met in a pass: a text that many cells name (a folder, a
// singer, a date) is looked at once, at its topmost cell.
class SharedTexts
{
public:
    // True when this very text was met before; else remembers it.
    bool seen(TextRef ref)
    {
        const quint64 key = quint64(ref.offset) | quint64(ref.length) << 32
            | quint64(ref.wide) << 63;
        quint64 &e = m_entries[((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_entries.size() - 1)];
        if (e == key)
            return true;
        e = key;
        return false;
    }

private:
    std::array<quint64, 1024> m_entries{};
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

} // namespace

// The same answer as measuring every cell: a cell whose bound stays below the widest width
// measured, or only reaches it below the row of that cell, cannot be the widest; nor can a
// text met higher up in the column. When every cell measures 0, each one ties and the
// topmost counts. Each column is read from its top.
Catalogue::ColumnMeasures Catalogue::measureColumns(TextMeasure &measure) const
{
    const int rows = m_rows + 1;
    ColumnMeasures result{};
    std::vector<Bound> bounds(static_cast<size_t>(rows));
    std::vector<Candidate> candidates;
    std::vector<Candidate> ordered;
    std::vector<int> counts;
    QSet<QString> measured;
    for (int i = 0; i < kStoredColumns; ++i) {
        const int c = i + 1;
        const TextColumn &column = m_table[static_cast<size_t>(c)];
        SharedTexts shared;
        int top = -1; // the topmost row of the largest bound
        Bound topBound = 0;
        for (int r = 0; r < rows; ++r) {
            Bound &b = bounds[static_cast<size_t>(r)];
            b = kNoText;
            CellText t;
            if (r == 0) {
                t = cellText(c, 0);
            } else {
                const TextRef ref = column.ref(r - 1);
                if (ref.isEmpty() || shared.seen(ref))
                    continue;
                t = column.text(ref);
            }
            if (t.isEmpty())
                continue;
            b = static_cast<Bound>(std::min<int>(measure.upperBound(t), kHuge));
            if (top < 0 || b > topBound) {
                top = r;
                topBound = b;
            }
        }
        if (top < 0)
            continue; // no text at all: width and length 0

        int best = measure.width(cell(c, top));
        int bestRow = top;
        candidates.clear();
        for (int r = 0; r < rows; ++r) {
            const Bound b = bounds[static_cast<size_t>(r)];
            const int bound = b == kHuge ? std::numeric_limits<int>::max() : b;
            if (b != kNoText && r != top && (bound > best || (bound == best && r < bestRow)))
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
        measured.insert(cell(c, top));
        for (const Candidate &next : ordered) {
            if (next.bound < best)
                break;
            if (next.bound == best && next.row > bestRow)
                continue;
            // A text met again lower down can only tie with its first showing.
            const QString t = cell(c, next.row);
            if (measured.contains(t))
                continue;
            measured.insert(t);
            const int w = measure.width(t);
            if (w > best || (w == best && next.row < bestRow)) {
                best = w;
                bestRow = next.row;
            }
        }
        ColumnMeasure &m = result[static_cast<size_t>(i)];
        m.width = best;
        m.length = static_cast<int>(cellText(c, bestRow).size());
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

const Catalogue::ColumnMeasures *Catalogue::measuredBefore(quint64 key) const
{
    if (key == 0 || !m_lastMeasured || m_lastMeasured->key != key || m_lastMeasured->rows != m_rows
        || !holds(m_lastMeasured->texts))
        return nullptr;
    for (int c = 1; c < kColumnCount; ++c) {
        if (m_lastMeasured->headers[size_t(c - 1)] != cell(c, 0))
            return nullptr;
    }
    return &m_lastMeasured->measures;
}

void Catalogue::applyWidthsAndRecordWidest(TextMeasure &measure)
{
    // An activation step over the very texts measured before, in the same font, finds what
    // it found then: a find, a hint or a dialog closed over a large table measures nothing.
    const quint64 key = measure.answersKey();
    if (const ColumnMeasures *before = measuredBefore(key)) {
        applyMeasured(*before);
        return;
    }
    m_lastMeasured.reset(); // what it holds of an older table goes before the measuring
    const ColumnMeasures measured = measureColumns(measure);
    if (key != 0) {
        LastMeasured last{snapshot(), {}, m_rows, key, measured};
        for (int c = 1; c < kColumnCount; ++c)
            last.headers[size_t(c - 1)] = cell(c, 0);
        m_lastMeasured = std::move(last);
    }
    applyMeasured(measured);
}

} // namespace songrove
