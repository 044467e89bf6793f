// songrove-cli find: "Check all" over a list file, its lines, the count, and the marked list.
#include "core/listfile/list_commands.h"
#include "core/listfile/list_file.h"

#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Each test gets a fresh temporary folder holding list.sgl, four rows written by serialize, and
// runs the command on that file by path.
class FindCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Catalogue c;
        c.setRowCount(4);
        const char *names[] = {"Yesterday.kar", "Help.kar", "Кино - Группа крови.kar", "Other.kar"};
        // Rows 1 and 2 hold the same word in different case, so "beatles" finds both when case is
        // ignored and only row 2 with --case-sensitive.
        const char *singers[] = {"The BEATLES", "beatles", "Кино", "Queen"};
        for (int r = 1; r <= 4; ++r) {
            c.setCell(Column::Name, r, names[r - 1]);
            c.setCell(Column::Location, r, "/k/");
            c.setCell(Column::Singer, r, singers[r - 1]);
        }
        // Row 2 starts out marked, which lets one list show both a mark that is kept and a mark
        // that is cleaned.
        c.setCell(Column::Number, 2, "V 2");
        // The file object closes when SetUp returns, so the bytes are on disk before a test starts
        // the command.
        QFile f(path("list.sgl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listfile::serialize(c));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The number cells of a list file.
    QStringList numbers(const QString &file)
    {
        Catalogue c;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(listfile::openListFile(c, file).ok());
        QStringList cells;
        for (int r = 1; r <= c.rowCount(); ++r)
            cells << c.cell(Column::Number, r);
        return cells;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FindCli, PrintsTheRowsAndTheCountAndWritesTheMarks)
{
    const QString list = path("list.sgl");
    struct Case {
        QStringList args;
        QString out;
    } cases[] = {
        {{"beatles"}, "1\tYesterday.kar\n2\tHelp.kar\nIt was found and marked 2 files.\n"},
        {{"beatles", "--case-sensitive"}, "2\tHelp.kar\nIt was found and marked 1 files.\n"},
        {{"КРОВИ"}, "3\tКино - Группа крови.kar\nIt was found and marked 1 files.\n"},
        {{"/k/"},
         "1\tYesterday.kar\n2\tHelp.kar\n3\tКино - Группа крови.kar\n4\tOther.kar\n"
         "It was found and marked 4 files.\n"},
        {{"nowhere"}, "It was found and marked 0 files.\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(QStringList{"find", list} + c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.args.join(' ').toStdString();
    }

    EXPECT_EQ(runCli({"find", list, "beatles", "--out", path("marked.sgl")}).exitCode, 0);
    EXPECT_EQ(numbers(path("marked.sgl")), (QStringList{"V 1", "V 2", "3", "4"}));
    // This run reads list.sgl again, where only row 2 is marked: row 1 gains its mark and row 2
    // loses it. Had the run before written into its input, row 1 would already be marked and would
    // come out as "1".
    EXPECT_EQ(
        runCli({"find", list, "beatles", "--clean-marks", "--out", path("cleaned.sgl")}).exitCode,
        0);
    EXPECT_EQ(numbers(path("cleaned.sgl")), (QStringList{"V 1", "2", "3", "4"}));
}

TEST_F(FindCli, BadUsageAndBadFiles)
{
    const QString list = path("list.sgl");
    // In order: no text, one text too many, --out without a path, an unknown option, a list that
    // does not exist, and an output folder that does not exist. Bad usage and file failures share
    // exit code 2.
    const QStringList cases[] = {
        {"find", list},
        {"find", list, "a", "b"},
        {"find", list, "a", "--out"},
        {"find", list, "a", "--bogus"},
        {"find", path("missing.sgl"), "a"},
        {"find", list, "a", "--out", path("no/such/out.sgl")},
    };
    for (const QStringList &args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}
