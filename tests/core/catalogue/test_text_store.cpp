// The catalogue's store of texts against its plain form: the table, the row store and the
// mark store as arrays of texts, each operation done on them as the program describes it.
// Random operations on both, copies of a catalogue changed apart from their originals, and
// stores whose texts are mostly dropped and made again, must all leave the same cells.
#include "core/catalogue/catalogue.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace songrove;

namespace {

// The plain form of the catalogue.
struct Plain {
    std::vector<TableRow> table{standardHeaders()}; // row 0: the header
    std::vector<StoredRow> store;
    int m = 0;
    std::vector<QString> marks;
    bool checkAll = false;

    int n() const { return int(table.size()) - 1; }
    QString &number(int r) { return table[size_t(r)][0]; }

    void setRowCount(int rows, bool numbered)
    {
        const int old = n();
        table.resize(size_t(std::max(0, rows)) + 1);
        for (int r = old + 1; numbered && r <= n(); ++r)
            number(r) = QString::number(r);
    }
    void setCell(int c, int r, const QString &text)
    {
        if (c >= 0 && c < kColumnCount && r >= 0 && r <= n())
            table[size_t(r)][size_t(c)] = text;
    }
    static bool marked(const QString &text) { return text.contains(u'V'); }
    void toggle(int r)
    {
        if (r >= 1 && r <= n())
            number(r) = marked(number(r)) ? number(r).mid(2) : QStringLiteral("V ") + number(r);
    }
    void setCheckAll(bool on)
    {
        for (int r = 1; r <= n(); ++r) {
            if (marked(number(r)) != on)
                toggle(r);
        }
        checkAll = on;
    }
    void invert()
    {
        checkAll = false;
        for (int r = 1; r <= n(); ++r)
            toggle(r);
    }
    void insertRow(int c)
    {
        const int rows = n();
        if (c < 1 || c > rows)
            return;
        setRowCount(rows + 1, true);
        for (int k = rows; k >= c; --k) {
            for (int col = 1; col < kColumnCount; ++col)
                table[size_t(k + 1)][size_t(col)] = table[size_t(k)][size_t(col)];
        }
        for (int col = 1; col < kColumnCount; ++col)
            table[size_t(c)][size_t(col)].clear();
    }
    void storeTable()
    {
        store.assign(size_t(n()), {});
        marks.assign(size_t(n()), {});
        for (int r = 1; r <= n(); ++r) {
            for (int c = 1; c < kColumnCount; ++c)
                store[size_t(r - 1)][size_t(c - 1)] = table[size_t(r)][size_t(c)];
            marks[size_t(r - 1)] = number(r);
        }
        m = n();
    }
    void reloadTable()
    {
        const int rows = std::min(m, int(store.size()));
        setRowCount(rows, true);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c < kColumnCount; ++c)
                table[size_t(r)][size_t(c)] = store[size_t(r - 1)][size_t(c - 1)];
        }
    }
    void renumber()
    {
        for (int r = 1; r <= n(); ++r) {
            const bool fromMarks = r - 1 < int(marks.size()) && marked(marks[size_t(r - 1)]);
            number(r) = fromMarks ? marks[size_t(r - 1)] : QString::number(r);
        }
    }
    void resetHeaders()
    {
        table[0][0] = standardHeaders()[0];
        for (int c = 1; c < kColumnCount; ++c) {
            if (!table[0][size_t(c)].contains(u'*'))
                table[0][size_t(c)] = standardHeaders()[size_t(c)];
        }
    }
    void refresh()
    {
        if (m > 0)
            reloadTable();
        resetHeaders();
        renumber();
    }
    void setStoredCell(int c, int r, const QString &text)
    {
        if (c >= 1 && c < kColumnCount && r >= 1 && r <= std::min({n(), m, int(store.size())}))
            store[size_t(r - 1)][size_t(c - 1)] = text;
    }
    void setMarkEntry(int r, const QString &text)
    {
        if (r >= 1 && r <= int(marks.size()))
            marks[size_t(r - 1)] = text;
    }
    void resizeMarks(int size)
    {
        const int had = int(marks.size());
        marks.resize(size_t(std::max(0, size)));
        for (int i = had; i < std::min(size, n()); ++i)
            marks[size_t(i)] = number(i + 1);
    }
    void appendStored(const StoredRow &row)
    {
        if (int(store.size()) > m)
            store.resize(size_t(std::max(0, m)));
        store.push_back(row);
        m = int(store.size());
    }
    void clearForScan()
    {
        for (int r = 1; r <= n(); ++r)
            number(r).clear();
        marks.clear();
        store.clear();
        m = 0;
    }
};

