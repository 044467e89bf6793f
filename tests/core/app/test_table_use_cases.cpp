// The sorts and the searches through the use-case layer: a sort runs the front end's
// activation step and reports a size that is no integer; Find and Check all search what was
// typed, even before it was stored, and tell what they found.
#include "core/app/songrove_app.h"

#include "core/search/messages.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::app;

namespace {

// Three rows, shown: "b", "a", "c" by name, sizes 2, 1, 3.
void fill(SongroveApp &app, const QString &size2 = QStringLiteral("1"))
{
    // size2 is the size of the second row, "a.kar". A caller passes a text that is no integer
    // there to make a sort by size fail.
    Catalogue &cat = app.catalogue();
    const QString names[] = {QStringLiteral("b.kar"), QStringLiteral("a.kar"),
                             QStringLiteral("c.kar")};
    const QString sizes[] = {QStringLiteral("2"), size2, QStringLiteral("3")};
    for (int r = 0; r < 3; ++r) {
        StoredRow row;
        row[0] = names[r];
        row[1] = QStringLiteral("/songs/");
        // Index 6 is the size, table column 7, as stored rows leave out the number column.
        row[6] = sizes[r];
        cat.appendStoredRow(row);
    }
    app.activate();
}

// Reads the shown order from the table, starting at row 1 because row 0 holds the headers.
QStringList names(const Catalogue &cat)
{
    QStringList out;
    for (int r = 1; r <= cat.rowCount(); ++r)
        out << cat.cell(Column::Name, r);
    return out;
}

} // namespace

TEST(TableUseCases, ASortRunsTheActivationStepOrTellsWhyNot)
{
    SongroveApp app;
    fill(app);
    int activations = 0;
    // Set only after fill, so that the activation inside fill is not counted.
    app.setActivationStep([&] {
        ++activations;
        app.rebuildTable();
    });
    EXPECT_TRUE(app.sort(SortCommand::Name).ok());
    EXPECT_EQ(names(app.catalogue()), (QStringList{"a.kar", "b.kar", "c.kar"}));
    EXPECT_GE(activations, 1);

    SongroveApp bad;
    fill(bad, QStringLiteral("12 kB"));
    const Outcome failed = bad.sort(SortCommand::Size);
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_EQ(failed.messages,
              (std::vector<Message>{{MessageKind::Error, kSortNotValidInteger.arg("12 kB")}}));
    // The rows are still in the order fill added them: the bad size stops the sort before it moves
    // anything.
    EXPECT_EQ(names(bad.catalogue()), (QStringList{"b.kar", "a.kar", "c.kar"}));
}

TEST(TableUseCases, FindSearchesWhatWasTypedAndTellsWhatItMissed)
{
    SongroveApp app;
    fill(app);
    // Changes the table cell only; the stored row does not have the text yet. The search must
    // still find it, and the stored row checked afterwards shows that find stores the table's
    // edits.
    app.catalogue().setCell(Column::Comments, 3, QStringLiteral("typed"));
    app.finder().setText(QStringLiteral("typed"));
    // The search starts from row 1, column 1, and has to end on row 3 in the comments column.
    const FindStepOutcome found = app.find({1, 1}, FindButton::Ok);
    EXPECT_EQ(found.step.outcome, songrove::FindOutcome::Found);
    EXPECT_EQ(found.step.current, (TableCell{3, col(Column::Comments)}));
    EXPECT_TRUE(found.messages.empty());
    EXPECT_EQ(app.catalogue().storedRow(3)[col(Column::Comments) - 1], QStringLiteral("typed"));

    app.finder().setText(QStringLiteral("nowhere"));
    // Searching from the beginning, a miss gives its message at once. Declining the wrap is a
    // separate answer with a text of its own, so both are checked.
    app.finder().setDirection(FindDirection::FromBeginning);
    const FindStepOutcome missed = app.find({1, 1}, FindButton::Ok);
    EXPECT_EQ(missed.messages,
              (std::vector<Message>{{MessageKind::Information, searchmsg::kNotFound}}));
    EXPECT_EQ(app.declineWrap().messages,
              (std::vector<Message>{{MessageKind::Information, searchmsg::kNotFoundRussian}}));
}

TEST(TableUseCases, CheckAllMarksAndCounts)
{
    SongroveApp app;
    fill(app);
    app.finder().setMode(FindMode::FindAndCheck);
    // fill gives all three rows this location, so each row must be found and marked.
    app.finder().setText(QStringLiteral("/songs/"));
    const CheckAllOutcome checked = app.checkAll();
    EXPECT_EQ(checked.found.rows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(checked.messages,
              (std::vector<Message>{{MessageKind::Information, searchmsg::foundAndMarked(3)}}));
    // The marks have to outlast an activation, not just stand in the number cells until the next
    // one.
    app.activate();
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(app.catalogue().IsMarked(r)) << r;
}
