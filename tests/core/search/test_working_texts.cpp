/*
 * Checks how makeWorkingTexts turns a catalogue into the rows of texts that get compared. Each
 * test fills a Catalogue, sets DifferentOptions and reads the resulting rows, directly or through
 * workingCell. Columns left out of the comparison get drawn numbers instead of their texts, so
 * each test passes in its own source of draws: a counter where exact values matter, a seeded
 * generator where repetition and range do.
 */
#include "core/search/working_texts.h"

#include <gtest/gtest.h>

using namespace songrove;

namespace {

// Catalogue rows and columns count from 1 while the arrays count from 0, so rows[0][6] lands in
// column 7 of row 1.
Catalogue tableOf(const std::vector<std::array<QString, 7>> &rows)
{
    Catalogue table;
    table.setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 1; c <= 7; ++c)
            table.setCell(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c - 1)]);
        table.setCell(Column::Date, static_cast<int>(r) + 1, QStringLiteral("01.01.2020"));
    }
    return table;
}

// The closure keeps its own counter, hence mutable. Each cell's number therefore tells which draw
// filled it.
RandomDraw counting(int start)
{
    return [next = start]() mutable { return next++; };
}

} // namespace

TEST(WorkingTexts, LeftOutColumnsTakeOneDrawPerCellColumnByColumn)
{
    const Catalogue table = tableOf({
        {"a.kar", "/m/", "song", "singer", "maker", "note", "100"},
        {"b.kar", "/m/", "song2", "singer2", "maker2", "note2", "200"},
    });
    DifferentOptions options;
    options.caseSensitive = true;
    options.setCompared(Column::Name, false);
    options.setCompared(Column::Comments, false); // also off by default
    options.setCompared(Column::Size, false);
    const auto rows = makeWorkingTexts(table, options, counting(99'997));
    ASSERT_EQ(rows.size(), 2u);
    // Two rows and three left-out columns show the order: Name takes draws 1 and 2, Comments 3 and
    // 4, and Size starts at the fifth, 99997 + 4 = 100001. Drawing row by row would put 99998 into
    // Comments of the first row.
    EXPECT_EQ(workingCell(rows[0], Column::Name), "99997");
    EXPECT_EQ(workingCell(rows[1], Column::Name), "99998");
    EXPECT_EQ(workingCell(rows[0], Column::Comments), "99999");
    EXPECT_EQ(workingCell(rows[1], Column::Comments), "100000");
    EXPECT_EQ(workingCell(rows[0], Column::Size), "100001");
    EXPECT_EQ(workingCell(rows[1], Column::SongName), "song2");
    EXPECT_EQ(workingCell(rows[1], Column::Location), "/m/");
    // The table itself keeps its texts.
    EXPECT_EQ(table.cell(Column::Name, 1), "a.kar");
    EXPECT_EQ(table.cell(Column::Comments, 2), "note2");
}

TEST(WorkingTexts, FoldingAndQuotesByTheOptions)
{
    const Catalogue table = tableOf({
        {"\"Love\".kar", "/\"Музыка\"/", "\"Love\" me", "ёлка", "Привет, World 2", "it's \"ok\"",
         "12"},
    });
    struct Case {
        bool caseSensitive, ignoreQuotes;
        WorkingRow expected;
    };
    // Without case sensitivity the texts become upper case and "ёлка" loses its first letter,
    // giving "ЛКА", while the second column keeps its case. Ignoring quotes removes double quotes
    // from every column, but the apostrophe in "it's" stays.
    const Case cases[] = {
        {false,
         true,
         {"LOVE.KAR", "/Музыка/", "LOVE ME", "ЛКА", "ПРИВЕТ, WORLD 2", "IT'S OK", "12"}},
        {false,
         false,
         {"\"LOVE\".KAR", "/\"Музыка\"/", "\"LOVE\" ME", "ЛКА", "ПРИВЕТ, WORLD 2", "IT'S \"OK\"",
          "12"}},
        {true,
         true,
         {"Love.kar", "/Музыка/", "Love me", "ёлка", "Привет, World 2", "it's ok", "12"}},
        {true,
         false,
         {"\"Love\".kar", "/\"Музыка\"/", "\"Love\" me", "ёлка", "Привет, World 2", "it's \"ok\"",
          "12"}},
    };
    for (const Case &c : cases) {
        DifferentOptions options;
        options.compared.fill(true);
        options.caseSensitive = c.caseSensitive;
        options.ignoreQuotes = c.ignoreQuotes;
        const auto rows = makeWorkingTexts(table, options, counting(0));
        ASSERT_EQ(rows.size(), 1u);
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(rows[0][k], c.expected[k])
                << "column " << k + 1 << ", case sensitive " << c.caseSensitive
                << ", ignore quotes " << c.ignoreQuotes;
    }
}

TEST(WorkingTexts, DrawsFromASeededGeneratorRepeatAndStayInRange)
{
    Catalogue table;
    table.setRowCount(200);
    DifferentOptions options;
    options.compared.fill(false);
    // Two generators with equal seeds are needed, because drawing advances a generator's state and
    // a second run on the same one would continue the sequence.
    QRandomGenerator first(5), second(5);
    const auto a = makeWorkingTexts(table, options, drawFrom(first));
    const auto b = makeWorkingTexts(table, options, drawFrom(second));
    EXPECT_EQ(a, b);
    for (const WorkingRow &row : a)
        for (const Column column : kComparedColumns) {
            // toInt returns 0 for text that is no number, and 0 is within the range, so the flag
            // has to be checked too.
            bool ok = false;
            const int value = workingCell(row, column).toInt(&ok);
            EXPECT_TRUE(ok && value >= 0 && value <= kLargestRandomCell)
                << workingCell(row, column).toStdString();
        }
}