void expectSame(const Catalogue &c, const Plain &p, const std::string &where)
{
    ASSERT_EQ(c.rowCount(), p.n()) << where;
    for (int r = 0; r <= p.n(); ++r)
        ASSERT_EQ(c.tableRow(r), p.table[size_t(r)]) << where << ", row " << r;
    ASSERT_EQ(c.storedRows(), p.store) << where;
    ASSERT_EQ(c.storedCount(), p.m) << where;
    ASSERT_EQ(c.markTexts(), p.marks) << where;
    ASSERT_EQ(c.checkAll(), p.checkAll) << where;
}

// Texts of every form the store holds: empty, one byte a character (Latin, Cyrillic, the
// mark letter), UTF-16 (a character Windows-1251 lacks), numbers, repeats.
QString randomText(QRandomGenerator &rng)
{
    static const QStringList pieces = {"a", "Ж", "V", " ", "1", "ё", "я", "€", "ü", "\U0001F3B5"};
    switch (rng.bounded(6)) {
    case 0:
        return QString();
    case 1:
        return QString::number(rng.bounded(40));
    case 2:
        return QStringLiteral("V ") + QString::number(rng.bounded(40));
    default: {
        QString text;
        for (int i = int(rng.bounded(6)); i > 0; --i)
            text += pieces[int(rng.bounded(pieces.size()))];
        return text;
    }
    }
}

StoredRow randomRow(QRandomGenerator &rng)
{
    StoredRow row;
    for (QString &cell : row)
        cell = randomText(rng);
    return row;
}

// One random operation on both, with its name.
std::string step(QRandomGenerator &rng, Catalogue &c, Plain &p)
{
    const int n = c.rowCount();
    const int r = int(rng.bounded(n + 3)) - 1; // sometimes outside the table
    const int column = int(rng.bounded(kColumnCount + 1)) - (rng.bounded(8) == 0 ? 1 : 0);
    switch (rng.bounded(17)) {
    case 0:
    case 1:
    case 2: {
        // Often the text of the cell above: a repeat the store shares.
        const QString text = rng.bounded(3) == 0 ? c.cell(column, r - 1) : randomText(rng);
        c.setCell(column, r, text);
        p.setCell(column, r, text);
        return "setCell";
    }
    case 3: {
        const int rows = int(rng.bounded(40));
        const bool numbered = rng.bounded(2);
        numbered ? c.setRowCount(rows) : c.setRowCountUnnumbered(rows);
        p.setRowCount(rows, numbered);
        return "setRowCount";
    }
    case 4:
        c.ToggleMark(r);
        p.toggle(r);
        return "ToggleMark";
    case 5: {
        const bool on = rng.bounded(2);
        c.SetCheckAll(on);
        p.setCheckAll(on);
        return "SetCheckAll";
    }
    case 6:
        c.InvertMarks();
        p.invert();
        return "InvertMarks";
    case 7:
        c.InsertRow(r);
        p.insertRow(r);
        return "InsertRow";
    case 8:
        c.StoreTable();
        p.storeTable();
        return "StoreTable";
    case 9:
        c.ReloadTable();
        p.reloadTable();
        return "ReloadTable";
    case 10:
        c.RefreshTable();
        p.refresh();
        return "RefreshTable";
    case 11:
        c.RenumberRows();
        p.renumber();
        return "RenumberRows";
    case 12: {
        const QString text = randomText(rng);
        c.setStoredCell(static_cast<Column>(std::clamp(column, 0, kColumnCount - 1)), r, text);
        p.setStoredCell(std::clamp(column, 0, kColumnCount - 1), r, text);
        return "setStoredCell";
    }
    case 13: {
        const QString text = randomText(rng);
        c.setMarkEntry(r, text);
        p.setMarkEntry(r, text);
        return "setMarkEntry";
    }
    case 14: {
        const int size = int(rng.bounded(n + 3));
        c.resizeMarkStore(size);
        p.resizeMarks(size);
        return "resizeMarkStore";
    }
    case 15: {
        const StoredRow row = randomRow(rng);
        c.appendStoredRow(row);
        p.appendStored(row);
        return "appendStoredRow";
    }
    default:
        if (rng.bounded(4) == 0) {
            c.clearForScan();
            p.clearForScan();
            return "clearForScan";
        }
        const int m = int(rng.bounded(n + 3)) - 1;
        c.setStoredCount(m);
        p.m = m;
        return "setStoredCount";
    }
}

