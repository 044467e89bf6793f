#include "core/search/search_copy.h"

#include "core/fileops/case_folding.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace songrove {

namespace {

// Below this many rows a part, the copy is made on one thread: starting more costs more
// than it saves.
constexpr int kRowsPerPart = 50000;
constexpr int kMostParts = 4;

// Calls work(p) for each part p, the first on this thread and the others on threads of
// their own; a part whose thread cannot be started is worked here.
template <typename Work>
void inParts(int parts, const Work &work)
{
    std::vector<std::thread> threads;
    std::vector<int> here{0};
    for (int p = 1; p < parts; ++p) {
        try {
            threads.emplace_back(work, p);
        } catch (const std::system_error &) {
            here.push_back(p);
        }
    }
    for (const int p : here)
        work(p);
    for (std::thread &t : threads)
        t.join();
}

} // namespace

void SearchCopy::rebuild(const Catalogue &table, bool caseSensitive)
{
    const int n = std::max(0, table.rowCount());
    const size_t cells = static_cast<size_t>(n) * kColumns;
    m_source = table.snapshot();
    m_start.resize(cells + 1);
    m_rows = n;
    m_caseSensitive = caseSensitive;
    m_built = true;

    // The rows in parts, each made by a thread of its own into its place in the one buffer:
    // the place is as long as the part's texts, and a folded text may come out shorter,
    // which leaves a gap at the part's end, closed once all are done.
    const int parts = std::clamp(n / kRowsPerPart, 1, kMostParts);
    std::vector<int> firstRow(static_cast<size_t>(parts) + 1);
    for (int p = 0; p <= parts; ++p)
        firstRow[size_t(p)] = 1 + int(qint64(n) * p / parts);
    std::vector<qsizetype> place(size_t(parts) + 1, 0); // where each part begins
    inParts(parts, [&](int p) {
        qsizetype length = 0;
        for (int r = firstRow[size_t(p)]; r < firstRow[size_t(p) + 1]; ++r)
            for (int c = 1; c <= kColumns; ++c)
                length += table.cellText(c, r).size();
        place[size_t(p) + 1] = length;
    });
    for (int p = 0; p < parts; ++p)
        place[size_t(p) + 1] += place[size_t(p)];

    m_text.clear();
    m_text.resize(place[size_t(parts)]);
    char16_t *const buffer = reinterpret_cast<char16_t *>(m_text.data());
    std::vector<qsizetype> partEnd(static_cast<size_t>(parts));
    inParts(parts, [&](int p) {
        std::vector<char16_t> units;
        char16_t *to = buffer + place[size_t(p)];
        size_t k = size_t(firstRow[size_t(p)] - 1) * kColumns;
        for (int r = firstRow[size_t(p)]; r < firstRow[size_t(p) + 1]; ++r) {
            for (int c = 1; c <= kColumns; ++c, ++k) {
                m_start[k] = to - buffer;
                const CellText text = table.cellText(c, r);
                if (text.isEmpty())
                    continue;
                if (caseSensitive) {
                    to = text.writeUnits(to);
                } else {
                    units.resize(size_t(text.size()));
                    text.writeUnits(units.data());
                    to = upCaseRusInto(QStringView(units.data(), text.size()), FoldVariant::A, to);
                }
            }
        }
        partEnd[size_t(p)] = to - buffer;
    });

    qsizetype end = partEnd[0];
    for (int p = 1; p < parts; ++p) {
        const qsizetype from = place[size_t(p)];
        const qsizetype length = partEnd[size_t(p)] - from;
        if (from > end) {
            std::memmove(buffer + end, buffer + from, size_t(length) * sizeof(char16_t));
            const qsizetype gap = from - end;
            const size_t last = size_t(firstRow[size_t(p) + 1] - 1) * kColumns;
            for (size_t k = size_t(firstRow[size_t(p)] - 1) * kColumns; k < last; ++k)
                m_start[k] -= gap;
        }
        end += length;
    }
    m_text.truncate(end);
    m_start[cells] = end;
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
