#include "core/catalogue/sort.h"

#include "reference_sort.h"

#include "core/text/cp1251.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <string>

using namespace songrove;

namespace {

// A table whose key column holds the given texts; the other cells name the row.
Catalogue tableWith(Column column, const QStringList &keys)
{
    Catalogue c;
    c.setRowCount(int(keys.size()));
    for (int r = 1; r <= c.rowCount(); ++r) {
        for (int k = 1; k < kColumnCount; ++k)
            c.setCell(k, r, QStringLiteral("r%1").arg(r));
        c.setCell(column, r, keys[r - 1]);
    }
    return c;
}

QStringList columnOf(const Catalogue &c, Column column)
{
    QStringList out;
    for (int r = 1; r <= c.rowCount(); ++r)
        out << c.cell(column, r);
    return out;
}

QStringList numbersOf(const Catalogue &c)
{
    return columnOf(c, Column::Number);
}

void expectStoresEqualTable(const Catalogue &c)
{
    ASSERT_EQ(c.storedCount(), c.rowCount());
    ASSERT_EQ(c.storeRowCount(), c.rowCount());
    ASSERT_EQ(c.markStoreSize(), c.rowCount());
    for (int r = 1; r <= c.rowCount(); ++r) {
        EXPECT_EQ(c.markEntry(r), c.cell(0, r)) << "row " << r;
        for (int k = 1; k < kColumnCount; ++k)
            EXPECT_EQ(c.storedRow(r)[size_t(k - 1)], c.cell(k, r)) << "row " << r;
    }
}

enum class Outcome { MustSucceed, EitherWay };

using Sorter = SortResult (*)(Catalogue &, SortCommand);

SortResult fastSort(Catalogue &c, SortCommand command)
{
    return sortCatalogue(c, command);
}

// Sorts two copies of the table, with `sort` and with `reference`, and expects the same of
// both: the result and its message, then rows 1 to n of the table as given, the row store,
// the mark store and the stored count. `what` names the case.
void expectSameSort(const Catalogue &table, SortCommand command, Outcome outcome,
                    const std::string &what, Sorter sort, Sorter reference)
{
    const std::string name = what + " " + sortCommandName(command).toStdString();
    Catalogue fast = table;
    Catalogue slow = table;
    const SortResult a = sort(fast, command);
    const SortResult b = reference(slow, command);
    if (outcome == Outcome::MustSucceed) {
        ASSERT_TRUE(a.ok) << name;
        ASSERT_TRUE(b.ok) << name;
    }
    ASSERT_EQ(a.ok, b.ok) << name;
    EXPECT_EQ(a.message, b.message) << name;
    if (!a.ok)
        return;
    for (int r = 1; r <= table.rowCount(); ++r)
        ASSERT_EQ(fast.tableRow(r), slow.tableRow(r)) << name << " row " << r;
    EXPECT_EQ(fast.storedRows(), slow.storedRows()) << name;
    EXPECT_EQ(fast.markTexts(), slow.markTexts()) << name;
    EXPECT_EQ(fast.storedCount(), slow.storedCount()) << name;
}

// The sort against the placing loop.
void expectSortOfPlacingLoop(const Catalogue &table, SortCommand command, Outcome outcome,
                             const std::string &what)
{
    expectSameSort(table, command, outcome, what, fastSort, reference::referenceSort);
}

struct OrderCase {
    const char *what;
    SortCommand command;
    Column column;
    QStringList keys;
    QStringList sorted;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.what;
}

class SortOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(SortOrder, AscendingStableByWindows1251Codes)
{
    const OrderCase &oc = GetParam();
    Catalogue c = tableWith(oc.column, oc.keys);
    ASSERT_TRUE(sortCatalogue(c, oc.command).ok);
    EXPECT_EQ(columnOf(c, oc.column), oc.sorted);
    // The other cells travelled with their keys.
    for (int r = 1; r <= c.rowCount(); ++r) {
        const int from = oc.keys.indexOf(c.cell(oc.column, r));
        if (oc.keys.count(c.cell(oc.column, r)) == 1) {
            EXPECT_EQ(c.cell(Column::Time, r), QStringLiteral("r%1").arg(from + 1));
        }
    }
}

const QString kYa45(45, QChar(u'я'));

INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrder,
    ::testing::Values(
        OrderCase{"latin capitals, latin, cyrillic",
                  SortCommand::Name,
                  Column::Name,
                  {"b.kar", "B.kar", "a.kar", "Б.kar"},
                  {"B.kar", "a.kar", "b.kar", "Б.kar"}},
        OrderCase{"empty first, digits, prefix, Ё and ё before other cyrillic",
                  SortCommand::Location,
                  Column::Location,
                  {"я", "ab", "", "Ё", "а", "a", "9", "ё", "А", "Я"},
                  {"", "9", "a", "ab", "Ё", "ё", "А", "Я", "а", "я"}},
        OrderCase{"keys at or above the start value keep table order at the end",
                  SortCommand::SongName,
                  Column::SongName,
                  {kYa45 + "b", "z", kYa45, QString(44, QChar(u'я')), kYa45 + "a", "a"},
                  {"a", "z", QString(44, QChar(u'я')), kYa45 + "b", kYa45, kYa45 + "a"}},
        OrderCase{"a character outside the code page sorts after я",
                  SortCommand::Singer,
                  Column::Singer,
                  {"ü", "я", "€", "x"},
                  {"x", "€", "я", "ü"}},
        OrderCase{"names with characters the code page lacks are sorted too",
                  SortCommand::Name,
                  Column::Name,
                  {"Über.kar", "Édith.kar", "Ärger.kar", "Zed.kar", "Ñandú.kar"},
                  {"Zed.kar", "Ärger.kar", "Édith.kar", "Ñandú.kar", "Über.kar"}},
        OrderCase{"outside the code page by code point, not by UTF-16 unit",
                  SortCommand::MadeBy,
                  Column::MadeBy,
                  {"\U0001F3B5", "\uFFFD", "я", "\uE000"},
                  {"я", "\uE000", "\uFFFD", "\U0001F3B5"}},
        OrderCase{"only a key beginning with 45 я is left at the end",
                  SortCommand::Comments,
                  Column::Comments,
                  {kYa45 + "ü", QString(44, QChar(u'я')) + "ü", "ü", QString(44, QChar(u'я'))},
                  {QString(44, QChar(u'я')), QString(44, QChar(u'я')) + "ü", "ü", kYa45 + "ü"}},
        OrderCase{"sizes: trimmed for the comparison only, 32-bit",
                  SortCommand::Size,
                  Column::Size,
                  {" 100", "99", "1000", "-5", "\t7\x01"},
                  {"-5", "\t7\x01", "99", " 100", "1000"}},
        OrderCase{"sizes at or above 99999999 follow in table order",
                  SortCommand::Size,
                  Column::Size,
                  {"100000000", "3", "99999999", "2147483647", "99999998"},
                  {"3", "99999998", "100000000", "99999999", "2147483647"}},
        OrderCase{"an entirely empty column keeps its order",
                  SortCommand::Comments,
                  Column::Comments,
                  {"", "", ""},
                  {"", "", ""}},
        OrderCase{"one row", SortCommand::MadeBy, Column::MadeBy, {"x"}, {"x"}}));

