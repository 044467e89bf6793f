#include "core/catalogue/sort.h"

#include "core/text/cp1251.h"
#include "core/text/cp1251_blocks.h"
#include "core/text/decimal.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace songrove {
namespace {

struct CommandInfo {
    SortCommand command;
    const char *name;
    Column column;
};

constexpr std::array<CommandInfo, 8> kInfo = {{
    {SortCommand::Name, "N38", Column::Name},
    {SortCommand::Location, "N39", Column::Location},
    {SortCommand::SongName, "N45", Column::SongName},
    {SortCommand::Singer, "N40", Column::Singer},
    {SortCommand::MadeBy, "N41", Column::MadeBy},
    {SortCommand::Comments, "N42", Column::Comments},
    {SortCommand::Size, "N43", Column::Size},
    {SortCommand::DateTime, "N44", Column::Date},
}};

constexpr int kStartLength = 45;
constexpr char16_t kLetterYa = cp1251::kLastLetter;

const CommandInfo &info(SortCommand command)
{
    return kInfo[static_cast<size_t>(command)];
}

// The text keys of a sort in one block: an order-keeping byte form of each row's key,
// so that comparing two forms as unsigned bytes compares the texts by the Windows-1251
// code of each character (cp1251::sortKey), a prefix before the longer text. A code
// below 255 is one byte; 255 ("я") is FF 00; a character Windows-1251 lacks is FF 01 and
// its code point in three bytes, so such characters follow "я" in code point order.
class TextKeys
{
public:
    explicit TextKeys(int rows)
    {
        m_begin.reserve(static_cast<size_t>(rows) + 1);
        m_begin.push_back(0);
    }

    void append(CellText text)
    {
        if (text.isEmpty())
            return; // nothing to write, and no room made yet for the first texts
        const size_t most = 5 * static_cast<size_t>(text.size());
        if (m_used + most > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + most));
        unsigned char *out = m_bytes.data() + m_used;
        if (!text.isWide()) {
            m_used = static_cast<size_t>(appendCodes(out, text) - m_bytes.data());
            return;
        }
        const char16_t *in = text.units();
        const qsizetype size = text.size();
        // Most texts are ASCII and Cyrillic letters, one byte each, a block at a time.
        char *const blocks = reinterpret_cast<char *>(out);
        if (cp1251::encodeWholeInBlocks(in, size, blocks, kKeyBlocks)) {
            m_used += static_cast<size_t>(size);
            return;
        }
        for (qsizetype i = 0; i < size;) {
            if (i + cp1251::kBlock <= size
                && cp1251::encodeBlock(in + i, reinterpret_cast<char *>(out), kKeyBlocks)) {
                i += cp1251::kBlock;
                out += cp1251::kBlock;
                continue;
            }
            // A block's worth one at a time before the next block is tried.
            for (const qsizetype stop = std::min(size, i + cp1251::kBlock); i < stop; ++i)
                out = appendCharacter(out, in, size, i);
        }
        m_used = static_cast<size_t>(out - m_bytes.data());
    }

    // Ends the key of the next row.
    void endRow() { m_begin.push_back(m_used); }

    // Key of row r (1 to n).
    std::string_view key(int r) const
    {
        const size_t i = static_cast<size_t>(r - 1);
        return {reinterpret_cast<const char *>(m_bytes.data()) + m_begin[i],
                m_begin[i + 1] - m_begin[i]};
    }

private:
    // The key of a text held as its Windows-1251 codes: the codes themselves, but for я
    // (FF), which is FF 00.
    static unsigned char *appendCodes(unsigned char *out, CellText text)
    {
        const auto *in = reinterpret_cast<const unsigned char *>(text.bytes());
        const size_t size = static_cast<size_t>(text.size());
        if (!std::memchr(in, 0xFF, size)) {
            std::memcpy(out, in, size);
            return out + size;
        }
        for (size_t i = 0; i < size; ++i) {
            *out++ = in[i];
            if (in[i] == 0xFF)
                *out++ = 0x00;
        }
        return out;
    }

    // One-byte blocks: every character but я, whose key takes two bytes.
    static constexpr cp1251::BlockRule kKeyBlocks{true, {kLetterYa, kLetterYa}};

    // Appends the key bytes of the character at in[i] (with its low surrogate, which moves
    // i on); gives the end of what it wrote.
    static unsigned char *appendCharacter(unsigned char *out, const char16_t *in, qsizetype size,
                                          qsizetype &i)
    {
        const char16_t u = in[i];
        if (u < 0x80) {
            *out++ = static_cast<unsigned char>(u);
            return out;
        }
        if (cp1251::isLetter(u) && u != kLetterYa) { // А to ю: C0 to FE
            *out++ = cp1251::letterCode(u);
            return out;
        }
        char32_t point = u;
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
            point = QChar::surrogateToUcs4(u, in[++i]);
        const char32_t key = cp1251::sortKey(point);
        if (key < 255) {
            *out++ = static_cast<unsigned char>(key);
        } else if (key == 255) {
            *out++ = 0xFF;
            *out++ = 0x00;
        } else {
            const char32_t code = key - 256;
            *out++ = 0xFF;
            *out++ = 0x01;
            *out++ = static_cast<unsigned char>(code >> 16);
            *out++ = static_cast<unsigned char>(code >> 8);
            *out++ = static_cast<unsigned char>(code);
        }
        return out;
    }

