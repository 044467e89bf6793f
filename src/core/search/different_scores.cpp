#include "core/search/different_scores.h"

#include "core/search/substring_automaton.h"

#include <QHash>

#include <algorithm>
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

QString searchedInText(QStringView text)
{
    QString padded = text.toString();
    if (padded.size() < kShortText)
        padded += kSearchedInPad;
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

// The distinct texts of the table, each with how many cells compare as it when searched
// for (A) and when searched in (B).
struct TextUse {
    qint64 searched = 0;
    qint64 searchedIn = 0;
    qsizetype length = 0;
};

struct DistinctTexts {
    std::vector<QString> texts;
    std::vector<TextUse> uses;
    std::vector<int> searchedId; // per cell, row-major over the compared columns
    std::vector<int> searchedInId;
    std::vector<bool> emptySearched; // per cell: the text searched for was empty

    int intern(QHash<QString, int> &ids, QString text)
    {
        const auto it = ids.constFind(text);
        if (it != ids.constEnd())
            return it.value();
        const int id = static_cast<int>(texts.size());
        ids.insert(text, id);
        uses.push_back({0, 0, text.size()});
        texts.push_back(std::move(text));
        return id;
    }
};

DistinctTexts collectTexts(const std::vector<WorkingRow> &rows)
{
    DistinctTexts d;
    const size_t cells = rows.size() * kCellsPerRow;
    d.searchedId.resize(cells);
    d.searchedInId.resize(cells);
    d.emptySearched.resize(cells);
    QHash<QString, int> ids;
    ids.reserve(static_cast<qsizetype>(cells));
    size_t i = 0;
    for (const WorkingRow &row : rows) {
        for (const Column column : kComparedColumns) {
            const QStringView text = comparedText(row, column);
            const int a = text.size() >= kShortText ? d.intern(ids, text.toString())
                                                    : d.intern(ids, searchedText(text));
            const int b = text.size() >= kShortText ? a : d.intern(ids, searchedInText(text));
            d.searchedId[i] = a;
            d.searchedInId[i] = b;
            d.emptySearched[i] = text.isEmpty();
            ++d.uses[static_cast<size_t>(a)].searched;
            ++d.uses[static_cast<size_t>(b)].searchedIn;
            ++i;
        }
    }
    return d;
}

} // namespace

Scores differentScores(const std::vector<WorkingRow> &rows, const ProgressFn &progress)
{
    ProgressSteps steps(progress);
    steps.report(0.0);
    const size_t n = rows.size();
    Scores scores(n, 0);
    if (n < 2) { // no row has another row to be compared with
        steps.report(1.0);
        return scores;
    }

    const DistinctTexts d = collectTexts(rows);
    steps.report(0.05);
    const size_t distinct = d.texts.size();
    std::vector<QStringView> views(d.texts.begin(), d.texts.end());
    SubstringAutomaton automaton(views);
    views = {};
    steps.report(0.25);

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
            if (tUse.searched > 0 && pUse.searchedIn > 0 && pUse.length < tUse.length) {
                matches[t].cells += pUse.searchedIn;
                matches[p].searches += tUse.searched;
            }
        },
        [&](size_t scanned) {
            if ((scanned & 0x3ff) == 0)
                steps.report(0.25
                             + 0.7 * static_cast<double>(scanned) / static_cast<double>(distinct));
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
                if (a == b
                    || pairMatches(d.texts[static_cast<size_t>(a)],
                                   d.texts[static_cast<size_t>(b)]))
                    ++self;
            }
        }
        scores[x] += score - 2 * self;

        // An empty searched text is "**", not "****", at its first comparison: column 1 of
        // the first other row.
        const size_t first = x == 0 ? 1 : 0;
        const QString &firstCell =
            d.texts[static_cast<size_t>(d.searchedInId[first * kCellsPerRow])];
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
    }
    steps.report(1.0);
    return scores;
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
    return decideCopies(differentScores(makeWorkingTexts(table, options, draw), progress),
                        options.significance);
}

} // namespace songrove
