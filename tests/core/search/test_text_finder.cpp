// Find and find-and-check: where a step begins, the walk in each direction, the wrap and the
// return to the start cell, marking, "Check all", and the search copy against the table.
#include "core/search/text_finder.h"

#include <gtest/gtest.h>

#include <map>

using namespace songrove;

namespace {

// A table of `rows` rows whose cells are empty except those given, by (row, column).
Catalogue tableWith(int rows, const std::map<std::pair<int, int>, QString> &cells)
{
    Catalogue table;
    table.setRowCount(rows);
    for (const auto &[at, text] : cells)
        table.setCell(at.second, at.first, text);
    table.StoreTable();
    return table;
}

TextFinder finderFor(const QString &text, FindDirection direction = FindDirection::Forward,
                     FindMode mode = FindMode::Find)
{
    TextFinder finder;
    finder.setMode(mode);
    finder.setDirection(direction);
    finder.setText(text);
    return finder;
}

// Runs "Again" steps from a cell, each from where the last one left the cursor; the cells
// found, with a marker cell {0, outcome} for every step that found nothing.
std::vector<TableCell> walk(TextFinder &finder, Catalogue &table, TableCell from, int steps)
{
    std::vector<TableCell> seen;
    TableCell current = from;
    for (int i = 0; i < steps; ++i) {
        const FindStep step = finder.search(table, current, FindButton::Again);
        current = step.current;
        seen.push_back(step.outcome == FindOutcome::Found ? step.current
                                                          : TableCell{0, int(step.outcome)});
    }
    return seen;
}

TableCell ended(FindOutcome outcome)
{
    return {0, int(outcome)};
}

} // namespace

TEST(TextFinder, FirstStepExaminesTheCurrentCellThenTheNextOnes)
{
    Catalogue table = tableWith(3, {{{2, 3}, "love"}, {{2, 5}, "love"}, {{3, 1}, "glove"}});
    TextFinder finder = finderFor("love");
    EXPECT_EQ(walk(finder, table, {2, 3}, 3), (std::vector<TableCell>{{2, 3}, {2, 5}, {3, 1}}));
}

TEST(TextFinder, FoldsBothSidesUnlessCaseSensitive)
{
    Catalogue table = tableWith(2, {{{1, 4}, "I LOVE you"}, {{2, 6}, "Привет, мир"}});
    struct Case {
        QString text;
        bool caseSensitive;
        bool found;
    } cases[] = {
        {"love", false, true},   {"love", true, false},   {"LOVE", true, true},
        {"ПРИВЕТ", false, true}, {"привет", false, true}, {"привет", true, false},
        {"Привет", true, true},
    };
    for (const Case &c : cases) {
        TextFinder finder = finderFor(c.text);
        finder.setCaseSensitive(c.caseSensitive);
        const FindStep step = finder.search(table, {1, 1}, FindButton::Again);
        EXPECT_EQ(step.outcome == FindOutcome::Found, c.found)
            << c.text.toStdString() << c.caseSensitive;
    }
}

TEST(TextFinder, BackwardWalksLeftThenUpThroughEveryColumn)
{
    Catalogue table = tableWith(5, {{{5, 1}, "x"}, {{4, 9}, "x"}, {{4, 1}, "x"}, {{5, 4}, "x"}});
    TextFinder finder = finderFor("x", FindDirection::Backward);
    // The first step examines (5, 3) itself, then columns 2 and 1 of row 5, then row 4 from
    // column 9 down.
    EXPECT_EQ(walk(finder, table, {5, 3}, 4),
              (std::vector<TableCell>{{5, 1}, {4, 9}, {4, 1}, ended(FindOutcome::AskFromEnd)}));
}

TEST(TextFinder, WrapsOnYesAndStopsWhereItStarted)
{
    Catalogue table = tableWith(3, {{{1, 2}, "word"}, {{3, 8}, "word"}});
    TextFinder finder = finderFor("word");
    EXPECT_EQ(walk(finder, table, {2, 1}, 2),
              (std::vector<TableCell>{{3, 8}, ended(FindOutcome::AskFromBeginning)}));
    // "Yes": the search goes on from (1, 1) itself, finds (1, 2), and the next step comes back
    // to the start cell (2, 1), which is current again.
    const TableCell resumed = finder.resumeFromBeginning();
    EXPECT_EQ(resumed, (TableCell{1, 1}));
    FindStep step = finder.search(table, resumed, FindButton::Again);
    EXPECT_EQ(step.current, (TableCell{1, 2}));
    step = finder.search(table, step.current, FindButton::Again);
    EXPECT_EQ(step.outcome, FindOutcome::NotFoundAtStart);
    EXPECT_EQ(step.current, (TableCell{2, 1}));
}

