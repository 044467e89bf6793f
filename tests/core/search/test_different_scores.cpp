#include "core/search/different_scores.h"
#include "fixtures/collection.h"
#include "reference_scores.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include <unordered_map>

using namespace songrove;

namespace {

// A working row from its columns 1 to 7.
WorkingRow rowOf(const QString &name, const QString &song = {}, const QString &singer = {},
                 const QString &madeBy = {}, const QString &comments = {}, const QString &size = {})
{
    return {name, QStringLiteral("/music/"), song, singer, madeBy, comments, size};
}

// Rows whose cells match nothing: every cell is a text no other cell shares or contains.
std::vector<WorkingRow> unrelatedRows(int count)
{
    std::vector<WorkingRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString tag = QStringLiteral("%1").arg(QChar(u'a' + i));
        rows.push_back(rowOf(tag + QStringLiteral("name.kar"), tag + QStringLiteral("song"),
                             tag + QStringLiteral("singer"), tag + QStringLiteral("maker"),
                             tag + QStringLiteral("note"), tag + QStringLiteral("size")));
    }
    return rows;
}

} // namespace

TEST(DifferentScores, ContainedSongNameCountsTwiceForBothRows)
{
    std::vector<WorkingRow> rows = unrelatedRows(4);
    workingCell(rows[1], Column::SongName) = QStringLiteral("LOVE");
    workingCell(rows[2], Column::SongName) = QStringLiteral("LOVE FOREVER");
    const Scores scores = differentScores(rows);
    EXPECT_EQ(scores, Scores({0, 2, 2, 0}));
    EXPECT_EQ(scores, reference::directScores(rows));

    const DifferentResult result = decideCopies(scores, 50);
    EXPECT_EQ(result.largest, 2);
    EXPECT_EQ(result.copied, std::vector<bool>({true, false, false, true}));
}

TEST(DifferentScores, ShortAndEmptyTextsArePaddedBeforeComparing)
{
    struct Case {
        const char *what;
        QString first;   // song name of row 1
        QString second;  // song name of row 2
        qint64 expected; // score of each of the two rows (a match counts once from each side)
    };
    const Case cases[] = {
        {"empty never matches empty", {}, {}, 0},
        {"a short text does not occur in a longer one", QStringLiteral("AB"),
         QStringLiteral("XABY"), 0},
        {"two equal short texts match as searched and searched-in forms", QStringLiteral("AB"),
         QStringLiteral("AB"), 0},
        {"a short text matches its searched form written out", QStringLiteral("AB"),
         QStringLiteral("AB**"), 1},
        {"a short searched-in text matches its padding written out", QStringLiteral("AB"),
         QStringLiteral("ZAByfZ"), 1},
        {"an empty searched-in text occurs in a text containing yf", {}, QStringLiteral("byfb"), 1},
        {"equal texts of three characters match", QStringLiteral("ABC"), QStringLiteral("ABC"), 2},
    };
    for (const Case &c : cases) {
        std::vector<WorkingRow> rows = unrelatedRows(2);
        workingCell(rows[0], Column::SongName) = c.first;
        workingCell(rows[1], Column::SongName) = c.second;
        const Scores scores = differentScores(rows);
        EXPECT_EQ(scores, Scores({c.expected, c.expected})) << c.what;
        EXPECT_EQ(scores, reference::directScores(rows)) << c.what;
    }
}

TEST(DifferentScores, EmptySearchedTextIsTwoStarsOnlyAtItsFirstComparison)
{
    // Row 1's empty song name is "**" against the name of row 2, "****" afterwards, so it
    // matches row 2's name "**z" but not row 3's.
    std::vector<WorkingRow> rows = unrelatedRows(3);
    workingCell(rows[0], Column::SongName) = QString();
    workingCell(rows[1], Column::Name) = QStringLiteral("**z.kar");
    workingCell(rows[2], Column::Name) = QStringLiteral("**z.kar");
    const Scores scores = differentScores(rows);
    EXPECT_EQ(scores, reference::directScores(rows));
    // Rows 2 and 3 match each other (2 each); row 1's empty text adds one to rows 1 and 2.
    EXPECT_EQ(scores, Scores({1, 3, 2}));
}

