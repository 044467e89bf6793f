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

    void append(QStringView text)
    {
        const size_t most = 5 * static_cast<size_t>(text.size());
        if (m_used + most > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + most));
        unsigned char *out = m_bytes.data() + m_used;
        const char16_t *in = text.utf16();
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

// Texts live apart from the table: reading a column row by row, the text some rows ahead
// is fetched while the current one is read.
constexpr int kTextsAhead = 16;
void prefetchText(const Catalogue &catalogue, int column, int r)
{
    if (r <= catalogue.rowCount())
        __builtin_prefetch(catalogue.cellRef(column, r).constData());
}

// Texts are relocatable: moving a row's nine texts is copying their bytes.
static_assert(QTypeInfo<QString>::isRelocatable);
constexpr size_t kRowTextBytes = sizeof(QString) * size_t(kStoredColumns);

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

// Moves each row's table texts and stored texts into their new position (position p takes
// row order[p - 1]) by following the cycles of the permutation, each row's texts moved
// once, into a place whose own texts have already moved on. tableTexts(r) and
// storeTexts(r) give the rowBytes bytes of row r.
template <typename TableTexts, typename StoreTexts>
void followCycles(const std::vector<int> &order, TableTexts tableTexts, StoreTexts storeTexts,
                  size_t rowBytes)
{
    const int n = int(order.size());
    const auto move = [&](int to, int from) {
        std::memcpy(tableTexts(to), tableTexts(from), rowBytes);
        std::memcpy(storeTexts(to), storeTexts(from), rowBytes);
    };
    // The rows ahead on the walk are fetched while the current one moves.
    const auto fetch = [&](int r) {
        const char *row = static_cast<const char *>(tableTexts(r));
        const char *stored = static_cast<const char *>(storeTexts(r));
        for (size_t line = 0; line < rowBytes; line += 64) {
            __builtin_prefetch(row + line, 1);
            __builtin_prefetch(stored + line, 1);
        }
    };

    // The walk: every cycle of more than one row as the positions it visits, in turn.
    std::vector<int> walk;
    std::vector<size_t> cycleEnds;
    {
        std::vector<bool> seen(static_cast<size_t>(n) + 1);
        for (int start = 1; start <= n; ++start) {
            if (seen[static_cast<size_t>(start)] || order[static_cast<size_t>(start - 1)] == start)
                continue;
            for (int p = start; !seen[static_cast<size_t>(p)];
                 p = order[static_cast<size_t>(p - 1)]) {
                seen[static_cast<size_t>(p)] = true;
                walk.push_back(p);
            }
            cycleEnds.push_back(walk.size());
        }
    }
    constexpr size_t kAhead = 12;
    for (size_t i = 0; i < std::min(kAhead, walk.size()); ++i)
        fetch(walk[i]);
    // The first row of each cycle waits aside while the rest of the cycle moves up.
    std::vector<unsigned char> heldTable(rowBytes);
    std::vector<unsigned char> heldStore(rowBytes);
    size_t begin = 0;
    for (const size_t end : cycleEnds) {
        const int first = walk[begin];
        std::memcpy(heldTable.data(), tableTexts(first), rowBytes);
        std::memcpy(heldStore.data(), storeTexts(first), rowBytes);
        for (size_t i = begin; i + 1 < end; ++i) {
            if (i + kAhead < walk.size())
                fetch(walk[i + kAhead]);
            move(walk[i], walk[i + 1]);
        }
        const int last = walk[end - 1];
        std::memcpy(tableTexts(last), heldTable.data(), rowBytes);
        std::memcpy(storeTexts(last), heldStore.data(), rowBytes);
        begin = end;
    }
}

// The fast path of applyOrder, for a store that holds as many rows as the table: while it
// finds every stored row a bit-for-bit copy of its table row (as after the activation
// step), it gathers the table's columns 1 to 9 from the store in the new order, each table
// row compared just before it is overwritten, and notes each row's mark. The store holds
// one reference to each text the table holds, so that copying bits keeps every count
// right. On the first row that differs it puts the rows gathered so far back (their stored
// rows are their old texts, bit for bit) and gives false. tableTexts(r) and storeTexts(r)
// give the texts of row r as in followCycles.
template <typename TableTexts, typename StoreTexts>
bool gatherFromCopiedStore(const Catalogue &catalogue, const std::vector<int> &order,
                           TableTexts tableTexts, StoreTexts storeTexts, std::vector<bool> &marked)
{
    const int n = catalogue.rowCount();
    constexpr int kAhead = 8;
    for (int p = 1; p <= n; ++p) {
        prefetchText(catalogue, 0, p + kTextsAhead);
        if (p + kAhead <= n) {
            const char *ahead = static_cast<const char *>(
                storeTexts(order[static_cast<size_t>(p + kAhead - 1)]));
            for (size_t line = 0; line < kRowTextBytes; line += 64)
                __builtin_prefetch(ahead + line);
        }
        void *texts = tableTexts(p);
        marked[static_cast<size_t>(p)] = Catalogue::isMarkedText(catalogue.row(p)[0]);
        if (std::memcmp(storeTexts(p), texts, kRowTextBytes) != 0) {
            for (int q = 1; q < p; ++q)
                std::memcpy(tableTexts(q), storeTexts(q), kRowTextBytes);
            return false;
        }
        std::memcpy(texts, storeTexts(order[static_cast<size_t>(p - 1)]), kRowTextBytes);
    }
    return true;
}

