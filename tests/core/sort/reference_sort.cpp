/*
 * Computes the order a catalogue sort must give, by a slow placing loop and by a stable sort. Both
 * read their keys from the table, build a list of row numbers counted from 1 and hand it to place,
 * which rewrites the table, the row store and the mark texts. They share toSize and textKey. A
 * size cell that is no 32-bit integer ends either one before place runs, so cells and stores stay
 * as they were.
 */
#include "reference_sort.h"

#include "core/text/cp1251.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace songrove::reference {
namespace {

// The characters of a text by code point; a surrogate without its partner stands for
// itself.
std::vector<char32_t> codePoints(const QString &text)
{
    std::vector<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Joining the pair matters for the order: U+1F3B5 starts with the unit 0xD83C, which would
        // sort before U+E000, while its code point sorts after it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

// Byte by byte on the Windows-1251 values, a character the code page lacks after all it
// has by its code point, a prefix before the longer text.
bool textLess(const QString &a, const QString &b)
{
    const std::vector<char32_t> pa = codePoints(a);
    const std::vector<char32_t> pb = codePoints(b);
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        const char32_t ka = cp1251::sortKey(pa[i]);
        const char32_t kb = cp1251::sortKey(pb[i]);
        if (ka != kb)
            return ka < kb;
    }
    return pa.size() < pb.size();
}

std::optional<qint32> toSize(const QString &cell)
{
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && cell[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && cell[end - 1].unicode() <= 0x20)
        --end;
    const QString text = cell.mid(begin, end - begin);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A sign counts only in first place with something after it, so a lone "-" is refused.
        const bool sign = i == 0 && (text[i] == u'+' || text[i] == u'-') && text.size() > 1;
        if (!sign && !text[i].isDigit())
            return std::nullopt;
        // isDigit also accepts digits of other scripts, such as Arabic ones; this leaves only 0 to
        // 9.
        if (text[i].unicode() > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // An empty text passes the loop above and is refused here, since the conversion fails.
    // 2147483648 converts in 64 bits and is then refused by the 32-bit range.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value > std::numeric_limits<qint32>::max()
        || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString textKey(const Catalogue &c, SortCommand command, int r)
{
    if (command == SortCommand::DateTime)
        return c.cell(Column::Date, r) + c.cell(Column::Time, r);
    return c.cell(sortKeyColumn(command), r);
}

// Position p takes row order[p - 1]: what both plain forms do once they know the order.
void place(Catalogue &c, const std::vector<int> &order)
{
    const int n = c.rowCount();
    std::vector<QString> numbers;
    std::vector<StoredRow> stored(static_cast<size_t>(n));
    // Copies every row before any is written, because the second loop overwrites rows that later
    // positions still need.
    for (int p = 1; p <= n; ++p) {
        const int chosen = order[static_cast<size_t>(p - 1)];
        numbers.push_back(c.cell(0, chosen));
        for (int k = 1; k < kColumnCount; ++k)
            stored[static_cast<size_t>(p - 1)][static_cast<size_t>(k - 1)] = c.cell(k, chosen);
    }
    for (int p = 1; p <= n; ++p) {
        // The number stays with the position and only the "V " mark travels. If position 1 takes
        // row 3 and row 3 reads "V 3", then "1" becomes "V 1"; position 3 loses its mark if its
        // new row had none.
        const QString &entry = numbers[static_cast<size_t>(p - 1)];
        const QString number = c.cell(0, p);
        if (entry.contains(u'V') && !number.contains(u'V'))
            c.setCell(0, p, QStringLiteral("V ") + number);
        else if (!entry.contains(u'V') && number.contains(u'V'))
            c.setCell(0, p, number.mid(2));
        for (int k = 1; k < kColumnCount; ++k)
            c.setCell(k, p, stored[static_cast<size_t>(p - 1)][static_cast<size_t>(k - 1)]);
    }
    c.setStoredRows(stored);
    c.setStoredCount(n);
    std::vector<QString> marks;
    for (int p = 1; p <= n; ++p)
        marks.push_back(c.cell(0, p));
    c.setMarkTexts(marks);
}

QString notValid(const QString &cell)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(cell);
}

} // namespace

SortResult referenceSort(Catalogue &c, SortCommand command)
{
    c.mainStore = true;
    const int n = c.rowCount();
    std::vector<int> placed;
    const auto isPlaced = [&](int j) {
        for (int k : placed) {
            if (k == j)
                return true;
        }
        return false;
    };
    for (int p = 1; p <= n; ++p) {
        std::optional<int> chosen;
        if (command == SortCommand::Size) {
            // Comparing with a strict "<" keeps 99999999 and larger sizes from being chosen, and
            // gives equal sizes to the earlier row.
            qint32 best = 99999999;
            for (int j = 1; j <= n; ++j) {
                const QString cell = c.cell(Column::Size, j);
                // Parsed even for rows already placed, so the first pass meets every cell and
                // reports the first bad one in table order.
                const auto key = toSize(cell);
                if (!key)
                    return {false, notValid(cell)};
                if (*key < best && !isPlaced(j)) {
                    best = *key;
                    chosen = j;
                }
            }
        } else {
            // A key beginning with the start value, 45 letters "я", is never chosen; every
            // other key is below it.
            const QString start(45, QChar(u'я'));
            // Starts empty rather than at the start value: "ü" sorts after "я" and must still be
            // chosen, so only the prefix test shuts a key out.
            std::optional<QString> best;
            for (int j = 1; j <= n; ++j) {
                const QString key = textKey(c, command, j);
                if (!key.startsWith(start) && (!best || textLess(key, *best)) && !isPlaced(j)) {
                    best = key;
                    chosen = j;
                }
            }
        }
        // With sizes 100000000, 3, 99999999 the first pass places row 2; the next two find no key
        // and take rows 1 and 3. Fewer than n rows are placed at this point, so a row is always
        // found.
        if (!chosen) {
            for (int j = 1; j <= n && !chosen; ++j) {
                if (!isPlaced(j))
                    chosen = j;
            }
        }
        placed.push_back(*chosen);
    }
    place(c, placed);
    return {};
}

SortResult stableReferenceSort(Catalogue &c, SortCommand command)
{
    c.mainStore = true;
    const int n = c.rowCount();
    std::vector<int> chosen; // rows whose keys the placing may choose
    std::vector<int> heldOut;
    // One slot more than there are rows, so that row numbers index it directly; slot 0 stays
    // unused.
    std::vector<qint32> sizes(static_cast<size_t>(n) + 1);
    std::vector<std::vector<char32_t>> texts(static_cast<size_t>(n) + 1);
    const QString start(45, QChar(u'я'));
    for (int j = 1; j <= n; ++j) {
        bool below = true;
        if (command == SortCommand::Size) {
            const QString cell = c.cell(Column::Size, j);
            const auto key = toSize(cell);
            if (!key)
                return {false, notValid(cell)};
            sizes[static_cast<size_t>(j)] = *key;
            below = *key < 99999999;
        } else {
            const QString key = textKey(c, command, j);
            // Sort keys are worked out once per row here, not at each comparison.
            for (const char32_t point : codePoints(key))
                texts[static_cast<size_t>(j)].push_back(cp1251::sortKey(point));
            below = !key.startsWith(start);
        }
        (below ? chosen : heldOut).push_back(j);
    }
    // The row numbers go in ascending, so stability leaves equal keys in table order.
    // lexicographical_compare puts a prefix before the longer text, as textLess does.
    std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) {
        if (command == SortCommand::Size)
            return sizes[static_cast<size_t>(a)] < sizes[static_cast<size_t>(b)];
        const auto &ka = texts[static_cast<size_t>(a)];
        const auto &kb = texts[static_cast<size_t>(b)];
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
    });
    // Held-out rows follow in table order, matching the loop's fallback to the first unplaced row.
    chosen.insert(chosen.end(), heldOut.begin(), heldOut.end());
    place(c, chosen);
    return {};
}

} // namespace songrove::reference
