/*
 * Tests the list export and import commands end to end: runs go through runCli or runCliOnTerminal
 * and are judged by exit code, printed text and the files they leave. A shared fixture writes one
 * filled and one empty list file into a temporary folder; tests that need more rows write their
 * own list. The results are checked from outside the exporter, by opening parts of the zip, by
 * converting to CSV or plain text with the office suite, or by importing the workbook again. Runs
 * within a test often share paths, so their order matters.
 */
#include "core/listfile/list_commands.h"
#include "core/listfile/list_file.h"
#include "core/settings/settings_file.h"
#include "core/textout/messages.h"
#include "office_test_support.h"

#include "support/cli_run.h"
#include "support/file_bytes.h"
#include "support/pty_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::testing;

namespace {

// gtest builds a fresh fixture for each test, so a test may overwrite the list file without
// touching the others. The folder goes, with its contents, when the fixture is destroyed.
class ExportCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Catalogue catalogue = sampleCatalogue(3);
        // A Cyrillic name in row 1 lets the tests see that text outside ASCII survives the export
        // and the conversion.
        catalogue.setCell(Column::Name, 1, QStringLiteral("Калинка.kar"));
        list = dir.filePath(QStringLiteral("list.sgl"));
        writeBytes(list, listfile::serialize(catalogue));
        empty = dir.filePath(QStringLiteral("empty.sgl"));
        writeBytes(empty, listfile::serialize(Catalogue()));
        // Only the path is set here; SetUp creates nothing at it.
        config = dir.filePath(QStringLiteral("config"));
    }

    QTemporaryDir dir;
    QString list, empty, config;
};

} // namespace