// Moves the rows into their new order (position p takes row order[p - 1]): marks travel,
// numbers stay, the stores become the sorted table. The texts are moved, not copied: where
// the store held the table's very texts, it still does, and only texts that differed are
// copied.
void applyOrder(Catalogue &catalogue, const std::vector<int> &order)
{
    const int n = catalogue.rowCount();
    std::vector<StoredRow> &store = catalogue.rowStore();
    const bool storeHeldRows = catalogue.storedCount() == n
        && store.size() >= static_cast<size_t>(n);
    store.resize(static_cast<size_t>(n));
    std::vector<QString> &markStore = catalogue.markStore();
    markStore.resize(static_cast<size_t>(n));

    const auto tableTexts = [&catalogue](int r) {
        return static_cast<void *>(&catalogue.row(r)[1]);
    };
    const auto storeTexts = [&store](int r) {
        return static_cast<void *>(store[static_cast<size_t>(r - 1)].data());
    };

    // Which rows carry a mark, and which stored rows differ from their table rows.
    std::vector<bool> marked(static_cast<size_t>(n) + 1);
    const bool storeCopiesTable = storeHeldRows
        && gatherFromCopiedStore(catalogue, order, tableTexts, storeTexts, marked);
    std::vector<bool> differs;
    if (!storeCopiesTable) {
        differs.assign(static_cast<size_t>(n) + 1, !storeHeldRows);
        // The table's columns 1 to 9 and the store follow the cycles of the permutation
        // together; the stored rows that held other texts are mended after.
        for (int r = 1; r <= n; ++r) {
            prefetchText(catalogue, 0, r + kTextsAhead);
            const TableRow &row = catalogue.row(r);
            marked[static_cast<size_t>(r)] = Catalogue::isMarkedText(row[0]);
            if (!storeHeldRows)
                continue;
            const StoredRow &stored = store[static_cast<size_t>(r - 1)];
            if (holdsTheSameTexts(stored, row))
                continue;
            for (size_t i = 0; i < size_t(kStoredColumns); ++i) {
                if (!sameTextData(stored[i], row[i + 1])) {
                    differs[static_cast<size_t>(r)] = true;
                    break;
                }
            }
        }
        followCycles(order, tableTexts, storeTexts, kRowTextBytes);
    }

    // Row by row: the stored rows as copies of the gathered table, or else mended where
    // they held other texts; the number cells with the marks of their new rows; the mark
    // store. The rows are taken from the last to the first, so that the first rows are the
    // ones still in the cache when the activation step reads the table from its top.
    for (int p = n; p >= 1; --p) {
        // Only a number whose mark changes is read.
        if (const int ahead = p - kTextsAhead; ahead >= 1
            && marked[static_cast<size_t>(order[static_cast<size_t>(ahead - 1)])]
                != marked[static_cast<size_t>(ahead)])
            prefetchText(catalogue, 0, ahead);
        TableRow &row = catalogue.row(p);
        const int from = order[static_cast<size_t>(p - 1)];
        if (storeCopiesTable) {
            std::memcpy(storeTexts(p), tableTexts(p), kRowTextBytes);
        } else if (differs[static_cast<size_t>(from)]) {
            StoredRow &stored = store[static_cast<size_t>(p - 1)];
            for (size_t i = 0; i < size_t(kStoredColumns); ++i) {
                if (!sameTextData(stored[i], row[i + 1]))
                    stored[i] = row[i + 1];
            }
        }
        QString &number = row[0];
        const bool mark = marked[static_cast<size_t>(from)];
        if (mark != marked[static_cast<size_t>(p)])
            number = mark ? Catalogue::markedText(number) : Catalogue::unmarkedText(number);
        QString &markEntry = markStore[static_cast<size_t>(p - 1)];
        if (!sameTextData(markEntry, number))
            markEntry = number;
    }
    catalogue.setStoredCount(n);
}

void markHeader(Catalogue &catalogue, Column column)
{
    QString &header = catalogue.row(0)[static_cast<size_t>(col(column))];
    if (!header.contains(QLatin1Char('*')))
        header += QLatin1Char('*');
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
        for (int r = 1; r <= n; ++r) {
            prefetchText(catalogue, col(Column::Size), r + kTextsAhead);
            const QString &cell = catalogue.cellRef(col(Column::Size), r);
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
            prefetchText(catalogue, column, r + kTextsAhead);
            keys.append(catalogue.cellRef(column, r));
            if (command == SortCommand::DateTime)
                keys.append(catalogue.cellRef(col(Column::Time), r));
            keys.endRow();
        }
        order = placingOrder(keys, n);
    }

    applyOrder(catalogue, order);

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
