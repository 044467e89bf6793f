#include "core/search/different_scores.h"

#include "core/search/substring_automaton.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace songrove {

namespace {

constexpr size_t kCellsPerRow = kComparedColumns.size();
constexpr qsizetype kShortText = 3;
const QString kSearchedPad = QStringLiteral("**");
const QString kSearchedInPad = QStringLiteral("yf");

// The cell as the comparisons read it: column 1 loses its last four characters.
QStringView comparedText(const WorkingRow &row, Column column)
{
    const QString &cell = workingCell(row, column);
    if (column == Column::Name)
        return QStringView(cell).first(std::max<qsizetype>(0, cell.size() - 4));
    return cell;
}

// The searched text from the second comparison on.
QString searchedText(QStringView text)
{
    QString padded = text.toString();
    while (padded.size() < kShortText)
        padded += kSearchedPad;
    return padded;
}

// The shorter text occurs in the longer one (a plain search: the texts are short).
bool pairMatches(QStringView a, QStringView b)
{
    const std::u16string_view x(a.utf16(), static_cast<size_t>(a.size()));
    const std::u16string_view y(b.utf16(), static_cast<size_t>(b.size()));
    return x.size() <= y.size() ? y.find(x) != y.npos : x.find(y) != x.npos;
}

// Throttled progress: at most about a thousand reports per run.
class ProgressSteps
{
public:
    explicit ProgressSteps(const ProgressFn &progress) : m_progress(progress) {}
    void report(double fraction)
    {
        if (!m_progress || (fraction < 1.0 && fraction - m_last < 0.001))
            return;
        m_last = fraction;
        m_progress(fraction);
    }

private:
    const ProgressFn &m_progress;
    double m_last = -1.0;
};

// The distinct texts of the table side by side in one buffer, each found again through an
// open-addressing table of ids.
class InternedTexts
{
public:
    int intern(QStringView text)
    {
        if (2 * (m_start.size() + 1) > m_slots.size())
            grow();
        const auto hash = static_cast<std::uint32_t>(qHash(text));
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int id = m_slots[slot];
            if (id < 0) {
                const int added = static_cast<int>(m_start.size());
                m_slots[slot] = added;
                m_hash.push_back(hash);
                m_start.push_back(m_chars.size());
                m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
                return added;
            }
            if (m_hash[static_cast<size_t>(id)] == hash && this->text(id) == text)
                return id;
        }
    }

    size_t size() const { return m_start.size(); }
    QStringView text(int id) const
    {
        const auto i = static_cast<size_t>(id);
        const size_t end = i + 1 < m_start.size() ? m_start[i + 1] : m_chars.size();
        return QStringView(m_chars.data() + m_start[i], static_cast<qsizetype>(end - m_start[i]));
    }

    // Once every text is in: no more look-ups.
    void closeIndex()
    {
        m_slots = {};
        m_hash = {};
    }

private:
    void grow()
    {
        m_slots.assign(std::max<size_t>(1024, 2 * m_slots.size()), -1);
        const size_t mask = m_slots.size() - 1;
        for (size_t id = 0; id < m_hash.size(); ++id) {
            size_t slot = m_hash[id] & mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = static_cast<int>(id);
        }
    }

    std::vector<char16_t> m_chars;
    std::vector<size_t> m_start;
    std::vector<std::uint32_t> m_hash;
    std::vector<int> m_slots;
};

// A text shorter than three characters, padded: a few characters on the stack.
class Padded
{
public:
    Padded(QStringView text, QStringView pad, bool repeat) : m_size(text.size())
    {
        std::copy(text.begin(), text.end(), m_chars.begin());
        do {
            std::copy(pad.begin(), pad.end(), m_chars.begin() + m_size);
            m_size += pad.size();
        } while (repeat && m_size < kShortText);
    }
    QStringView view() const { return QStringView(m_chars.data(), m_size); }

private:
    std::array<QChar, 8> m_chars;
    qsizetype m_size;
};

// How many cells compare as a distinct text when searched for (A) and when searched in (B).
struct TextUse {
    qint64 searched = 0;
    qint64 searchedIn = 0;
};

struct DistinctTexts {
    InternedTexts pool;
    std::vector<TextUse> uses;
    std::vector<int> searchedId; // per cell, row-major over the compared columns
    std::vector<int> searchedInId;
    std::vector<bool> emptySearched; // per cell: the text searched for was empty

    int intern(QStringView text)
    {
        const int id = pool.intern(text);
        if (static_cast<size_t>(id) == uses.size())
            uses.emplace_back();
        return id;
    }
};

// The distinct texts of rowCount working rows, read one at a time from rowAt(index).
template <typename RowAt>
DistinctTexts collectTexts(size_t rowCount, RowAt &&rowAt, ProgressSteps &steps, double share)
{
    DistinctTexts d;
    const size_t cells = rowCount * kCellsPerRow;
    d.searchedId.resize(cells);
    d.searchedInId.resize(cells);
    d.emptySearched.resize(cells);
    size_t i = 0;
    for (size_t x = 0; x < rowCount; ++x) {
        const auto &row = rowAt(x);
        for (const Column column : kComparedColumns) {
            const QStringView text = comparedText(row, column);
            int a, b;
            if (text.size() >= kShortText) {
                a = b = d.intern(text);
            } else {
                a = d.intern(Padded(text, kSearchedPad, true).view());
                b = d.intern(Padded(text, kSearchedInPad, false).view());
            }
            d.searchedId[i] = a;
            d.searchedInId[i] = b;
            d.emptySearched[i] = text.isEmpty();
            ++d.uses[static_cast<size_t>(a)].searched;
            ++d.uses[static_cast<size_t>(b)].searchedIn;
            ++i;
        }
        if ((x & 0xfff) == 0)
            steps.report(share * static_cast<double>(x) / static_cast<double>(rowCount));
    }
    d.pool.closeIndex();
    return d;
}

