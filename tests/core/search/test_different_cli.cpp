// songrove-cli different: one line per data row with its score and the copy decision.
#include "core/listfile/list_file.h"

#include "support/cli_run.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Gives each test its own temporary folder holding list.sgl; GoogleTest builds a new fixture
// object for every test, so lists written by one are not seen by another.
class DifferentCli : public ::testing::Test
{
protected:
    // Four rows whose cells match nothing but the song names of rows 2 and 3; the size
    // cells differ and contain one another nowhere.
    void SetUp() override
    {
        writeList("list.sgl", QStringLiteral("Love"), QStringLiteral("love forever"));
    }

    // Rows 1 and 4 get no song name, so a test varies only the texts of rows 2 and 3. The location
    // is the same in all four rows yet adds no score in the worked cases, as column 2 is not among
    // the columns they compare.
    void writeList(const QString &name, const QString &second, const QString &third,
                   const QString &location = "/k/")
    {
        const QString songs[] = {QString(), second, third, QString()};
        const QString names[] = {"one.kar", "two.kar", "three.kar", "four.kar"};
        Catalogue c;
        c.setRowCount(4);
        for (int r = 1; r <= 4; ++r) {
            c.setCell(Column::Name, r, names[r - 1]);
            c.setCell(Column::Location, r, location);
            c.setCell(Column::SongName, r, songs[r - 1]);
            // 1001, 2002, 3003 and 4004: none is part of another.
            c.setCell(Column::Size, r, QString::number(1001 * r));
        }
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listfile::serialize(c));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(DifferentCli, ScoresAndCopyDecisionsByTheOptions)
{
    const QString all = QStringLiteral("--columns=1,3,4,5,6,7");
    // Each output line holds row, score and copy decision. In the first three cases "Love" found
    // in "love forever" counts for both rows, once on row 2's turn and once on row 3's, so each
    // has 2. That passes at 0 % but not at 50 or 100 %, while a score of 0 passes at all three.
    struct Case {
        QStringList options;
        QString out;
    } cases[] = {
        // The worked example: "LOVE" in "LOVE FOREVER", from both sides; bound 1 at 50 %.
        {{"--significance", "50", all}, "1\t0\t1\n2\t2\t0\n3\t2\t0\n4\t0\t1\n"},
        {{"--significance", "0", all}, "1\t0\t1\n2\t2\t1\n3\t2\t1\n4\t0\t1\n"},
        {{"--significance", "100", all}, "1\t0\t1\n2\t2\t0\n3\t2\t0\n4\t0\t1\n"},
        // "Love" and "love forever" only match when the case is folded.
        {{"--significance", "100", all, "--case-sensitive"},
         "1\t0\t1\n2\t0\t1\n3\t0\t1\n4\t0\t1\n"},
        // Song names left out: random numbers in their place (Comments too, by default).
        {{"--significance", "50", "--columns", "1,4,5,7", "--seed", "3"},
         "1\t0\t1\n2\t0\t1\n3\t0\t1\n4\t0\t1\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(QStringList{"different", path("list.sgl")} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.options.join(' ').toStdString();
    }
}

TEST_F(DifferentCli, QuotesCountOnlyWhenKept)
{
    // Without its quotes the first text is "Love me", equal to the second; with them kept, the
    // quote mark before the space stops either from containing the other.
    writeList("quoted.sgl", QStringLiteral("\"Love\" me"), QStringLiteral("Love me"));
    const QStringList base = {"different", path("quoted.sgl"), "--significance",
                              "50",        "--columns",        "1,3,4,5,6,7"};
    EXPECT_EQ(runCli(base).out, "1\t0\t1\n2\t2\t0\n3\t2\t0\n4\t0\t1\n");
    EXPECT_EQ(runCli(base + QStringList{"--keep-quotes"}).out,
              "1\t0\t1\n2\t0\t1\n3\t0\t1\n4\t0\t1\n");
}

TEST_F(DifferentCli, TheSeedFixesTheRandomCells)
{
    // Default columns: the comments are random numbers, which may happen to match sizes.
    const QStringList args = {"different", path("list.sgl"), "--significance",
                              "50",        "--seed",         "77"};
    const CliRun first = runCli(args);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Chance matches make the scores unknown, so just the line count and the repeat with the same
    // seed are checked.
    EXPECT_EQ(first.out.count('\n'), 4);
    EXPECT_EQ(runCli(args).out, first.out);
}

TEST_F(DifferentCli, CopiesThePassingFilesNeverOverAnExistingOne)
{
    ASSERT_TRUE(QDir(path("")).mkdir("songs"));
    ASSERT_TRUE(QDir(path("")).mkdir("target"));
    // The rows now point at a real folder. Old and new files hold different bytes, so the contents
    // show which one stands in the target.
    writeList("here.sgl", QStringLiteral("Love"), QStringLiteral("love forever"), path("songs/"));
    for (const char *name : {"one.kar", "two.kar", "three.kar", "four.kar"})
        writeBytes(path("songs/") + name, QByteArray("new ") + name);
    writeBytes(path("target/four.kar"), "old four");
    const QStringList args = {"different", path("here.sgl"), "--significance", "50",
                              "--columns", "1,3,4,5,6,7",    "--copy-to"};
    const CliRun run = runCli(args + QStringList{path("target")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Row 4 still prints 1 although its file is not copied: the decision goes by the score, and
    // the existing target changes neither it nor the exit code.
    EXPECT_EQ(run.out, "1\t0\t1\n2\t2\t0\n3\t2\t0\n4\t0\t1\n");
    EXPECT_EQ(QDir(path("target")).entryList(QDir::Files), (QStringList{"four.kar", "one.kar"}));
    EXPECT_EQ(readBytes(path("target/one.kar")), "new one.kar");
    EXPECT_EQ(readBytes(path("target/four.kar")), "old four");

    // A folder whose parent is missing cannot be made: a usage or file error.
    const CliRun failed = runCli(args + QStringList{path("none/target")});
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_TRUE(failed.err.contains(path("none/target"))) << failed.err.toStdString();
}

TEST_F(DifferentCli, BadUsageAndBadFiles)
{
    QFile bad(path("bad.sgl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Breaks off after three short lines, so it opens as a file but not as a list.
    bad.write("Songrove file.\r\n2\r\n10\r\n");
    bad.close();
    const QString list = path("list.sgl");
    // 101 and -1 lie just outside the range whose ends 0 and 100 are accepted above; the first
    // case shows that --significance has to be given, and --copy-to at the end of its line lacks a
    // folder.
    const QStringList cases[] = {
        {"different", list},
        {"different", list, "--significance", "101"},
        {"different", list, "--significance", "-1"},
        {"different", list, "--significance", "half"},
        {"different", list, "--significance", "50", "--columns", "1,2"},
        {"different", list, "--significance", "50", "--seed", "x"},
        {"different", list, "--significance", "50", "--bogus"},
        {"different", list, "--significance", "50", "--copy-to"},
        {"different", "--significance", "50"},
        {"different", path("missing.sgl"), "--significance", "50"},
        {"different", path("bad.sgl"), "--significance", "50"},
    };
    for (const QStringList &args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        // Nothing may reach the standard output, so a refused run leaves no partial scores behind.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace
