/*
 * Tests saving and opening list files with real files in a temporary folder: round trips, exact
 * bytes, failures, and when a file name is asked for. A catalogue has a visible table and stores
 * behind it; StoreTable fills the stores from the table and RefreshTable does the reverse, which
 * the tests use to look at both. A successful save sets the file name and clears the modified
 * flag, while a successful open forgets the name. A failed save must leave the name, the flag and
 * the old file as they were.
 */
#include "core/listfile/list_commands.h"

#include "core/listfile/list_file.h"
#include "core/listfile/messages.h"
#include "list_fixtures.h"

#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace songrove;
using namespace songrove::listfile;
using namespace songrove::listfixtures;

namespace {

class ListCommands : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A missing file gives the same empty result as an empty one, so compare only with content
    // that is not empty.
    QByteArray contents(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A catalogue that already holds three stored rows, with an unsaved state.
    static Catalogue previous()
    {
        Catalogue c;
        c.setRowCount(3);
        for (int r = 1; r <= 3; ++r)
            c.setCell(Column::Name, r, QStringLiteral("old%1.kar").arg(r));
        // Marked before StoreTable, so the mark goes into the stores and must come back as "V 2"
        // after a refresh.
        c.ToggleMark(2);
        c.StoreTable();
        // Name and flag are set last, so that they hold these values whatever the calls above do
        // to them.
        c.listFileName = QStringLiteral("/somewhere/old.sgl");
        c.modified = true;
        return c;
    }

    QTemporaryDir m_dir;
};

TEST_F(ListCommands, SaveAndOpenRoundTripWithMarks)
{
    Catalogue source = workedExample();
    ASSERT_TRUE(writeListFile(source, path("list.sgl")).ok());
    // Compared with fixed bytes and not only by reading back, since an error made alike in writing
    // and reading would cancel out.
    EXPECT_EQ(contents("list.sgl"), workedExampleBytes());
    EXPECT_EQ(source.listFileName, path("list.sgl"));
    EXPECT_FALSE(source.modified);

    Catalogue c = previous();
    // A changed header shows whether opening really sets the header row anew.
    c.setCell(Column::Name, 0, "Name*");
    const Outcome opened = openListFile(c, path("list.sgl"));
    ASSERT_TRUE(opened.ok()) << opened.failure.message.toStdString();
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_EQ(cellsOf(c, 1), cellsOf(source, 1));
    EXPECT_EQ(cellsOf(c, 2), cellsOf(source, 2));
    EXPECT_EQ(cellsOf(c, 0), QStringList(listFileHeaders().begin(), listFileHeaders().end()));
    EXPECT_EQ(c.widths, kListWidths);
    // Stored, the mark included; the opened file is not the save target; modified stays.
    EXPECT_EQ(c.storedCount(), 2);
    EXPECT_EQ(c.markTexts(), std::vector<QString>({"1", "V 2"}));
    // Stored rows begin with the name column; the numbers and marks are kept apart and come from
    // markTexts.
    EXPECT_EQ(c.storedRow(2)[0], "b.kar");
    EXPECT_FALSE(c.listFileName.has_value());
    EXPECT_TRUE(c.modified);

    // The activation step keeps the rows, marks and the list-file headers' non-standard
    // texts go back to the standard set.
    c.RefreshTable();
    EXPECT_EQ(cellsOf(c, 2), cellsOf(source, 2));
    EXPECT_EQ(c.cell(Column::Name, 0), "Name");
}

TEST_F(ListCommands, OldWindows1251ListKeepsItsCyrillic)
{
    // The count of 2 stands for the header and one row. The cells are single bytes in
    // Windows-1251, without a byte order mark.
    put("old.sgl",
        "Songrove file..\r\n2\r\n10\r\nV 1\r\n\xCF\xE5\xF1\xED\xFF.kar\r\n/k/\r\n"
        "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8\r\n\xCA\xE8\xED\xEE\r\n\r\n"
        "\xB8\xEB\xEA\xE0 \xB9 5\r\n123\r\n01.01.2001\r\n12:00:00\r\n\r\nRussia\r\n");
    Catalogue c;
    ASSERT_TRUE(openListFile(c, path("old.sgl")).ok());
    EXPECT_EQ(cellsOf(c, 1),
              QStringList({"V 1", "Песня.kar", "/k/", "Группа крови", "Кино", "", "ёлка № 5", "123",
                           "01.01.2001", "12:00:00"}));
    // Saved again unchanged, byte for byte.
    ASSERT_TRUE(writeListFile(c, path("again.sgl")).ok());
    // All these letters exist in Windows-1251, so saving has no reason to change the encoding.
    EXPECT_EQ(contents("again.sgl"), contents("old.sgl"));
}

TEST_F(ListCommands, CharacterOutsideWindows1251RoundTrips)
{
    Catalogue source = workedExample();
    source.setCell(Column::Singer, 1, QStringLiteral("Mötley Crüe ♫ Ъ"));
    // This character lies beyond U+FFFF and takes two QChars, so it also shows that such a pair is
    // not split.
    source.setCell(Column::Name, 2, QStringLiteral("\U0001F3A4 song.kar"));
    ASSERT_TRUE(writeListFile(source, path("wide.sgl")).ok());
    Catalogue c;
    ASSERT_TRUE(openListFile(c, path("wide.sgl")).ok());
    EXPECT_EQ(cellsOf(c, 1), cellsOf(source, 1));
    EXPECT_EQ(cellsOf(c, 2), cellsOf(source, 2));
}

TEST_F(ListCommands, FailedOpenLeavesThePreparedTableAndTheStores)
{
    // One dot is missing from the first line, which is enough for the file to be refused.
    put("bad.sgl", "Songrove file.\r\n3\r\n10\r\n");
    put("badcount.sgl", "Songrove file..\r\n3x\r\n10\r\n");
    put("badcolumns.sgl", "Songrove file..\r\n6\r\nten\r\n");
    // The rows tell how far reading came. In badcolumns.sgl the count 6 was accepted and gave 6 -
    // 1 = 5 rows before "ten" failed; in the other cases the three earlier rows remain.
    struct Case {
        QString file;
        Failure::Kind kind;
        QString message;
        int rows;
    } cases[] = {
        {"bad.sgl", Failure::Kind::NotListFile,
         "This file is not Songrove file.\n\rOr file was damaged.", 3},
        {"badcount.sgl", Failure::Kind::NotValidInteger, "'3x' is not a valid integer value", 3},
        {"badcolumns.sgl", Failure::Kind::NotValidInteger, "'ten' is not a valid integer value", 5},
        {"missing.sgl", Failure::Kind::Open, QString(), 3},
        {".", Failure::Kind::Open, QString(), 3},
    };
    for (const Case &tc : cases) {
        Catalogue c = previous();
        const Outcome outcome = openListFile(c, path(tc.file));
        ASSERT_EQ(outcome.status, Outcome::Status::Failed) << tc.file.toStdString();
        EXPECT_EQ(outcome.failure.kind, tc.kind);
        // The system's reason follows the path in this message, so only its beginning is compared.
        if (tc.kind == Failure::Kind::Open) {
            EXPECT_TRUE(outcome.failure.message.startsWith("Cannot open file \"" + path(tc.file)))
                << outcome.failure.message.toStdString();
        } else {
            EXPECT_EQ(outcome.failure.message, tc.message);
        }
        EXPECT_EQ(c.rowCount(), tc.rows);
        // The table is cleared down to its row numbers even when the file cannot be opened at all.
        EXPECT_EQ(cellsOf(c, 1), QStringList({"1", "", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(c.cell(Column::Comments, 0), "Comments...");
        EXPECT_EQ(c.listFileName, QStringLiteral("/somewhere/old.sgl"));
        // The stores still hold the previous catalogue: the activation step brings it back.
        c.RefreshTable();
        EXPECT_EQ(c.rowCount(), 3);
        EXPECT_EQ(c.cell(Column::Name, 3), "old3.kar");
        EXPECT_EQ(c.cell(Column::Number, 2), "V 2");
    }
}

TEST_F(ListCommands, NoDataRowsOpensAnEmptyCatalogue)
{
    // A count of 1 is the header alone, so the closing line follows at once.
    put("empty.sgl", "Songrove file..\r\n1\r\n10\r\nRussia\r\n");
    Catalogue c = previous();
    ASSERT_TRUE(openListFile(c, path("empty.sgl")).ok());
    EXPECT_EQ(c.rowCount(), 0);
    EXPECT_EQ(c.storedCount(), 0);
    c.RefreshTable();
    EXPECT_EQ(c.rowCount(), 0);
}

// A file of no columns reads no cell: the prepared rows and the new ones keep their numbers.
TEST_F(ListCommands, ZeroColumnsGiveNumberedEmptyRows)
{
    // The 6 gives five rows, and with no cells each consists of its blank line only. The earlier
    // table had three rows, so rows 4 and 5 are new.
    put("nocolumns.sgl", "Songrove file..\r\n6\r\n0\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
    Catalogue c = previous();
    ASSERT_TRUE(openListFile(c, path("nocolumns.sgl")).ok());
    ASSERT_EQ(c.rowCount(), 5);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(cellsOf(c, r),
                  QStringList({QString::number(r), "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(c.storedCount(), 5);
}

TEST_F(ListCommands, SaveListAsksOnlyWhenNoNameIsKnown)
{
    Catalogue c = workedExample();
    int asked = 0;
    // An empty name means that the user cancelled.
    const AskFileName cancel = [&] {
        ++asked;
        return QString();
    };
    const AskFileName choose = [&] {
        ++asked;
        return path("chosen");
    };

    Outcome outcome = saveList(c, cancel);
    EXPECT_EQ(outcome.status, Outcome::Status::Cancelled);
    // A pending action goes on after a cancelled save, but not after a failed one, as the tests of
    // failed writes show.
    EXPECT_TRUE(outcome.runPendingAction());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(c.listFileName.has_value());
    // Filling the cells already made the catalogue count as modified.
    EXPECT_TRUE(c.modified);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());

    outcome = saveList(c, choose);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.fileName, path("chosen.sgl")); // the default extension
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(c.listFileName, path("chosen.sgl"));
    EXPECT_FALSE(c.modified);

    c.modified = true;
    c.setCell(Column::Name, 1, "changed.kar");
    ASSERT_TRUE(saveList(c, choose).ok());
    // The count has not moved: the name from the first save was used without asking.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(contents("chosen.sgl").contains("\r\nchanged.kar\r\n"));

    // Save list as always asks; after an open the name is asked again.
    ASSERT_TRUE(saveListAs(c, [&] {
                    ++asked;
                    return path("other.sgl");
                }).ok());
    EXPECT_EQ(asked, 3);
    ASSERT_TRUE(openListFile(c, path("other.sgl")).ok());
    EXPECT_EQ(saveList(c, cancel).status, Outcome::Status::Cancelled);
    EXPECT_EQ(asked, 4);
}

TEST_F(ListCommands, FailedWriteChangesNothing)
{
    put("keep.sgl", "previous contents");
    Catalogue c = workedExample();
    c.listFileName = path("keep.sgl");
    c.modified = true;
    // Two ways to fail: the folder of the target does not exist, or the target is a folder itself.
    for (const QString &target : {path("no/such/folder/list.sgl"), m_dir.path()}) {
        const Outcome outcome = writeListFile(c, target);
        ASSERT_EQ(outcome.status, Outcome::Status::Failed);
        EXPECT_FALSE(outcome.runPendingAction());
        EXPECT_EQ(outcome.failure.kind, Failure::Kind::Write);
        EXPECT_TRUE(outcome.failure.message.contains(target))
            << outcome.failure.message.toStdString();
        EXPECT_EQ(c.listFileName, path("keep.sgl"));
        EXPECT_TRUE(c.modified);
    }
    EXPECT_EQ(contents("keep.sgl"), "previous contents");
    // Overwriting replaces the whole file.
    ASSERT_TRUE(saveList(c, {}).ok());
    // The save above got no function to ask with, so it could only use the name already known.
    EXPECT_EQ(contents("keep.sgl"), workedExampleBytes());
}

// A full disc in the middle of the file, small and large lists alike: the old file stays
// whole, no half-written file is left beside it, and the failure is reported.
TEST_F(ListCommands, FullDiscKeepsTheOldFile)
{
    // A short list may wait in a buffer until the file is closed, while a long one fails in the
    // middle of writing. Both must report the failure.
    for (const int rows : {2, 20000}) {
        SCOPED_TRACE(rows);
        put("keep.sgl", "previous contents");
        Catalogue c;
        c.setRowCount(rows);
        for (int r = 1; r <= rows; ++r)
            c.setCell(Column::Name, r, QStringLiteral("song %1.kar").arg(r));
        c.modified = true;
        // Taken before the save and with hidden files, so that any leftover shows as a difference.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        Outcome outcome;
        {
            // The inner block lifts the limit before the checks, which may have to write a report.
            songrove::testing::FileSizeLimit limit(40);
            outcome = saveList(c, [&] { return path("keep.sgl"); });
        }
        ASSERT_EQ(outcome.status, Outcome::Status::Failed);
        EXPECT_EQ(outcome.failure.kind, Failure::Kind::Write);
        EXPECT_FALSE(outcome.runPendingAction());
        EXPECT_TRUE(c.modified);
        // The chosen name is not kept, since nothing was saved under it.
        EXPECT_FALSE(c.listFileName.has_value());
        EXPECT_EQ(contents("keep.sgl"), "previous contents");
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// A list of several write pieces is saved as it serializes, also when its last cell turns
// it into UTF-8 after a first part went out in Windows-1251; a limit met halfway keeps the
// old file and leaves no temporary.
TEST_F(ListCommands, ALongListIsSavedWholeOrNotAtAll)
{
    Catalogue c;
    c.setRowCount(3);
    for (int r = 1; r <= 3; ++r)
        c.setCell(Column::Comments, r, QStringLiteral("Песня %1 ").arg(r).repeated(100000));
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "UTF-8" : "Windows-1251");
        // The cell stays changed, so the second round writes the same list with one character that
        // Windows-1251 lacks.
        if (wide)
            c.setCell(Column::Time, 3, QStringLiteral("♫"));
        ASSERT_TRUE(writeListFile(c, path("long.sgl")).ok());
        // Not EXPECT_EQ, which would print megabytes when the contents differ.
        EXPECT_TRUE(contents("long.sgl") == serialize(c));

        put("keep.sgl", "previous contents");
        Outcome outcome;
        {
            // In Windows-1251 a row's text has 8 * 100000 = 800000 bytes, so the limit is met in
            // the third row. In UTF-8 the five Cyrillic letters take two bytes each, which makes
            // 1300000, and it is met in the second.
            songrove::testing::FileSizeLimit limit(2000000);
            outcome = writeListFile(c, path("keep.sgl"));
        }
        EXPECT_EQ(outcome.status, Outcome::Status::Failed);
        EXPECT_EQ(contents("keep.sgl"), "previous contents");
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"keep.sgl", "long.sgl"}));
    }
}

TEST(ListFileNames, DefaultSuffix)
{
    EXPECT_EQ(withDefaultSuffix("list"), "list.sgl");
    // A dot in a folder's name is no suffix. A dot at the end of the name is not doubled, and a
    // suffix the user typed is kept, whatever it is.
    EXPECT_EQ(withDefaultSuffix("/a.b/list"), "/a.b/list.sgl");
    EXPECT_EQ(withDefaultSuffix("list."), "list.sgl");
    EXPECT_EQ(withDefaultSuffix("list.sgl"), "list.sgl");
    EXPECT_EQ(withDefaultSuffix("list.txt"), "list.txt");
}

} // namespace