TEST(DifferentScores, FileNameLosesItsLastFourCharacters)
{
    std::vector<WorkingRow> rows = unrelatedRows(3);
    workingCell(rows[0], Column::Name) = QStringLiteral("LOVE.kar");
    workingCell(rows[1], Column::SongName) = QStringLiteral("LOVE");
    workingCell(rows[2], Column::Name) = QStringLiteral("LOVE");      // four or fewer: empty
    workingCell(rows[2], Column::SongName) = QStringLiteral("E.kar"); // the extension is gone
    const Scores scores = differentScores(rows);
    EXPECT_EQ(scores, Scores({2, 2, 0}));
    EXPECT_EQ(scores, reference::directScores(rows));
}

TEST(DifferentScores, OneRowOrNoneScoresNothing)
{
    EXPECT_TRUE(differentScores({}).empty());
    EXPECT_EQ(differentScores({rowOf(QStringLiteral("same.kar"), QStringLiteral("same"))}),
              Scores({0}));
}

TEST(DifferentScores, EqualRowsCountEveryPairOfCells)
{
    const int n = 300;
    const WorkingRow same = rowOf(QStringLiteral("SAME.kar"), QStringLiteral("SAME"),
                                  QStringLiteral("SAME"), QStringLiteral("SAME"),
                                  QStringLiteral("SAME"), QStringLiteral("SAME"));
    const Scores scores = differentScores(std::vector<WorkingRow>(n, same));
    // 36 cell pairs for each other row, counted once from each side.
    EXPECT_EQ(scores, Scores(n, qint64(72) * (n - 1)));
}

TEST(DifferentScores, EqualReferenceOnRandomTables)
{
    // Small alphabets make short cells, equal cells, padding look-alikes ("*", "yf"),
    // quotes, both cases in both scripts, and names of four characters or fewer frequent;
    // the code 0 that the folding leaves for a character it lacks, and the largest code
    // unit, take part too.
    const QString alphabet = QStringLiteral("aAyf*\"Бб. ") + QChar(0) + QChar(0xFFFF);
    QRandomGenerator random(20261231);
    auto randomText = [&](int longest) {
        QString text;
        const int length = static_cast<int>(random.bounded(longest + 1));
        for (int i = 0; i < length; ++i)
            text +=
                alphabet[static_cast<qsizetype>(random.bounded(static_cast<int>(alphabet.size())))];
        return text;
    };
    for (int table = 0; table < 600; ++table) {
        const int n = 1 + static_cast<int>(random.bounded(table < 200 ? 3 : 24));
        const int longest = 1 + static_cast<int>(random.bounded(7));
        std::vector<WorkingRow> rows(static_cast<size_t>(n));
        for (WorkingRow &row : rows) {
            for (QString &cell : row)
                cell = randomText(longest);
            if (random.bounded(3) == 0)
                workingCell(row, Column::Name) += QStringLiteral(".kar");
        }
        // Repeat whole cells from other rows.
        for (int k = 0; k < n; ++k) {
            const auto from = random.bounded(n), to = random.bounded(n);
            const auto c = random.bounded(7);
            rows[to][c] = rows[from][c];
        }
        ASSERT_EQ(differentScores(rows), reference::directScores(rows))
            << "table " << table << ", " << n << " rows";
    }
}

TEST(DifferentScores, EqualReferenceThroughTheWholeRun)
{
    // Left-out columns, folding and quotes on the way from the table to the scores.
    QRandomGenerator random(7);
    const QStringList words = {QStringLiteral("Love"),        QStringLiteral("LOVE"),
                               QStringLiteral("\"Love\" me"), QStringLiteral("Love me"),
                               QStringLiteral("Любовь"),      QStringLiteral("ЛЮБОВЬ"),
                               QStringLiteral("a"),           QString(),
                               QStringLiteral("12"),          QStringLiteral("ёлка")};
    for (int table = 0; table < 60; ++table) {
        const int n = 2 + static_cast<int>(random.bounded(30));
        Catalogue catalogue;
        catalogue.setRowCount(n);
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= 9; ++c)
                catalogue.setCell(c, r,
                                  words[random.bounded(static_cast<int>(words.size()))]
                                      + (c == 1 ? QStringLiteral(".kar") : QString()));
        DifferentOptions options;
        for (bool &on : options.compared)
            on = random.bounded(4) != 0;
        options.caseSensitive = random.bounded(2) == 0;
        options.ignoreQuotes = random.bounded(2) == 0;
        options.significance = static_cast<int>(random.bounded(101));

        QRandomGenerator draws(static_cast<quint32>(table));
        QRandomGenerator sameDraws(static_cast<quint32>(table));
        const DifferentResult result = runDifferent(catalogue, options, drawFrom(draws));
        const Scores expected = reference::directScores(
            makeWorkingTexts(catalogue, options, drawFrom(sameDraws)));
        ASSERT_EQ(result.scores, expected) << "table " << table;
    }
}

