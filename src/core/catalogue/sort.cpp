#include "core/catalogue/sort.h"

#include "core/text/cp1251.h"
#include "core/text/decimal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace songrove {
namespace {

struct CommandInfo {
    SortCommand command;
    const char *name;
    Column column;
};

constexpr std::array<CommandInfo, 8> kInfo = {{
    {SortCommand::N38, "N38", Column::Name},
    {SortCommand::N39, "N39", Column::Location},
    {SortCommand::N45, "N45", Column::SongName},
    {SortCommand::N40, "N40", Column::Singer},
    {SortCommand::N41, "N41", Column::MadeBy},
    {SortCommand::N42, "N42", Column::Comments},
    {SortCommand::N43, "N43", Column::Size},
    {SortCommand::N44, "N44", Column::Date},
}};

constexpr int kStartLength = 45;
constexpr char16_t kLetterYa = u'я';

const CommandInfo &info(SortCommand command)
{
    return kInfo[static_cast<size_t>(command)];
}

// An order-keeping byte form of a text key: std::string compares bytes unsigned, so
// comparing these forms compares the texts by the Windows-1251 code of each character
// (cp1251::sortKey), a prefix before the longer text. A sort key below
// 255 is one byte; 255 ("я") is FF 00; a character Windows-1251 lacks (256 + code unit)
// is FF 01 and its code unit in two bytes.
void appendSortBytes(std::string &out, QStringView text)
{
    for (QChar c : text) {
        const int key = cp1251::sortKey(c);
        if (key < 255) {
            out.push_back(static_cast<char>(key));
        } else if (key == 255) {
            out.push_back('\xFF');
            out.push_back('\x00');
        } else {
            const int unit = key - 256;
            out.push_back('\xFF');
            out.push_back('\x01');
            out.push_back(static_cast<char>(unit >> 8));
            out.push_back(static_cast<char>(unit & 0xFF));
        }
    }
}

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}


// Moves the rows into their new order: marks travel, numbers stay, the stores become the
// sorted table.
void applyOrder(Catalogue &catalogue, const std::vector<int> &order)
{
    const int n = catalogue.rowCount();
    std::vector<StoredRow> &oldStore = catalogue.rowStore();
    const bool storeAligned = catalogue.storedCount() == n && int(oldStore.size()) >= n;

    // Every row is placed once, so its texts can be moved out of the table. The new row
    // store takes the old stored texts where they are the table's (no reference counting),
    // copies otherwise.
    std::vector<StoredRow> placed(static_cast<size_t>(n));
    std::vector<StoredRow> store(static_cast<size_t>(n));
    std::vector<bool> markPlaced(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        const int from = order[static_cast<size_t>(p)];
        TableRow &source = catalogue.row(from);
        StoredRow *old = storeAligned ? &oldStore[static_cast<size_t>(from - 1)] : nullptr;
        StoredRow &moved = placed[static_cast<size_t>(p)];
        StoredRow &stored = store[static_cast<size_t>(p)];
        for (int c = 1; c < kColumnCount; ++c) {
            QString &cell = source[static_cast<size_t>(c)];
            const size_t i = static_cast<size_t>(c - 1);
            if (old && sameTextData((*old)[i], cell))
                stored[i] = std::move((*old)[i]);
            else
                stored[i] = cell;
            moved[i] = std::move(cell);
        }
        markPlaced[static_cast<size_t>(p)] = Catalogue::isMarkedText(source[0]);
    }

    std::vector<QString> &markStore = catalogue.markStore();
    markStore.resize(static_cast<size_t>(n));
    for (int p = 1; p <= n; ++p) {
        TableRow &target = catalogue.row(p);
        QString &number = target[0];
        const bool mark = markPlaced[static_cast<size_t>(p - 1)];
        if (mark != Catalogue::isMarkedText(number))
            number = mark ? Catalogue::markedText(number) : Catalogue::unmarkedText(number);
        StoredRow &moved = placed[static_cast<size_t>(p - 1)];
        for (int c = 1; c < kColumnCount; ++c)
            target[static_cast<size_t>(c)] = std::move(moved[static_cast<size_t>(c - 1)]);
        markStore[static_cast<size_t>(p - 1)] = number;
    }
    oldStore = std::move(store);
    catalogue.setStoredCount(n);
}

// Rows (1 to n) with keys below the start in ascending, stable order, then the others in
// table order: the order of placing each time the smallest unplaced key below the start.
std::vector<int> placingOrder(const std::vector<qint32> &keys, qint32 start)
{
    struct Entry {
        qint32 key;
        int row;
    };
    std::vector<Entry> below;
    std::vector<int> order;
    order.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] < start)
            below.push_back({keys[i], int(i) + 1});
    }
    std::stable_sort(below.begin(), below.end(),
                     [](const Entry &a, const Entry &b) { return a.key < b.key; });
    for (const Entry &e : below)
        order.push_back(e.row);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i] < start))
            order.push_back(int(i) + 1);
    }
    return order;
}

// The same for byte-form text keys. The first eight bytes of each key, read big-endian,
// decide most comparisons without touching the key itself.
std::vector<int> placingOrder(const std::vector<std::string> &keys, const std::string &start)
{
    struct Entry {
        quint64 prefix;
        int row;
    };
    const auto prefixOf = [](const std::string &key) {
        quint64 prefix = 0;
        for (size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        return prefix;
    };
    std::vector<Entry> below;
    std::vector<int> order;
    order.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] < start)
            below.push_back({prefixOf(keys[i]), int(i) + 1});
    }
    std::stable_sort(below.begin(), below.end(), [&keys](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string &ka = keys[static_cast<size_t>(a.row - 1)];
        const std::string &kb = keys[static_cast<size_t>(b.row - 1)];
        // Equal prefixes: the keys agree in their first eight bytes (a shorter key padded
        // with zero bytes, which a real zero byte cannot be told from, hence the full compare).
        return ka < kb;
    });
    for (const Entry &e : below)
        order.push_back(e.row);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i] < start))
            order.push_back(int(i) + 1);
    }
    return order;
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
        return SortCommand::N44;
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

    if (command == SortCommand::N43) {
        std::vector<qint32> keys(static_cast<size_t>(n));
        for (int r = 1; r <= n; ++r) {
            const QString &cell = catalogue.cellRef(col(Column::Size), r);
            const auto key = sizeSortKey(cell);
            if (!key)
                return {false, kSortNotValidInteger.arg(cell)};
            keys[static_cast<size_t>(r - 1)] = *key;
        }
        order = placingOrder(keys, kSizeSortStart);
    } else {
        std::vector<std::string> keys(static_cast<size_t>(n));
        const int column = col(info(command).column);
        for (int r = 1; r <= n; ++r) {
            std::string &key = keys[static_cast<size_t>(r - 1)];
            appendSortBytes(key, catalogue.cellRef(column, r));
            if (command == SortCommand::N44)
                appendSortBytes(key, catalogue.cellRef(col(Column::Time), r));
        }
        std::string start;
        appendSortBytes(start, textSortStart());
        order = placingOrder(keys, start);
    }

    applyOrder(catalogue, order);

    markHeader(catalogue, info(command).column);
    if (activate)
        activate();
    if (command == SortCommand::N44) {
        markHeader(catalogue, Column::Time);
        if (activate)
            activate();
    }
    return {};
}

} // namespace songrove