TEST(Sort, DateAndTimeAreOneTextKeyAndBothHeadersGetTheMark)
{
    Catalogue c;
    c.setRowCount(4);
    const QStringList dates = {"02.01.2004", "01.02.2004", "01.02.2004", "01.02.2003"};
    const QStringList times = {"10:00:00", "09:00:00", "08:00:00", "23:00:00"};
    for (int r = 1; r <= 4; ++r) {
        c.setCell(Column::Date, r, dates[r - 1]);
        c.setCell(Column::Time, r, times[r - 1]);
    }
    int activations = 0;
    QStringList headersAtActivation;
    ASSERT_TRUE(sortCatalogue(c, SortCommand::DateTime, [&] {
                    ++activations;
                    headersAtActivation << c.cell(Column::Date, 0) + "|" + c.cell(Column::Time, 0);
                }).ok);
    // Ordered by the day first: the text, not the moment.
    EXPECT_EQ(columnOf(c, Column::Date),
              QStringList({"01.02.2003", "01.02.2004", "01.02.2004", "02.01.2004"}));
    EXPECT_EQ(columnOf(c, Column::Time),
              QStringList({"23:00:00", "08:00:00", "09:00:00", "10:00:00"}));
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(headersAtActivation, QStringList({"Date*|Time", "Date*|Time*"}));
}