    std::vector<unsigned char> m_bytes;
    size_t m_used = 0;
    std::vector<size_t> m_begin;
};

// True when the key begins with 45 letters "я": the rows that the placing never chooses.
bool beginsWithStart(std::string_view key)
{
    if (key.size() < 2 * size_t(kStartLength))
        return false;
    for (size_t i = 0; i < 2 * size_t(kStartLength); i += 2) {
        if (key[i] != '\xFF' || key[i + 1] != '\x00')
            return false;
    }
    return true;
}

// Eight bytes of a key from byte `from` on, read big-endian, zero-padded.
quint64 keyWord(std::string_view key, size_t from)
{
    quint64 word = 0;
    for (size_t i = from; i < from + 8; ++i)
        word = (word << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return word;
}

// Sorts by `less`, which must order by `top(entry)` (16 bits) first: the entries are
// dealt into 65,536 bins by those bits, and each bin is sorted on its own.
template <typename Entry, typename Top, typename Less>
void binnedSort(std::vector<Entry> &entries, Top top, Less less)
{
    if (entries.size() < 4096) {
        std::sort(entries.begin(), entries.end(), less);
        return;
    }
    std::vector<size_t> start(65537);
    for (const Entry &e : entries)
        ++start[top(e) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<Entry> binned(entries.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (const Entry &e : entries)
        binned[next[top(e)]++] = e;
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        if (start[b + 1] - start[b] > 1)
            std::sort(binned.begin() + std::ptrdiff_t(start[b]),
                      binned.begin() + std::ptrdiff_t(start[b + 1]), less);
    }
    entries = std::move(binned);
}

// Rows (1 to n) whose keys may be chosen, in ascending order of their keys and, among
// equal keys, in table order; then the others in table order: the order in which the
// placing takes the rows.
std::vector<int> placingOrder(const std::vector<qint32> &keys, qint32 start)
{
    // Key and row in one word: ordering the words orders by key, then by row.
    std::vector<quint64> below;
    below.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] < start) {
            const quint64 biased = quint64(quint32(keys[i]) ^ 0x80000000u);
            below.push_back((biased << 32) | quint64(i + 1));
        }
    }
    // The bins by the top bits of the smallest key's distance: sizes lie close together.
    quint64 low = ~quint64(0);
    quint64 high = 0;
    for (const quint64 word : below) {
        low = std::min(low, word >> 32);
        high = std::max(high, word >> 32);
    }
    int shift = 0;
    while (high - low > 0 && ((high - low) >> shift) > 0xFFFF)
        ++shift;
    binnedSort(
        below, [low, shift](quint64 word) { return size_t(((word >> 32) - low) >> shift); },
        std::less<quint64>());
    std::vector<int> order;
    order.reserve(keys.size());
    for (const quint64 word : below)
        order.push_back(int(word & 0xFFFFFFFFu));
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i] < start))
            order.push_back(int(i) + 1);
    }
    return order;
}

// A row and twenty-four bytes of its key from some place on (see placingOrder).
struct KeyEntry {
    quint64 first;
    quint64 second;
    quint64 third;
    quint32 length;
    int row;
};
constexpr size_t kEntryBytes = 24;

bool sameWords(const KeyEntry &a, const KeyEntry &b)
{
    return a.first == b.first && a.second == b.second && a.third == b.third;
}

bool byWordsLengthRow(const KeyEntry &a, const KeyEntry &b)
{
    if (a.first != b.first)
        return a.first < b.first;
    if (a.second != b.second)
        return a.second < b.second;
    if (a.third != b.third)
        return a.third < b.third;
    if (a.length != b.length)
        return a.length < b.length;
    return a.row < b.row;
}

// The entries from `begin` to `end` are sorted by their words, which hold the key bytes
// before `covered`. Each run of equal words in which a key is longer than that is sorted
// again by the next twenty-four bytes, until the keys of every run have ended (a list of runs
// still to look at, not a recursion: a long text in many rows goes many levels deep).
void refineTies(KeyEntry *begin, KeyEntry *end, size_t covered, const TextKeys &keys)
{
    struct Span {
        KeyEntry *begin;
        KeyEntry *end;
        size_t covered;
    };
    std::vector<Span> spans{{begin, end, covered}};
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        for (KeyEntry *run = span.begin; run != span.end;) {
            KeyEntry *next = run + 1;
            bool goesOn = run->length > span.covered;
            while (next != span.end && sameWords(*next, *run)) {
                goesOn = goesOn || next->length > span.covered;
                ++next;
            }
            if (goesOn && next - run > 1) {
                for (KeyEntry *e = run; e != next; ++e) {
                    const std::string_view key = keys.key(e->row);
                    e->first = keyWord(key, span.covered);
                    e->second = keyWord(key, span.covered + 8);
                    e->third = keyWord(key, span.covered + 16);
                }
                std::sort(run, next, byWordsLengthRow);
                spans.push_back({run, next, span.covered + kEntryBytes});
            }
            run = next;
        }
    }
}