TEST(TextFinder, TextNowhereEndsInTheQuestionsAndBackAtTheStart)
{
    Catalogue table = tableWith(2, {{{1, 1}, "alpha"}, {{2, 9}, "omega"}});
    {
        TextFinder finder = finderFor("zzz");
        EXPECT_EQ(walk(finder, table, {1, 1}, 1),
                  (std::vector<TableCell>{ended(FindOutcome::AskFromBeginning)}));
        const FindStep step = finder.search(table, finder.resumeFromBeginning(), FindButton::Again);
        EXPECT_EQ(step.outcome, FindOutcome::NotFoundAtStart);
        EXPECT_EQ(step.current, (TableCell{1, 1}));
    }
    {
        TextFinder finder = finderFor("zzz", FindDirection::Backward);
        const TableCell start{1, 5};
        EXPECT_EQ(walk(finder, table, start, 2),
                  (std::vector<TableCell>{ended(FindOutcome::AskFromEnd),
                                          ended(FindOutcome::AskFromEnd)}));
        const TableCell resumed = finder.resumeFromEnd(table);
        EXPECT_EQ(resumed, (TableCell{2, 9}));
        const FindStep step = finder.search(table, resumed, FindButton::Again);
        EXPECT_EQ(step.outcome, FindOutcome::NotFoundAtStart);
        EXPECT_EQ(step.current, start);
    }
}

TEST(TextFinder, FromTheBeginningStartsAtTheTopAndDoesNotWrap)
{
    Catalogue table = tableWith(3, {{{1, 1}, "hit"}, {{2, 2}, "hit"}});
    TextFinder finder = finderFor("hit", FindDirection::FromBeginning);
    EXPECT_EQ(walk(finder, table, {3, 5}, 3),
              (std::vector<TableCell>{{1, 1}, {2, 2}, ended(FindOutcome::NotFoundAtEnd)}));
    EXPECT_EQ(finder.startCell(), (TableCell{1, 1}));
    // Begun on the last cell, there is nothing left to walk.
    EXPECT_EQ(finder.search(table, {3, 9}, FindButton::Again).outcome,
              FindOutcome::NotFoundRussian);
}

TEST(TextFinder, ChangesOfTextAndDirectionStartAfresh)
{
    Catalogue table = tableWith(2, {{{1, 3}, "ab"}, {{2, 3}, "ab"}});
    TextFinder finder = finderFor("ab");
    EXPECT_EQ(finder.search(table, {1, 3}, FindButton::Again).current, (TableCell{1, 3}));
    EXPECT_EQ(finder.search(table, {1, 3}, FindButton::Again).current, (TableCell{2, 3}));
    // The same text again changes nothing; a new text examines the current cell itself.
    finder.setText("ab");
    EXPECT_EQ(finder.search(table, {1, 3}, FindButton::Again).current, (TableCell{2, 3}));
    finder.setText("a");
    EXPECT_EQ(finder.search(table, {1, 3}, FindButton::Again).current, (TableCell{1, 3}));
    EXPECT_EQ(finder.startCell(), (TableCell{1, 3}));
    finder.setDirection(FindDirection::Backward);
    EXPECT_FALSE(finder.startCellSet());
    EXPECT_EQ(finder.search(table, {2, 3}, FindButton::Again).current, (TableCell{1, 3}));
    EXPECT_EQ(finder.startCell(), (TableCell{2, 3}));
    finder.setMode(FindMode::FindAndCheck);
    EXPECT_FALSE(finder.startCellSet());
}

TEST(TextFinder, TextSpanningTwoCellsIsNoMatch)
{
    Catalogue table = tableWith(2,
                                {{{1, 8}, "xab"}, {{1, 9}, "cdx"}, {{2, 1}, "ab"}, {{2, 2}, "cd"}});
    for (FindDirection direction : {FindDirection::Forward, FindDirection::Backward}) {
        TextFinder finder = finderFor("bc", direction);
        EXPECT_NE(
            finder
                .search(table,
                        direction == FindDirection::Forward ? TableCell{1, 1} : TableCell{2, 9},
                        FindButton::Again)
                .outcome,
            FindOutcome::Found);
    }
    TextFinder finder = finderFor("bc", FindDirection::Forward, FindMode::FindAndCheck);
    EXPECT_EQ(finder.checkAll(table).count, 0);
}

TEST(TextFinder, FindAndCheckMarksARowOnceAndCleansWhenAsked)
{
    Catalogue table = tableWith(3,
                                {{{1, 2}, "la"}, {{1, 6}, "la"}, {{2, 1}, "la"}, {{3, 1}, "la"}});
    table.setMarkEntry(2, "V 2");
    TextFinder finder = finderFor("la", FindDirection::Forward, FindMode::FindAndCheck);
    finder.setCleanMarks(true);
    const auto steps = walk(finder, table, {1, 1}, 4);
    EXPECT_EQ(steps, (std::vector<TableCell>{{1, 2}, {1, 6}, {2, 1}, {3, 1}}));
    // Row 1 marked once though found twice, row 2's mark cleaned, row 3 marked; the table's
    // number cells show them after RenumberRows.
    EXPECT_EQ(table.markTexts(), (std::vector<QString>{"V 1", "2", "V 3"}));
    table.RenumberRows();
    EXPECT_EQ(table.cell(0, 1), "V 1");
    EXPECT_EQ(table.cell(0, 2), "2");

    // A new text is a new search: its first match is marked even in the row marked last.
    finder.setText("a");
    EXPECT_EQ(finder.search(table, {3, 1}, FindButton::Again).current, (TableCell{3, 1}));
    EXPECT_EQ(table.markEntry(3), "3");

    // Without the clean-mark box an already marked row keeps its mark.
    TextFinder keep = finderFor("la", FindDirection::Forward, FindMode::FindAndCheck);
    walk(keep, table, {1, 1}, 4);
    EXPECT_EQ(table.markTexts(), (std::vector<QString>{"V 1", "V 2", "V 3"}));
}