TEST(TextStore, RandomOperationsLeaveThePlainFormsCells)
{
    QRandomGenerator rng(28);
    for (int round = 0; round < 300; ++round) {
        Catalogue c;
        Plain p;
        for (int i = 0; i < 60; ++i) {
            const std::string what = step(rng, c, p);
            ASSERT_NO_FATAL_FAILURE(
                expectSame(c, p, "round " + std::to_string(round) + ", step " + what));
            // A copy taken now and changed on its own leaves the original as it was, and
            // the original's changes leave the copy as it was.
            if (rng.bounded(10) == 0) {
                Catalogue copy = c;
                Plain plainCopy = p;
                for (int k = 0; k < 5; ++k) {
                    step(rng, copy, plainCopy);
                    step(rng, c, p);
                }
                ASSERT_NO_FATAL_FAILURE(expectSame(copy, plainCopy, "the copy"));
                ASSERT_NO_FATAL_FAILURE(expectSame(c, p, "after the copy"));
            }
        }
    }
}

// Marks set and cleared on every row again and again drop most of what the store wrote:
// it is made again without those texts, so that it stays small, and every cell of the
// table, the stores and a copy taken before stays as it was.
TEST(TextStore, DroppedTextsAreLetGo)
{
    constexpr int kRows = 20000;
    Catalogue c;
    Plain p;
    c.setRowCount(kRows);
    p.setRowCount(kRows, true);
    for (int r = 1; r <= kRows; ++r) {
        const QString name = QStringLiteral("song %1 ♫").arg(r % 300);
        c.setCell(Column::Name, r, name);
        p.setCell(col(Column::Name), r, name);
        c.setCell(Column::Location, r, QStringLiteral("/music/Ж/"));
        p.setCell(col(Column::Location), r, QStringLiteral("/music/Ж/"));
    }
    c.StoreTable();
    p.storeTable();
    const Catalogue before = c;
    const Plain plainBefore = p;
    const qint64 bytes = c.textBytes();
    for (int round = 0; round < 40; ++round) {
        c.SetCheckAll(round % 2 == 0);
        p.setCheckAll(round % 2 == 0);
        c.setCell(Column::Name, 1 + round, QStringLiteral("edited %1").arg(round));
        p.setCell(col(Column::Name), 1 + round, QStringLiteral("edited %1").arg(round));
        c.StoreTable();
        p.storeTable();
        c.RefreshTable();
        p.refresh();
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(c, p, "after the rounds"));
    ASSERT_NO_FATAL_FAILURE(expectSame(before, plainBefore, "the copy from before"));
    // Forty rounds of marks write some 3 MB of texts; the store keeps about what it holds.
    EXPECT_LT(c.textBytes(), 3 * bytes);
}

} // namespace