TEST(Sort, MarksTravelNumbersStayStoresBecomeTheTable)
{
    Catalogue c = tableWith(Column::Name, {"c", "b", "a"});
    c.StoreTable();
    c.ToggleMark(3);
    c.setCell(Column::Name, 2, "edited"); // an edit not yet stored
    c.setCell(Column::Location, 0, "Location*");
    EXPECT_FALSE(c.mainStore);

    ASSERT_TRUE(sortCatalogue(c, SortCommand::Name, [&] { c.RefreshTable(); }).ok);
    EXPECT_EQ(columnOf(c, Column::Name), QStringList({"a", "c", "edited"}));
    EXPECT_EQ(numbersOf(c), QStringList({"V 1", "2", "3"}));
    EXPECT_EQ(c.cell(Column::Name, 0), "Name*");
    EXPECT_EQ(c.cell(Column::Location, 0), "Location*"); // other marks stay
    EXPECT_EQ(c.cell(Column::Singer, 0), "Group or singer");
    EXPECT_TRUE(c.mainStore);
    expectStoresEqualTable(c);

    // Running it again changes nothing; the header keeps one "*".
    ASSERT_TRUE(sortCatalogue(c, SortCommand::Name).ok);
    EXPECT_EQ(columnOf(c, Column::Name), QStringList({"a", "c", "edited"}));
    EXPECT_EQ(c.cell(Column::Name, 0), "Name*");
}

// What a click on a header does: the sort marks cleared, then that column's sort.
TEST(Sort, HeaderClickLeavesOnlyItsColumnMarked)
{
    Catalogue c = tableWith(Column::Name, {"b", "a"});
    ASSERT_TRUE(sortCatalogue(c, SortCommand::Name).ok);
    ASSERT_TRUE(sortCatalogue(c, SortCommand::DateTime).ok);
    EXPECT_EQ(c.cell(Column::Name, 0), "Name*");
    c.ClearSortMarks();
    ASSERT_TRUE(sortCatalogue(c, *sortCommandForColumn(col(Column::Location))).ok);
    c.RefreshTable();
    QStringList headers;
    for (const QString &h : c.tableRow(0))
        headers << h;
    EXPECT_EQ(headers,
              QStringList({"#", "Name", "Location*", "Name of song", "Group or singer",
                           "Made by...", "Comments", "Size (bytes)", "Date", "Time"}));

    // A one-row table sorts to itself and still gets the mark.
    Catalogue one = tableWith(Column::Size, {"7"});
    const TableRow before = one.tableRow(1);
    ASSERT_TRUE(sortCatalogue(one, SortCommand::Size).ok);
    EXPECT_EQ(one.tableRow(1), before);
    EXPECT_EQ(one.cell(Column::Size, 0), "Size (bytes)*");
}

TEST(Sort, SizeSortFailsOnTheFirstNonIntegerInTableOrder)
{
    const QStringList cases[] = {
        {"12", "", "x"},            // an empty cell
        {"1", "abc", ""},           // text typed by the user, first in table order
        {"1", "2147483648", "12a"}, // beyond 32 bits
        {"1 2", "3"},               // blanks inside
    };
    const QString expected[] = {"", "abc", "2147483648", "1 2"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Catalogue c = tableWith(Column::Size, cases[i]);
        c.StoreTable();
        c.ToggleMark(1);
        const Catalogue before = c;
        bool activated = false;
        const SortResult result = sortCatalogue(c, SortCommand::Size, [&] { activated = true; });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message,
                  QStringLiteral("'%1' is not a valid integer value").arg(expected[i]));
        EXPECT_FALSE(activated);
        for (int r = 0; r <= c.rowCount(); ++r)
            EXPECT_EQ(c.tableRow(r), before.tableRow(r));
        EXPECT_EQ(c.markTexts(), before.markTexts());
        EXPECT_EQ(c.storedRows(), before.storedRows());
    }
}

