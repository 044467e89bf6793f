#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace songrove::testing;

namespace {

TEST(ScanCliTest, PrintsTheSamples)
{
    const CliRun run = runCli({"scan", SONGROVE_SAMPLES_PATH});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "#\tName\tLocation\tName of song\tGroup or singer\tMade by...\tComments\tSize (bytes)\tDate\tTime");
    EXPECT_EQ(lines.size(), 1 + 12);
    for (const char *song : {"Golden Hour Drive", "Белые ночи", "Starlight Avenue"})
        EXPECT_TRUE(run.out.contains("\t" + QString::fromUtf8(song) + "\t")) << song;
    EXPECT_FALSE(run.out.contains("instrumental.mid"));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        ASSERT_EQ(cells.size(), 10) << lines[i].toStdString();
        EXPECT_EQ(cells[0], QString::number(i));
        EXPECT_TRUE(cells[2].startsWith(SONGROVE_SAMPLES_PATH) && cells[2].endsWith('/'));
    }
}

TEST(ScanCliTest, MissingFolderAndBadUsage)
{
    QTemporaryDir dir;
    const CliRun missing = runCli({"scan", dir.filePath("nothing")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();

    EXPECT_EQ(runCli({"scan"}).exitCode, 2);
    EXPECT_EQ(runCli({"scan", "--bogus", dir.path()}).exitCode, 2);
}

} // namespace