TEST(TextFinder, OkThatFindsNothingTakesTheMarksFromTheTable)
{
    Catalogue table = tableWith(2, {{{1, 1}, "q"}});
    table.setMarkTexts({"V 1", "V 2"}); // marks a search put there, not shown in the table
    TextFinder finder = finderFor("nothing");
    finder.search(table, {1, 1}, FindButton::Again);
    EXPECT_EQ(table.markEntry(1), "V 1");
    finder.search(table, {1, 1}, FindButton::Ok);
    EXPECT_EQ(table.markTexts(), (std::vector<QString>{"1", "2"}));
}

TEST(TextFinder, CheckAllCountsRowsAndTogglesByTheCleanMarkBox)
{
    Catalogue table = tableWith(5,
                                {{{1, 3}, "Beatles"},
                                 {{1, 4}, "BEATLES"},
                                 {{3, 2}, "/music/beatles/"},
                                 {{5, 9}, "the beatles"},
                                 {{4, 1}, "Beat les"}});
    table.setMarkEntry(3, "V 3");
    TextFinder finder = finderFor("beatles", FindDirection::Forward, FindMode::FindAndCheck);
    CheckAllResult result = finder.checkAll(table);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.rows, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(table.markTexts(), (std::vector<QString>{"V 1", "2", "V 3", "4", "V 5"}));
    finder.setCleanMarks(true);
    result = finder.checkAll(table);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(table.markTexts(), (std::vector<QString>{"1", "2", "3", "4", "5"}));
}

TEST(TextFinder, FollowsTheTableWhenItsTextsChange)
{
    Catalogue table = tableWith(2, {{{1, 1}, "old"}});
    TextFinder finder = finderFor("new");
    EXPECT_NE(finder.search(table, {2, 1}, FindButton::Again).outcome, FindOutcome::Found);
    // A new table (a scan, a list opened) under the same text: found without retyping.
    table.setRowCount(3);
    table.setCell(Column::Comments, 3, "brand new");
    const FindStep step = finder.search(table, {2, 1}, FindButton::Again);
    EXPECT_EQ(step.outcome, FindOutcome::Found);
    EXPECT_EQ(step.current, (TableCell{3, 6}));
    // A start cell that no longer exists is taken afresh.
    table.setRowCount(1);
    EXPECT_EQ(finder.startCell(), (TableCell{2, 1}));
    EXPECT_NE(finder.search(table, {1, 1}, FindButton::Again).outcome, FindOutcome::Found);
    EXPECT_EQ(finder.startCell(), (TableCell{1, 1}));
}

TEST(TextFinder, TableLargeEnoughToBeCopiedInPartsFindsTheCellsAPlainLoopFinds)
{
    // The search copy of this many rows is made in three parts, from rows 1, 53334 and
    // 106667. The names begin with characters that folding drops (no letter before them
    // says which class they are of), so that each folded part comes out shorter than the
    // place kept for it.
    constexpr int kRows = 160000;
    Catalogue table;
    table.setRowCount(kRows);
    for (int r = 1; r <= kRows; ++r) {
        table.setCell(Column::Name, r, QStringLiteral("№№ song %1.kar").arg(r));
        if (r % 997 == 0 || r == 1 || r == 53333 || r == 53334 || r == 106667 || r == kRows)
            table.setCell(Column::Comments, r, "# Quux");
    }
    table.StoreTable();
    std::vector<int> holding;
    for (int r = 1; r <= kRows; ++r) {
        if (table.cell(Column::Comments, r).contains("Quux"))
            holding.push_back(r);
    }
    for (const bool caseSensitive : {false, true}) {
        TextFinder checking = finderFor("Quux", FindDirection::Forward, FindMode::FindAndCheck);
        checking.setCaseSensitive(caseSensitive);
        EXPECT_EQ(checking.checkAll(table).rows, holding) << caseSensitive;

        TextFinder finding = finderFor(caseSensitive ? "song 106667.kar" : " SONG 106667.KAR");
        finding.setCaseSensitive(caseSensitive);
        const FindStep step = finding.search(table, {1, 1}, FindButton::Ok);
        EXPECT_EQ(step.outcome, FindOutcome::Found) << caseSensitive;
        EXPECT_EQ(step.current, (TableCell{106667, 1})) << caseSensitive;
    }
}