TEST_F(ExportCli, OfficeSuiteReadsTheWorkbookWithTheSettingsFileOptions)
{
    const QString out = dir.filePath(QStringLiteral("default.xlsx"));
    CliRun run = runCli({QStringLiteral("export-xlsx"), list, out}, config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The texts are looked for in the sheet part itself, so the workbook has to hold them inline
    // and not in a shared string table.
    const auto strings = zipEntry(out, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(strings);
    EXPECT_TRUE(strings->contains("<t>Made in Earth</t>"));
    EXPECT_TRUE(strings->contains("<t>#</t>"));

    Settings settings;
    // Without row numbers the table loses its first column, so below the heading row starts with
    // Name and a list row has nine fields.
    settings.excel.numberOfRow = false;
    settings.excel.useList2 = false;
    settings.excel.addString = true;
    const QString prop = dir.filePath(QStringLiteral("prop.dat"));
    writeBytes(prop, settingsfile::writeSettings(settings, QDateTime::currentDateTime()));
    const QString custom = dir.filePath(QStringLiteral("custom.xlsx"));
    run = runCli({QStringLiteral("export-xlsx"), list, custom, QStringLiteral("--settings"), prop},
                 config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    QString error;
    const QString csv = convertWithOffice(
        custom, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("csv"),
        dir.path(), &error);
    ASSERT_FALSE(csv.isEmpty()) << error.toStdString();
    const std::vector<QStringList> rows = readCsv(readBytes(csv));
    // One heading row, three list rows, a blank row and two information rows make seven. So
    // rows[6] is sheet row 7, and its value(2) is column C.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("Name"));
    EXPECT_EQ(rows[1].value(0), QStringLiteral("Калинка.kar"));
    EXPECT_EQ(rows[1].size(), 9);
    EXPECT_EQ(rows[6].value(2), QStringLiteral("Karaoke"));
}

TEST_F(ExportCli, OfficeSuiteReadsTheDocumentOfTheExportView)
{
    const QString out = dir.filePath(QStringLiteral("list.docx"));
    const CliRun run = runCli({QStringLiteral("export-docx"), list, out}, config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QString error;
    const QString txt = convertWithOffice(out, QStringLiteral("txt:Text (encoded):UTF8"),
                                          QStringLiteral("txt"), dir.path(), &error);
    ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
    QString text = QString::fromUtf8(readBytes(txt));
    // A byte-order mark left in front would make the first line non-empty even with an empty
    // title, and the title check below would prove nothing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // The title and one line for each of the three list rows, so lines[3] is list row 3. The
    // assertion also guards the indexing that follows.
    ASSERT_GE(lines.size(), 4);
    EXPECT_FALSE(lines[0].isEmpty()); // the title line
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Калинка.kar"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("r3c3"))) << lines[3].toStdString();
}

TEST_F(ExportCli, FailuresAreReported)
{
    const QString out = dir.filePath(QStringLiteral("x.xlsx"));
    CliRun run = runCli(
        {QStringLiteral("export-xlsx"), dir.filePath(QStringLiteral("missing.sgl")), out}, config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.isEmpty());
    // The next run uses the same path, so a file left by either failed export would be noticed.
    EXPECT_FALSE(QFile::exists(out));

    run = runCli({QStringLiteral("export-xlsx"), empty, out}, config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no rows to export"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // The folder does not exist and the export does not make it: the run fails, and the message
    // has to name the path.
    run = runCli(
        {QStringLiteral("export-docx"), list, dir.filePath(QStringLiteral("no folder/x.docx"))},
        config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no folder/x.docx"))) << run.err.toStdString();

    // The output path is left out, which gives the usage text and the same exit code as a failed
    // export.
    run = runCli({QStringLiteral("export-docx"), list}, config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage:")));

    // With no table the document holds the text window's no-data text.
    const QString noData = dir.filePath(QStringLiteral("empty.docx"));
    // An empty list is an error for export-xlsx above but not for export-docx, which still writes
    // a document.
    run = runCli({QStringLiteral("export-docx"), empty, noData}, config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto document = zipEntry(noData, "word/document.xml");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->contains(textout::kNoData.toUtf8()));
}

TEST_F(ExportCli, ImportOfTheExportedWorkbookGivesTheListBack)
{
    Catalogue original = sampleCatalogue(40);
    original.setCell(Column::SongName, 7, QStringLiteral("Ой, мороз, морозі"));
    // Leading zeros show whether the value stays text on the way: as a number it would come back
    // as 12. The neighbouring rows try commas with Cyrillic letters, and an empty cell.
    original.setCell(Column::Size, 8, QStringLiteral("0012"));
    original.setCell(Column::Comments, 9, QString());
    writeBytes(list, listfile::serialize(original));
    const QString workbook = dir.filePath(QStringLiteral("list.xlsx"));
    CliRun run = runCli({QStringLiteral("export-xlsx"), list, workbook}, config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString back = dir.filePath(QStringLiteral("back.sgl"));
    run = runCli({QStringLiteral("import"), workbook, QStringLiteral("--out"), back}, config);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Import from Ms Excel file 40 record(s)"));
    Catalogue imported;
    ASSERT_TRUE(listfile::openListFile(imported, back).ok());
    imported.RefreshTable();
    ASSERT_EQ(imported.rowCount(), 40);
    // Row 0 holds the headings and column 0 is left out of the comparison, so both loops begin at
    // 1. The failure text gives the row first, while cell() takes the column first.
    for (int r = 1; r <= 40; ++r) {
        for (int c = 1; c < kColumnCount; ++c)
            EXPECT_EQ(imported.cell(c, r), original.cell(c, r)) << r << "," << c;
    }

    // A file that is no workbook is reported, and nothing is written.
    const QString none = dir.filePath(QStringLiteral("none.sgl"));
    run = runCli({QStringLiteral("import"), list, QStringLiteral("--out"), none}, config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is not an Excel"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

// A long export shows its progress on a terminal as a percentage redrawn in place on the
// same line and cleared at the end; piped, or with --quiet, it shows nothing.
TEST_F(ExportCli, ProgressShowsOnATerminalOnly)
{
    const QString large = dir.filePath(QStringLiteral("large.sgl"));
    writeBytes(large, listfile::serialize(sampleCatalogue(3000)));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    // runCliOnTerminal is given no configuration folder, unlike runCli, so the terminal runs have
    // to get it from the environment.
    qputenv("XDG_CONFIG_HOME", config.toUtf8());

    for (const char *command : {"export-xlsx", "export-docx", "export-text"}) {
        SCOPED_TRACE(command);
        // The three commands share one output name, so from the second run on each has to succeed
        // over the file the run before it left.
        const PtyRun shown = runCliOnTerminal({QString::fromLatin1(command), large, out});
        ASSERT_EQ(shown.exitCode, 0) << shown.output.toStdString();
        EXPECT_TRUE(shown.output.contains("\r100%")) << shown.output.toStdString();
        EXPECT_FALSE(shown.output.contains('\n')) << "the percentage stays on its line";
        // Five blanks between two carriage returns cover the four characters of 100% and bring the
        // cursor back to the start of the line.
        EXPECT_TRUE(shown.output.endsWith("\r     \r")) << "and is cleared";

        const PtyRun quiet = runCliOnTerminal(
            {QString::fromLatin1(command), large, out, QStringLiteral("--quiet")});
        ASSERT_EQ(quiet.exitCode, 0);
        EXPECT_EQ(quiet.output, QByteArray());

        const CliRun piped = runCli({QString::fromLatin1(command), large, out}, config);
        ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        EXPECT_EQ(piped.err, QString());
        EXPECT_EQ(piped.out, QString());
    }

    const QString back = dir.filePath(QStringLiteral("back.sgl"));
    // The loop ends with export-text, so out has to be written as a workbook again before the
    // import can read it.
    ASSERT_EQ(runCli({QStringLiteral("export-xlsx"), large, out}, config).exitCode, 0);
    const PtyRun imported = runCliOnTerminal({QStringLiteral("import"), out, "--out", back});
    ASSERT_EQ(imported.exitCode, 0) << imported.output.toStdString();
    EXPECT_TRUE(imported.output.contains("\r100%")) << imported.output.toStdString();
    EXPECT_TRUE(imported.output.contains("\r     \rImport from Ms Excel file 3000 record(s)"))
        << "the result stands on a clean line";
}
