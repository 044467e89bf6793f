// songrove-cli sort: open a list, the activation step, the sort, save.
#include "core/listfile/list_file.h"

#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::testing;

namespace {

// A list file of the given rows, each ten cells.
QByteArray listOf(const std::vector<QStringList> &rows)
{
    Catalogue c;
    c.setRowCount(int(rows.size()));
    for (int r = 1; r <= c.rowCount(); ++r)
        for (int k = 0; k < kColumnCount; ++k)
            c.setCell(k, r, rows[size_t(r - 1)][k]);
    return listfile::serialize(c);
}

class SortCli : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray contents(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

TEST_F(SortCli, SortsAsTheProgramDoes)
{
    // Number cells as an old list may hold them: the activation after the open renumbers
    // the unmarked rows and keeps a marked row's cell; the sort then moves the marks.
    const QStringList c = {"c.kar", "/k/", "Ц", "", "", "", "300", "01.01.2004", "10:00:00"};
    const QStringList a = {"a.kar", "/k/", "b", "", "", "", " 100", "01.02.2004", "09:00:00"};
    const QStringList b = {"B.kar", "/k/", "", "", "", "", "99", "01.02.2004", "08:00:00"};
    put("in.sgl", listOf({QStringList{"V 7"} + c, QStringList{"12"} + a, QStringList{"3"} + b}));
    struct Case {
        const char *command;
        std::vector<QStringList> expected;
    };
    // After the activation the number cells read "V 7", "2", "3"; the mark of "V 7" moves
    // with its row, to "V 3" when the row goes last.
    const std::vector<QStringList> markedLast = {QStringList{"1"} + b, QStringList{"2"} + a,
                                                 QStringList{"V 3"} + c};
    const Case cases[] = {
        {"N38", markedLast}, // B.kar, a.kar, c.kar
        {"N45", markedLast}, // "", "b", "Ц"
        {"N43", markedLast}, // 99, 100, 300
        {"N44", {QStringList{"V 7"} + c, QStringList{"2"} + b, QStringList{"3"} + a}},
        {"N39", {QStringList{"V 7"} + c, QStringList{"2"} + a, QStringList{"3"} + b}}, // all equal
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.command);
        const QString out = QStringLiteral("out-%1.sgl").arg(tc.command);
        const CliRun run = runCli({"sort", path("in.sgl"), tc.command, "--out", path(out)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(contents(out), listOf(tc.expected));
    }
}

TEST_F(SortCli, SizeSortFailureExitsWithTheMessage)
{
    put("in.sgl",
        listOf({
            {"1", "a.kar", "", "", "", "", "", "12", "", ""},
            {"2", "b.kar", "", "", "", "", "", "12 kB", "", ""},
            {"3", "c.kar", "", "", "", "", "", "", "", ""},
        }));
    const CliRun run = runCli({"sort", path("in.sgl"), "N43", "--out", path("out.sgl")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "'12 kB' is not a valid integer value\n");
    EXPECT_FALSE(QFile::exists(path("out.sgl")));
}

TEST_F(SortCli, BadUsageAndBadFiles)
{
    put("in.sgl", listOf({{"1", "a.kar", "", "", "", "", "", "1", "", ""}}));
    put("bad.sgl", "Songrove file.\r\n2\r\n10\r\n");
    const QString out = path("out.sgl");
    const QStringList bad[] = {
        {"sort", path("in.sgl"), "N46", "--out", out}, // no such command
        {"sort", path("in.sgl"), "N38"},               // no --out
        {"sort", path("in.sgl"), "--out", out},        // no command
        {"sort", path("in.sgl"), "N38", "--out", out, "--descending"},
        {"sort", path("missing.sgl"), "N38", "--out", out},
        {"sort", path("in.sgl"), "N38", "--out", path("no/folder/out.sgl")},
    };
    for (const QStringList &args : bad) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));

    const CliRun notList = runCli({"sort", path("bad.sgl"), "N38", "--out", out});
    EXPECT_EQ(notList.exitCode, 2);
    EXPECT_EQ(notList.err, "This file is not Songrove file.\n\rOr file was damaged.\n");
}

} // namespace
