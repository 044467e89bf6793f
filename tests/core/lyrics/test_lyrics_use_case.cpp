// Find in lyrics as the core's use case: the query, the rows marked as find-and-check marks
// them, the index's messages, and a stop asked for by the progress.
#include "core/app/songrove_app.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/messages.h"
#include "core/search/lyrics_find.h"

#include "fixtures/lyrics_songs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::fixtures;

namespace {

// Sets up a catalogue of four rows over three real files in a temporary folder. Row 4 names a file
// that is never written, and row 3 is already marked before any search.
class LyricsUseCase : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Row r gets the song at r - 1, so the phrase "only fools" stands in rows 1 and 3, and
        // "fools" in rows 1 to 3.
        const QList<QByteArray> songs[] = {
            {"Only ", "fools ", "rush ", "in"},
            {"Fools ", "rush"},
            {"Wise ", "men ", "say ", "only ", "fools"},
        };
        Catalogue &cat = m_app.catalogue();
        cat.setRowCount(4);
        for (int r = 1; r <= 4; ++r) {
            const QString name = QStringLiteral("song %1.kar").arg(r);
            if (r <= 3) {
                QFile file(m_dir.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(lyricEventsKar(songs[r - 1]));
            }
            cat.setCell(Column::Name, r, name);
            cat.setCell(Column::Location, r, m_dir.path() + u'/');
        }
        // Replaces the row's plain number, so that a search can show that it does not add a second
        // mark.
        cat.setCell(Column::Number, 3, QStringLiteral("V 3"));
        cat.StoreTable();
        // An index in memory starts empty for every test and leaves no file behind.
        m_index.openInMemory();
    }
    QString number(int row) { return m_app.catalogue().cell(Column::Number, row); }

    QTemporaryDir m_dir;
    app::SongroveApp m_app;
    lyrics::LyricsIndex m_index;
};

TEST_F(LyricsUseCase, MarksTheRowsWhoseLyricsHoldThePhrase)
{
    // Case and punctuation drop out, leaving the words "only" and "fools". Row 2 holds just the
    // second of them and must not be found.
    const app::LyricsFoundOutcome found = m_app.findInLyrics(m_index,
                                                             QStringLiteral("ONLY fools!"));
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.rows, (std::vector<int>{1, 3}));
    // The missing file of row 4 is not counted, and it brings no message either.
    EXPECT_EQ(found.readable, 3);
    EXPECT_TRUE(found.messages.empty());
    // Marked as find-and-check marks: "V " in front, a marked row stays marked once.
    EXPECT_EQ(number(1), QStringLiteral("V 1"));
    EXPECT_EQ(number(2), QStringLiteral("2"));
    EXPECT_EQ(number(3), QStringLiteral("V 3"));
    EXPECT_EQ(number(4), QStringLiteral("4"));
}

TEST_F(LyricsUseCase, ATextWithoutWordsFailsSayingSo)
{
    // Punctuation and spaces fold to no words at all, which is a failure with its own message and
    // not a search that found nothing.
    const app::LyricsFoundOutcome found = m_app.findInLyrics(m_index, QStringLiteral(" ?! "));
    EXPECT_EQ(found.status, app::Status::Failed);
    EXPECT_EQ(found.text(app::MessageKind::Information), lyricsmsg::kNoWords);
    EXPECT_TRUE(found.rows.empty());
}

TEST_F(LyricsUseCase, AStopAskedForMarksNothing)
{
    // Returning false from step is how a progress asks the work to stop.
    struct Stop final : app::Progress {
        bool step(const app::ProgressStep &) override { return false; }
    } stop;
    const app::LyricsFoundOutcome found = m_app.findInLyrics(m_index, QStringLiteral("fools"),
                                                             stop);
    EXPECT_EQ(found.status, app::Status::Cancelled);
    EXPECT_TRUE(found.rows.empty());
    // Row 1 does hold the word searched for, so its unmarked number shows that the stop came
    // before any marking.
    EXPECT_EQ(number(1), QStringLiteral("1"));
}

TEST(LyricsRows, FilesComeBackAsTheRowsThatHoldThem)
{
    Catalogue table;
    // Rows 1 and 5 name the same file. Rows 2 and 3 reach one path with the folder split
    // differently between location and name, and row 4 has no name, so its path is the bare
    // folder.
    const QString cells[][2] = {{"/k/", "a.kar"}, {"/k/", "sub/b.kar"}, {"/k/sub/", "b.kar"},
                                {"/k/x/", ""},    {"/k/", "a.kar"},     {"/other/", "a.kar"}};
    table.setRowCount(6);
    for (int r = 1; r <= 6; ++r) {
        table.setCell(Column::Location, r, cells[r - 1][0]);
        table.setCell(Column::Name, r, cells[r - 1][1]);
    }
    EXPECT_EQ(rowsOfFiles(table, {QStringLiteral("/k/a.kar")}), (std::vector<int>{1, 5}));
    EXPECT_EQ(rowsOfFiles(table, {QStringLiteral("/k/sub/b.kar")}), (std::vector<int>{2, 3}));
    EXPECT_EQ(rowsOfFiles(table, {QStringLiteral("/k/x/")}), (std::vector<int>{4}));
    // Neither a path that no row holds nor an empty one matches a row, not even the row with the
    // empty name.
    EXPECT_TRUE(rowsOfFiles(table, {QStringLiteral("/k/b.kar"), QString()}).empty());

    // The paths kept up to date: unchanged rows keep their very texts.
    QStringList paths;
    updateCataloguePaths(table, paths);
    EXPECT_EQ(paths.at(1), QStringLiteral("/k/sub/b.kar"));
    // The copy shares its buffer with the list's entry. The sharing check at the end therefore
    // fails if the unchanged path is built anew, which comparing the texts could not tell.
    const QString kept = paths.at(0);
    table.setCell(Column::Name, 2, QStringLiteral("c.kar"));
    // Having fewer rows must also shorten the kept list, here from six paths to three.
    table.setRowCount(3);
    updateCataloguePaths(table, paths);
    EXPECT_EQ(paths, (QStringList{"/k/a.kar", "/k/c.kar", "/k/sub/b.kar"}));
    EXPECT_TRUE(paths.at(0).isSharedWith(kept));
}

} // namespace
