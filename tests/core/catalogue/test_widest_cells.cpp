// The widest cells found through bounds give what measuring every cell gives: the widths of
// mode 2 and the widest-cell lengths, ties going to the topmost cell.
#include "core/catalogue/catalogue.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

using namespace songrove;

namespace {

// Widths by character ('W' 9, 'i' 2, a zero-width space 0, anything else 5); the bound adds
// a looseness of its own to some texts, so that the largest bound is not always the widest
// text. Texts with "?" get no bound at all.
class WeightedMeasure final : public TextMeasure
{
public:
    static int weigh(const QString &text)
    {
        int sum = 0;
        for (const QChar ch : text)
            sum += ch == u'W' ? 9 : ch == u'i' ? 2 : ch == u'\u200b' ? 0 : 5;
        return sum;
    }
    int width(const QString &text) override
    {
        ++measured;
        return weigh(text);
    }
    int upperBound(CellText text) override
    {
        if (text.contains(u'?'))
            return std::numeric_limits<int>::max();
        return weigh(text.toString()) + int(text.size() % 3) * looseness;
    }
    quint64 answersKey() const override { return key; }
    int looseness = 2;
    int measured = 0;
    quint64 key = 0;
};

// Column 3 holds the texts (rows 1 to n), the header row included as given.
Catalogue columnOf(const QString &header, const QStringList &texts)
{
    Catalogue c;
    c.setRowCount(int(texts.size()));
    c.setCell(Column::SongName, 0, header);
    for (int r = 1; r <= int(texts.size()); ++r)
        c.setCell(Column::SongName, r, texts[r - 1]);
    return c;
}

// Widths and lengths by measuring every cell, and through the bounds.
struct Both {
    ColumnWidths fullWidths, fastWidths;
    std::array<int, kStoredColumns> fullLengths, fastLengths;
};

Both measureBoth(Catalogue c, int looseness = 2)
{
    c.widthMode = WidthMode::Widest;
    Both out;
    c.applyWidthsAndRecordWidest(MeasureText(&WeightedMeasure::weigh));
    out.fullWidths = c.widths;
    out.fullLengths = c.widestLengths;
    c.widths = kFixedWidths;
    c.widestLengths = {};
    WeightedMeasure measure;
    measure.looseness = looseness;
    c.applyWidthsAndRecordWidest(measure);
    out.fastWidths = c.widths;
    out.fastLengths = c.widestLengths;
    return out;
}

struct Case {
    const char *what;
    QString header;
    QStringList texts;
    int width;  // of column 3, without the 4 added pixels
    int length; // of its widest cell
};

void PrintTo(const Case &k, std::ostream *out)
{
    *out << k.what;
}

class WidestCells : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(WidestCells, SameAsMeasuringEveryCell)
{
    const Case &k = GetParam();
    const Both both = measureBoth(columnOf(k.header, k.texts));
    EXPECT_EQ(both.fastWidths, both.fullWidths) << k.what;
    EXPECT_EQ(both.fastLengths, both.fullLengths) << k.what;
    EXPECT_EQ(both.fastWidths[col(Column::SongName)], k.width + 4) << k.what;
    EXPECT_EQ(both.fastLengths[col(Column::SongName) - 1], k.length) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, WidestCells,
    ::testing::Values(
        Case{"the longest text is not the widest", "h", {"iiiiiiiiii", "WWW", "ab"}, 27, 3},
        Case{"equally wide cells: the topmost counts",
             "h",
             {"iiiiiiiiiiiiiiiiiii", "WWWW",
              "W"
              "WWW",
              "aaaaaaa"},
             38,
             19},
        Case{"equally wide, the lower one with the larger bound",
             "h",
             {"aaaaaa", "WWiiii", "iiiiiiiiiiiiiii"},
             30,
             6},
        Case{"a text repeated below a wider one", "h", {"ab", "WWW", "ab", "WWW", "WWi"}, 27, 3},
        Case{"the header is the widest", "Group or singer", {"", "ab", ""}, 72, 15},
        Case{"a text without a bound", "h", {"W?", "WWW", "a?aaaa"}, 30, 6},
        Case{"a text without a bound ties lower down", "h", {"WWWW", "aaaaa?a"}, 36, 4},
        Case{"every cell measures 0: the topmost text",
             "\u200b",
             {"", "\u200b\u200b", "\u200b"},
             0,
             1},
        Case{"a text wider than every bound before it at the bottom",
             "h",
             {"aa", "aaa", "aaaa", "WWWWWWWWWWWW"},
             108,
             12}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

TEST(WidestCells, SharedTextsAndRandomTablesAgree)
{
    QRandomGenerator random(17);
    const QString letters = QStringLiteral("Wiab ?");
    for (int table = 0; table < 300; ++table) {
        const int rows = 1 + int(random.bounded(40));
        Catalogue c;
        c.setRowCount(rows);
        QStringList pool;
        for (int i = 0; i < 6; ++i) {
            QString t;
            const int length = int(random.bounded(8));
            for (int k = 0; k < length; ++k)
                t += letters[int(random.bounded(int(letters.size()) - (table % 2)))];
            pool << t;
        }
        for (int r = 1; r <= rows; ++r) {
            for (int col = 1; col < kColumnCount; ++col) {
                // Texts that repeat, often in the cell above, where they are shared.
                c.setCell(col, r, pool[int(random.bounded(int(pool.size())))]);
            }
        }
        const Both both = measureBoth(c, int(random.bounded(4)));
        ASSERT_EQ(both.fastWidths, both.fullWidths) << "table " << table;
        ASSERT_EQ(both.fastLengths, both.fullLengths) << "table " << table;
    }
}

TEST(WidestCells, TextsStartingAtTheSameDataAreToldApartBySize)
{
    // One buffer seen through two cells: a short text above, and below it a long one that
    // starts at the same place and is longer by 2^16 units.
    const std::vector<char16_t> units(70000, u'W');
    const QString longer = QString::fromRawData(reinterpret_cast<const QChar *>(units.data()),
                                                qsizetype(units.size()));
    const QString shorter = QString::fromRawData(longer.constData(), longer.size() - 65536);
    const Catalogue c = columnOf(QStringLiteral("h"), {shorter, longer});
    const Both both = measureBoth(c);
    EXPECT_EQ(both.fastLengths, both.fullLengths);
    EXPECT_EQ(both.fastLengths[col(Column::SongName) - 1], 70000);
}

TEST(WidestCells, MeasuresFewOfManyCells)
{
    QStringList texts;
    for (int r = 1; r <= 10000; ++r)
        texts << QStringLiteral("a").repeated(1 + r % 50);
    Catalogue c = columnOf(QStringLiteral("h"), texts);
    WeightedMeasure measure;
    measure.looseness = 0;
    c.applyWidthsAndRecordWidest(measure);
    EXPECT_EQ(c.widestLengths[col(Column::SongName) - 1], 50);
    EXPECT_LT(measure.measured, 100);
}

TEST(WidestCells, MeasuredAgainWhenTextsHeaderOrMeasureChange)
{
    // Each step changes the table or the measure (or nothing), then runs the activation
    // step's measuring: reused only where nothing it was measured from changed. The
    // header "Name of song" is the widest cell of its column until a longer text comes.
    struct Step {
        const char *what;
        void (*change)(Catalogue &, WeightedMeasure &);
        bool measuresAgain;
        int widest; // length of the widest cell of column 3 afterwards
    };
    const auto nothing = [](Catalogue &, WeightedMeasure &) {};
    const Step steps[] = {
        {"first", nothing, true, 12},
        {"nothing changed", nothing, false, 12},
        {"stored and reloaded",
         [](Catalogue &c, WeightedMeasure &) {
             c.StoreTable();
             c.RefreshTable();
         },
         false, 12},
        {"a cell edited",
         [](Catalogue &c, WeightedMeasure &) {
             c.setCell(Column::SongName, 2, QStringLiteral("WWWWWWWWWW"));
         },
         true, 10},
        {"the header",
         [](Catalogue &c, WeightedMeasure &) {
             c.setCell(Column::SongName, 0, QStringLiteral("WWWWWWWWWWWWW"));
         },
         true, 13},
        {"a new font", [](Catalogue &, WeightedMeasure &m) { m.key = 8; }, true, 13},
        {"a row more", [](Catalogue &c, WeightedMeasure &) { c.setRowCount(4); }, true, 13},
        {"no key", [](Catalogue &, WeightedMeasure &m) { m.key = 0; }, true, 13},
        {"no key again", nothing, true, 13},
    };
    Catalogue c = columnOf(QString(), {QStringLiteral("aaa"), QStringLiteral("bb")});
    c.StoreTable();
    c.RefreshTable();
    c.widthMode = WidthMode::Widest;
    WeightedMeasure measure;
    measure.key = 7;
    for (const Step &step : steps) {
        step.change(c, measure);
        measure.measured = 0;
        c.widths = kFixedWidths;
        c.applyWidthsAndRecordWidest(measure);
        EXPECT_EQ(measure.measured > 0, step.measuresAgain) << step.what;
        EXPECT_EQ(c.widestLengths[col(Column::SongName) - 1], step.widest) << step.what;
        EXPECT_EQ(c.widths, measureBoth(c).fullWidths) << step.what;
    }
}