TEST(Sort, SizeKeyParsing)
{
    EXPECT_EQ(sizeSortKey(u" \t 2048\r\n"), 2048);
    EXPECT_EQ(sizeSortKey(u"+7"), 7);
    EXPECT_EQ(sizeSortKey(u"-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(sizeSortKey(u"0099"), 99);
    for (const char16_t *bad : {u"", u" ", u"-", u"0x10", u"1e3", u"١٢", u"2147483648", u"12kb"})
        EXPECT_FALSE(sizeSortKey(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(Sort, HeaderColumnsRunTheirCommands)
{
    const std::optional<SortCommand> expected[kColumnCount] = {
        std::nullopt,          SortCommand::Name,     SortCommand::Location, SortCommand::SongName,
        SortCommand::Singer,   SortCommand::MadeBy,   SortCommand::Comments, SortCommand::Size,
        SortCommand::DateTime, SortCommand::DateTime,
    };
    for (int column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(sortCommandForColumn(column), expected[column]) << column;
    EXPECT_FALSE(sortCommandForColumn(10).has_value());
    for (SortCommand command : kSortCommands)
        EXPECT_EQ(sortCommandFromName(sortCommandName(command)), command);
    EXPECT_FALSE(sortCommandFromName(u"N46").has_value());
}

// Random tables: duplicates, empty cells, Latin case, Cyrillic with Ё/ё, characters
// outside the code page, code 0, "я" runs at and around 45, sizes with blanks and at
// 99999999.
QString randomText(QRandomGenerator &rng, QStringList &pool)
{
    // Code 0 against the zero bytes that pad short keys in the comparison.
    // Beyond the code page: Latin letters with accents, the top of the basic plane against
    // a character above it, and a surrogate without its partner.
    static const QStringList pieces = {"a",          "A",
                                       "b",          "B",
                                       "z",          "я",
                                       "Я",          "ё",
                                       "Ё",          "а",
                                       "Б",          "1",
                                       "9",          " ",
                                       ".",          "€",
                                       "ü",          "Ä",
                                       "\U0001F3B5", "\uE000",
                                       "\uFFFD",     QString(QChar(0xD83C)),
                                       "\t",         QString(QChar(0))};
    const int roll = int(rng.bounded(20));
    if (roll < 5 && !pool.isEmpty())
        return pool[int(rng.bounded(pool.size()))];
    if (roll == 5)
        return QString();
    if (roll == 6)
        return QString(44 + int(rng.bounded(3)), QChar(u'я'))
            + (rng.bounded(3) ? pieces[int(rng.bounded(pieces.size()))] : QString());
    QString text;
    const int length = int(rng.bounded(5));
    for (int i = 0; i < length; ++i)
        text += pieces[int(rng.bounded(pieces.size()))];
    pool << text;
    return text;
}

QString randomSize(QRandomGenerator &rng, bool allowBad)
{
    static const QStringList special = {"99999999", "100000000", "99999998", " 12",        "12 ",
                                        "\t5",      "0",         "-1",       "2147483647", "007"};
    const int roll = int(rng.bounded(10));
    if (allowBad && roll == 0)
        return rng.bounded(2) ? QString() : QStringLiteral("12x");
    if (roll < 4)
        return special[int(rng.bounded(special.size()))];
    return QString::number(rng.bounded(50));
}

// editedAfterStore: some cells changed after the stores were made, so that the stores differ
// from the table and the sort must read the table; otherwise the stores hold its very texts.
Catalogue randomTable(QRandomGenerator &rng, int n, bool badSizes, bool editedAfterStore)
{
    Catalogue c;
    c.setRowCount(n);
    QStringList pool;
    for (int r = 1; r <= n; ++r) {
        for (int k = 1; k < kColumnCount; ++k)
            c.setCell(k, r,
                      k == col(Column::Size) ? randomSize(rng, badSizes) : randomText(rng, pool));
        if (rng.bounded(3) == 0)
            c.ToggleMark(r);
    }
    c.StoreTable();
    if (editedAfterStore) {
        for (int r = 1; r <= n; r += 3)
            c.setCell(Column::Name, r, randomText(rng, pool));
    }
    return c;
}

TEST(Sort, EqualsThePlacingLoopOnRandomTables)
{
    QRandomGenerator rng(20261231);
    // The first 300 rounds with stores that differ from the table, 300 more whose stores
    // hold the table's very texts.
    for (int round = 0; round < 600; ++round) {
        const int n = int(rng.bounded(60));
        const Catalogue table = randomTable(rng, n, round % 4 == 3, round < 300);
        for (SortCommand command : kSortCommands) {
            ASSERT_NO_FATAL_FAILURE(expectSortOfPlacingLoop(table, command, Outcome::EitherWay,
                                                            "round " + std::to_string(round)));
        }
    }
}

// One stored row that differs from its table row, at the top, in the middle or at the
// end: the sort must give what the placing loop gives from the table as it was. The
// edit writes a new text, or the text the cell already holds.
TEST(Sort, EqualsThePlacingLoopWithOneRowChangedAfterTheStore)
{
    QRandomGenerator rng(1231);
    for (const int n : {1, 2, 17, 300}) {
        for (const int changed : {1, (n + 1) / 2, n}) {
            for (const bool sameText : {false, true}) {
                Catalogue table = randomTable(rng, n, false, false);
                const QString text = table.cell(Column::Name, changed);
                table.setCell(Column::Name, changed,
                              sameText ? QString(text.constData(), text.size())
                                       : QStringLiteral("Zz changed"));
                for (SortCommand command : kSortCommands) {
                    ASSERT_NO_FATAL_FAILURE(expectSortOfPlacingLoop(
                        table, command, Outcome::MustSucceed,
                        "n " + std::to_string(n) + " changed " + std::to_string(changed)));
                }
            }
        }
    }
}

} // namespace

namespace {

// Texts of up to 30 characters that share long beginnings, so that keys are compared far
// into the text and both the one-byte blocks and the characters that break them (я, the
// ones beyond the code page) fall at every position.
QString longText(QRandomGenerator &rng, QStringList &beginnings)
{
    static const QStringList pieces = {"a", "Z", "0", " ", "ю", "Я",          "я",
                                       "ё", "Ё", "Б", "€", "ü", "\U0001F3B5", "-"};
    QString text = !beginnings.isEmpty() && rng.bounded(2)
        ? beginnings[int(rng.bounded(beginnings.size()))]
        : QString();
    const int length = int(rng.bounded(31));
    while (text.size() < length)
        text += pieces[int(rng.bounded(pieces.size()))];
    beginnings << text.left(int(rng.bounded(quint32(text.size()) + 1)));
    return text;
}

TEST(Sort, EqualsThePlacingLoopOnLongTexts)
{
    QRandomGenerator rng(31122026);
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + int(rng.bounded(60));
        Catalogue table;
        table.setRowCount(n);
        QStringList beginnings;
        for (int r = 1; r <= n; ++r) {
            for (int k = 1; k < kColumnCount; ++k) {
                table.setCell(k, r,
                              k == col(Column::Size) ? QString::number(rng.bounded(9))
                                                     : longText(rng, beginnings));
            }
        }
        table.StoreTable();
        for (SortCommand command : kSortCommands) {
            ASSERT_NO_FATAL_FAILURE(expectSortOfPlacingLoop(table, command, Outcome::MustSucceed,
                                                            "round " + std::to_string(round)));
        }
    }
}

} // namespace

namespace {

// The plain stable sort gives the placing loop's order, so that it can stand for the loop
// on tables too long for it.
TEST(Sort, ThePlainStableSortIsThePlacingLoop)
{
    QRandomGenerator rng(4096);
    for (int round = 0; round < 200; ++round) {
        const Catalogue table = randomTable(rng, int(rng.bounded(60)), round % 4 == 3, round < 100);
        for (SortCommand command : kSortCommands) {
            ASSERT_NO_FATAL_FAILURE(
                expectSameSort(table, command, Outcome::EitherWay, "round " + std::to_string(round),
                               reference::stableReferenceSort, reference::referenceSort));
        }
    }
}

struct LongTableCase {
    const char *what;
    int rows;
    // The key texts of a row (columns 1 to 6, 8 and 9) and its size cell.
    QString (*text)(QRandomGenerator &, int row);
    QString (*size)(QRandomGenerator &, int row);
};

void PrintTo(const LongTableCase &c, std::ostream *os)
{
    *os << c.what;
}

class LongTables : public ::testing::TestWithParam<LongTableCase>
{
};

QString shortText(QRandomGenerator &rng, int)
{
    static const QStringList pieces = {"a", "B", "я", "Ё", "ж", "1", " ", "ü", "\U0001F3B5"};
    QString text;
    for (int i = int(rng.bounded(4)); i > 0; --i)
        text += pieces[int(rng.bounded(pieces.size()))];
    return text;
}

// Keys that share a long beginning and tie for more than the first twenty-four bytes after
// it, in two groups whose next bytes differ.
QString sharedBeginning(QRandomGenerator &rng, int)
{
    QString text = QStringLiteral("Singer Name - The Song Title, Part ");
    text += rng.bounded(2) ? QStringLiteral("One ") : QStringLiteral("Two ");
    text += QString(int(rng.bounded(40)), QLatin1Char('x'));
    text += QString::number(rng.bounded(50));
    return text;
}

// Each row its own key, in few bins: the keys differ only far down.
QString distinct(QRandomGenerator &, int row)
{
    return QStringLiteral("z") + QString::number(row * 7919 % 6007);
}

// Keys whose first two characters are any of the code page's, so that the first bytes of
// the keys spread over many bins, of one row, of two, of a few.
QString spreadCodes(QRandomGenerator &rng, int)
{
    QString text;
    for (int i = 0; i < 2; ++i)
        text += cp1251::charOf(static_cast<unsigned char>(1 + rng.bounded(255)));
    return text + shortText(rng, 0);
}

QString narrowSize(QRandomGenerator &rng, int)
{
    return QString::number(rng.bounded(3000));
}

// Sizes over most of the 32-bit range below the start value, some at it.
QString wideSize(QRandomGenerator &rng, int)
{
    const qint64 value = qint64(rng.bounded(quint32(0x80000000u) + 99999999u)) - 0x80000000LL;
    return rng.bounded(20) ? QString::number(value) : QStringLiteral("99999999");
}

// Tables past the sort's thresholds: the binning of the keys from 4,096 rows on, bins that
// hold two rows or many, keys that tie beyond their first twenty-four bytes, size keys whose
// range takes more than sixteen bits; each against the plain stable sort.
TEST_P(LongTables, EqualThePlainStableSort)
{
    const LongTableCase &tc = GetParam();
    QRandomGenerator rng(quint32(tc.rows));
    Catalogue table;
    table.setRowCount(tc.rows);
    for (int r = 1; r <= tc.rows; ++r) {
        for (int k = 1; k < kColumnCount; ++k)
            table.setCell(k, r, k == col(Column::Size) ? tc.size(rng, r) : tc.text(rng, r));
        if (rng.bounded(5) == 0)
            table.ToggleMark(r);
    }
    table.StoreTable();
    for (SortCommand command : kSortCommands) {
        ASSERT_NO_FATAL_FAILURE(expectSameSort(table, command, Outcome::MustSucceed, tc.what,
                                               fastSort, reference::stableReferenceSort));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongTables,
    ::testing::Values(
        LongTableCase{"short texts, one row past 4095", 4096, shortText, narrowSize},
        LongTableCase{"spread first characters, wide sizes", 6000, spreadCodes, wideSize},
        LongTableCase{"spread first characters, 4097 rows", 4097, spreadCodes, wideSize},
        LongTableCase{"long shared beginnings", 5000, sharedBeginning, narrowSize},
        LongTableCase{"distinct keys far down", 6007, distinct, wideSize},
        LongTableCase{"below the binning", 4095, sharedBeginning, wideSize}),
    [](const ::testing::TestParamInfo<LongTableCase> &info) { return std::to_string(info.index); });

} // namespace