// The scores from the distinct texts of the rows.
Scores scoresOf(const DistinctTexts &d, size_t n, ProgressSteps &steps, double start)
{
    Scores scores(n, 0);
    const size_t distinct = d.pool.size();
    std::vector<QStringView> views(distinct);
    for (size_t t = 0; t < distinct; ++t)
        views[t] = d.pool.text(static_cast<int>(t));
    const double scan = start + 0.4 * (0.95 - start);
    SubstringAutomaton automaton(
        views, [&](double built) { steps.report(start + (scan - start) * built); });
    views = {};

    // For every distinct searched text, the cells it matches; for every distinct text
    // searched in, the searched texts that match it; both over the whole table, the row
    // itself included. A pair matches when the shorter text occurs in the longer one, so
    // scanning every distinct text t for the distinct texts p inside it finds every
    // matching pair once: p searched for in t, or t searched for in a shorter p.
    struct Matches {
        qint64 cells = 0;    // as the searched text: the cells it matches
        qint64 searches = 0; // as the text searched in: the searched texts that match it
    };
    std::vector<Matches> matches(distinct);
    automaton.forEachContainment(
        [&](int text, int found) {
            const auto t = static_cast<size_t>(text);
            const auto p = static_cast<size_t>(found);
            const TextUse tUse = d.uses[t];
            const TextUse pUse = d.uses[p];
            if (pUse.searched > 0 && tUse.searchedIn > 0) {
                matches[p].cells += tUse.searchedIn;
                matches[t].searches += pUse.searched;
            }
            if (tUse.searched > 0 && pUse.searchedIn > 0 && p != t) {
                matches[t].cells += pUse.searchedIn;
                matches[p].searches += tUse.searched;
            }
        },
        [&](size_t scanned) {
            if ((scanned & 0x3ff) == 0)
                steps.report(scan
                             + (0.95 - scan) * static_cast<double>(scanned)
                                 / static_cast<double>(distinct));
        });

    const QString firstEmpty = kSearchedPad;
    const QString laterEmpty = searchedText(QStringView());
    for (size_t x = 0; x < n; ++x) {
        const size_t base = x * kCellsPerRow;
        qint64 score = 0;
        for (size_t k = 0; k < kCellsPerRow; ++k)
            score += matches[static_cast<size_t>(d.searchedId[base + k])].cells
                + matches[static_cast<size_t>(d.searchedInId[base + k])].searches;
        // A row is never compared with itself; the counts above included it on both sides.
        qint64 self = 0;
        for (size_t h = 0; h < kCellsPerRow; ++h) {
            const int a = d.searchedId[base + h];
            for (size_t c = 0; c < kCellsPerRow; ++c) {
                const int b = d.searchedInId[base + c];
                if (a == b || pairMatches(d.pool.text(a), d.pool.text(b)))
                    ++self;
            }
        }
        scores[x] += score - 2 * self;

        // An empty searched text is "**", not "****", at its first comparison: column 1 of
        // the first other row.
        const size_t first = x == 0 ? 1 : 0;
        const QStringView firstCell = d.pool.text(d.searchedInId[first * kCellsPerRow]);
        const qint64 change = qint64(pairMatches(firstEmpty, firstCell))
            - qint64(pairMatches(laterEmpty, firstCell));
        if (change != 0) {
            for (size_t h = 0; h < kCellsPerRow; ++h) {
                if (d.emptySearched[base + h]) {
                    scores[x] += change;
                    scores[first] += change;
                }
            }
        }
        if ((x & 0xfff) == 0)
            steps.report(0.95 + 0.05 * static_cast<double>(x) / static_cast<double>(n));
    }
    steps.report(1.0);
    return scores;
}

template <typename RowAt>
Scores scoresOfRows(size_t n, RowAt &&rowAt, const ProgressFn &progress)
{
    ProgressSteps steps(progress);
    steps.report(0.0);
    if (n < 2) { // no row has another row to be compared with
        steps.report(1.0);
        return Scores(n, 0);
    }
    const double collected = 0.15;
    const DistinctTexts d = collectTexts(n, rowAt, steps, collected);
    steps.report(collected);
    return scoresOf(d, n, steps, collected);
}

} // namespace

Scores differentScores(const std::vector<WorkingRow> &rows, const ProgressFn &progress)
{
    return scoresOfRows(
        rows.size(), [&](size_t x) -> const WorkingRow & { return rows[x]; }, progress);
}

bool passesCopyBound(qint64 score, qint64 largest, int significance)
{
    const qint64 s = std::clamp(significance, 0, 100);
    return 100 * score <= largest * (100 - s);
}

DifferentResult decideCopies(Scores scores, int significance)
{
    DifferentResult result;
    result.scores = std::move(scores);
    for (const qint64 s : result.scores)
        result.largest = std::max(result.largest, s);
    result.copied.reserve(result.scores.size());
    for (const qint64 s : result.scores)
        result.copied.push_back(passesCopyBound(s, result.largest, significance));
    return result;
}

DifferentResult runDifferent(const Catalogue &table, const DifferentOptions &options,
                             const RandomDraw &draw, const ProgressFn &progress)
{
    // The working texts are made one row at a time and kept only as distinct texts.
    const WorkingTextMaker maker(table, options, draw);
    return decideCopies(scoresOfRows(
                            maker.rowCount(), [&](size_t x) { return maker.row(x); }, progress),
                        options.significance);
}

} // namespace songrove