std::vector<int> placingOrder(const TextKeys &keys, int n)
{
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        if (!beginsWithStart(keys.key(r)))
            rows.push_back(r);
    }
    // Bytes that every key has in common decide nothing: the comparison words start
    // after them.
    size_t common = rows.empty() ? 0 : keys.key(rows.front()).size();
    if (!rows.empty()) {
        const std::string_view first = keys.key(rows.front());
        for (const int r : rows) {
            const std::string_view key = keys.key(r);
            size_t i = 0;
            const size_t most = std::min(common, key.size());
            while (i < most && key[i] == first[i])
                ++i;
            common = i;
            if (common == 0)
                break;
        }
    }
    // Twenty-four bytes of each key at a time, held beside the row: the rows are sorted by
    // those and, where they tie, by the length and the row (a short key is padded with
    // zero bytes, so that this is the order of the keys as byte strings, a prefix first).
    // Only a run of rows whose twenty-four bytes tie while a key goes on reads the next
    // twenty-four bytes of its keys and is sorted again by them.
    std::vector<KeyEntry> below;
    below.reserve(rows.size());
    for (const int r : rows) {
        const std::string_view key = keys.key(r);
        below.push_back({keyWord(key, common), keyWord(key, common + 8), keyWord(key, common + 16),
                         quint32(key.size()), r});
    }
    binnedSort(
        below, [](const KeyEntry &e) { return size_t(e.first >> 48); }, byWordsLengthRow);
    refineTies(below.data(), below.data() + below.size(), common + kEntryBytes, keys);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    for (const KeyEntry &e : below)
        order.push_back(e.row);
    if (int(order.size()) < n) {
        for (int r = 1; r <= n; ++r) {
            if (beginsWithStart(keys.key(r)))
                order.push_back(r);
        }
    }
    return order;
}

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

void markHeader(Catalogue &catalogue, Column column)
{
    const QString header = catalogue.cell(column, 0);
    if (!header.contains(QLatin1Char('*')))
        catalogue.setCell(column, 0, header + QLatin1Char('*'));
}

} // namespace

QString sortCommandName(SortCommand command)
{
    return QLatin1String(info(command).name);
}

std::optional<SortCommand> sortCommandFromName(QStringView name)
{
    for (const CommandInfo &i : kInfo) {
        if (name == QLatin1String(i.name))
            return i.command;
    }
    return std::nullopt;
}

Column sortKeyColumn(SortCommand command)
{
    return info(command).column;
}

std::optional<SortCommand> sortCommandForColumn(int column)
{
    if (column == col(Column::Time))
        return SortCommand::DateTime;
    for (const CommandInfo &i : kInfo) {
        if (col(i.column) == column)
            return i.command;
    }
    return std::nullopt;
}

std::optional<qint32> sizeSortKey(QStringView cell)
{
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && isTrimmed(cell[begin]))
        ++begin;
    while (end > begin && isTrimmed(cell[end - 1]))
        --end;
    return decimalInteger(cell.mid(begin, end - begin));
}

QString textSortStart()
{
    return QString(kStartLength, QChar(kLetterYa));
}

SortResult sortCatalogue(Catalogue &catalogue, SortCommand command, const ActivationStep &activate)
{
    catalogue.mainStore = true;
    const int n = catalogue.rowCount();
    std::vector<int> order;

    if (command == SortCommand::Size) {
        std::vector<qint32> keys(static_cast<size_t>(n));
        QString cell;
        for (int r = 1; r <= n; ++r) {
            const CellText text = catalogue.cellText(Column::Size, r);
            cell.resize(text.size());
            text.writeUnits(reinterpret_cast<char16_t *>(cell.data()));
            const auto key = sizeSortKey(cell);
            if (!key)
                return {false, kSortNotValidInteger.arg(cell)};
            keys[static_cast<size_t>(r - 1)] = *key;
        }
        order = placingOrder(keys, kSizeSortStart);
    } else {
        TextKeys keys(n);
        const int column = col(info(command).column);
        for (int r = 1; r <= n; ++r) {
            keys.append(catalogue.cellText(column, r));
            if (command == SortCommand::DateTime)
                keys.append(catalogue.cellText(Column::Time, r));
            keys.endRow();
        }
        order = placingOrder(keys, n);
    }

    catalogue.placeRows(order);

    markHeader(catalogue, info(command).column);
    if (activate)
        activate();
    if (command == SortCommand::DateTime) {
        markHeader(catalogue, Column::Time);
        if (activate)
            activate();
    }
    return {};
}

} // namespace songrove