TEST(DifferentScores, EqualReferenceOnACollectionOfSongs)
{
    // Thousands of distinct texts (the table of texts grows several times on the way),
    // frequent short words, singers shared by many rows, empty cells, Cyrillic in both
    // cases; with every column compared and with the defaults.
    const Catalogue table = fixtures::randomCollection(500);
    DifferentOptions all;
    all.compared.fill(true);
    for (const DifferentOptions &options : {all, DifferentOptions()}) {
        QRandomGenerator draws(3), sameDraws(3);
        const DifferentResult result = runDifferent(table, options, drawFrom(draws));
        ASSERT_EQ(result.scores,
                  reference::directScores(makeWorkingTexts(table, options, drawFrom(sameDraws))));
        EXPECT_GT(result.largest, 0);
    }
}

TEST(DifferentScores, TextsWithTheSameHashStayApart)
{
    // Among a few hundred thousand texts two agree in the low 32 bits of their hash, as
    // thousands do at a million rows; equal length, so neither contains the other.
    std::unordered_map<quint32, QString> seen;
    QString first, second;
    for (int i = 0; i < 2'000'000 && first.isEmpty(); ++i) {
        const QString text = QStringLiteral("text%1").arg(i, 7, 10, QLatin1Char('0'));
        const auto [it, added] = seen.emplace(static_cast<quint32>(qHash(text)), text);
        if (!added) {
            first = it->second;
            second = text;
        }
    }
    ASSERT_FALSE(first.isEmpty());
    std::vector<WorkingRow> rows = unrelatedRows(3);
    workingCell(rows[0], Column::SongName) = first;
    workingCell(rows[1], Column::SongName) = second;
    workingCell(rows[2], Column::Singer) = first;
    EXPECT_EQ(differentScores(rows), Scores({2, 0, 2}));
}

TEST(DifferentScores, ProgressRisesFromZeroToOne)
{
    std::vector<double> seen;
    std::vector<WorkingRow> rows = unrelatedRows(20);
    differentScores(rows, [&](double fraction) { seen.push_back(fraction); });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0.0);
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(CopyBound, ScoreAgainstLargestAndSignificance)
{
    struct Case {
        qint64 score, largest;
        int significance;
        bool copied;
    };
    const Case cases[] = {
        {7, 7, 0, true},    // 0 %: every row
        {0, 0, 100, true},  // nothing matched: every row
        {3, 0, 100, false}, // cannot happen, but the bound is still the formula
        {0, 9, 100, true},  // 100 %: only score 0
        {1, 9, 100, false},
        {1, 2, 50, true}, // bound 1
        {2, 2, 50, false},
        {1, 3, 50, true}, // bound 1.5
        {2, 3, 50, false},
        {95, 100, 5, true},
        {96, 100, 5, false},
        {qint64(1) << 40, qint64(1) << 41, 50, true}, // large scores do not overflow
    };
    for (const Case &c : cases)
        EXPECT_EQ(passesCopyBound(c.score, c.largest, c.significance), c.copied)
            << c.score << " of " << c.largest << " at " << c.significance << " %";
}

TEST(CopyBound, DecidesEveryRowFromTheLargestScore)
{
    const Scores scores = {0, 4, 2, 4, 1};
    EXPECT_EQ(decideCopies(scores, 0).copied, std::vector<bool>(5, true));
    EXPECT_EQ(decideCopies(scores, 100).copied,
              std::vector<bool>({true, false, false, false, false}));
    EXPECT_EQ(decideCopies(scores, 50).copied, std::vector<bool>({true, false, true, false, true}));
    EXPECT_EQ(decideCopies(Scores(3, 0), 100).copied, std::vector<bool>(3, true));
    EXPECT_EQ(decideCopies(scores, 50).largest, 4);
}
