// Workbooks written by a real office suite (LibreOffice, headless) read back by our readers.
#include "cell_value_print.h"
#include "core/office/excel_import.h"
#include "core/office/workbook_reader.h"
#include "support/office_suite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The quotes round 2 make it text, unlike the bare 1 and 3. That also puts text in column A of the
// second-to-last row, where the import refuses a number. "Ой, мороз" is quoted because it contains
// the separator.
const char *kCsv = "№,Name,Название,Count,When,Flag\n"
                   "1,song.kar,Калинка,42,2024-03-15,TRUE\n"
                   "\"2\",два.kar,\"Ой, мороз\",3.5,,FALSE\n"
                   "3,три.kar,Тройка,-7,,\n";

// Converts the csv into every format once for the whole suite.
class OfficeSuite : public ::testing::TestWithParam<const char *>
{
protected:
    // An early return leaves s_ready false, and SetUp then skips each test instead of failing it.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        if (officeSuiteProgram().isEmpty())
            return;
        const QString csv = s_dir->filePath(QStringLiteral("songs.csv"));
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(kCsv);
        // Closing flushes the text to disk before another process reads it.
        f.close();
        // The part before the colon is the file extension and the rest names the export filter, so
        // "xls:MS Excel 97" gives songs.xls.
        for (const char *target : {"xlsx", "xls:MS Excel 97", "ods"}) {
            QString error;
            // The result is not checked here. SetUp looks for the file instead, so a format that
            // was not written fails only its own tests. The tests rely on this import keeping
            // quoted fields as text while turning 2024-03-15 into a date and TRUE into a truth
            // value.
            convertWithOfficeSuite(
                csv, QString::fromLatin1(target), QString::fromLatin1(target).section(u':', 0, 0),
                s_dir->path(), &error,
                {QStringLiteral(
                    "--infilter=Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true")});
        }
        s_ready = true;
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir also removes the folder with the converted files.
        delete s_dir;
        s_dir = nullptr;
    }
    // A skip or a failed ASSERT in here keeps the test body from running, so the tests can take
    // m_path as an existing file.
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        m_path = s_dir->filePath(QStringLiteral("songs.") + QString::fromLatin1(GetParam()));
        ASSERT_TRUE(QFile::exists(m_path)) << "LibreOffice did not write " << m_path.toStdString();
    }

    // Static because gtest builds a new fixture object for each test, while the converted files
    // are shared.
    static QTemporaryDir *s_dir;
    // True once the conversions have been attempted, whatever their outcome.
    static bool s_ready;
    QString m_path;
};

QTemporaryDir *OfficeSuite::s_dir = nullptr;
bool OfficeSuite::s_ready = false;

TEST_P(OfficeSuite, ValuesAndKindsComeBack)
{
    const SheetResult r = readWorkbook(m_path);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    const ValueArray &v = r.values;
    // The header and three records make 4 rows. The blank fields at the end of the last record do
    // not reduce the extent, since other rows fill those columns.
    EXPECT_EQ(v.lastRow(), 4);
    EXPECT_EQ(v.lastColumn(), 6);
    EXPECT_EQ(v.value(1, 1), CellValue::ofText(QStringLiteral("№")));
    EXPECT_EQ(v.value(1, 3), CellValue::ofText(QStringLiteral("Название")));
    EXPECT_EQ(v.value(2, 1), CellValue::ofNumber(1));
    EXPECT_EQ(v.value(3, 1), CellValue::ofText(QStringLiteral("2"))); // quoted in the csv
    EXPECT_EQ(v.value(4, 4), CellValue::ofNumber(-7));
    EXPECT_EQ(v.value(3, 2), CellValue::ofText(QStringLiteral("два.kar")));
    EXPECT_EQ(v.value(3, 3), CellValue::ofText(QStringLiteral("Ой, мороз")));
    EXPECT_EQ(v.value(2, 4), CellValue::ofNumber(42));
    EXPECT_EQ(v.value(3, 4), CellValue::ofNumber(3.5));
    // The date must keep its date kind as well as its day number, 45366 for 2024-03-15.
    EXPECT_EQ(v.value(2, 5), CellValue::ofDate(45366));
    EXPECT_TRUE(v.value(3, 5).isEmpty());
    EXPECT_EQ(v.value(2, 6), CellValue::ofTruth(true));
    EXPECT_EQ(v.value(3, 6), CellValue::ofTruth(false));
}

// "№" in A1 makes column A the numbering, so the other sheet columns move one to the left: Count,
// sheet column 4, is table column 3.
TEST_P(OfficeSuite, ImportsIntoTheCatalogue)
{
    Catalogue cat;
    const QLocale de(QLocale::German, QLocale::Germany);
    const ImportResult result = importWorkbook(m_path, cat, de, {});
    ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(cat.cell(0, 0), "#");
    EXPECT_EQ(cat.cell(2, 0), QStringLiteral("Название"));
    EXPECT_EQ(cat.cell(0, 2), "2");
    EXPECT_EQ(cat.cell(1, 3), QStringLiteral("три.kar"));
    EXPECT_EQ(cat.cell(3, 1), "42");
    // The number 3.5 takes the German decimal comma on its way into the table.
    EXPECT_EQ(cat.cell(3, 2), "3,5");
    EXPECT_EQ(cat.cell(4, 1), de.toString(QDate(2024, 3, 15), QLocale::ShortFormat));
}

// Sheets of their own, written by LibreOffice as .xls, .xlsx and .ods: every format gives
// the same values and the same import. A cell is "s:TEXT" (a text cell, "s:" an empty
// text), "f:FORMULA" (LibreOffice computes it) or "" (no cell).
struct SheetCase {
    // Used only as a trace message, so unlike a parameterised test's name it may contain blanks.
    const char *name;
    std::vector<std::vector<QString>> cells;
    // Can be smaller than the longest row of cells, because empty texts at the end do not count.
    int lastColumn; // of the value array
    // No value means that the import must succeed.
    std::optional<ImportErrorKind> failure;
    int records; // the import's data rows (with a failure: those it had begun)
    std::vector<std::tuple<int, int, QString>> tableCells =
        {}; // column, row, text after the import
};

// Builds a flat OpenDocument sheet, a single XML text that LibreOffice converts to each format.
// Unlike the csv it can tell an empty text cell from no cell and can hold formulas.
QString flatOds(const std::vector<std::vector<QString>> &cells)
{
    QString rows;
    for (const auto &row : cells) {
        rows += QStringLiteral("<table:table-row>");
        for (const QString &cell : row) {
            if (cell.startsWith(u"s:")) {
                // Escaping keeps characters such as & and < from breaking the XML.
                const QString text = cell.mid(2).toHtmlEscaped();
                rows += text.isEmpty()
                    ? QStringLiteral("<table:table-cell office:value-type=\"string\"/>")
                    : QStringLiteral("<table:table-cell office:value-type=\"string\">"
                                     "<text:p>%1</text:p></table:table-cell>")
                          .arg(text);
            } else if (cell.startsWith(u"f:")) {
                // No result is stored with the formula, so LibreOffice has to compute it. The "="
                // stays in the text: "f:=1/0" becomes "of:=1/0".
                rows += QStringLiteral("<table:table-cell table:formula=\"of:%1\"/>")
                            .arg(cell.mid(2).toHtmlEscaped());
            } else {
                // A blank still needs its element, or the cells after it would move left.
                rows += QStringLiteral("<table:table-cell/>");
            }
        }
        rows += QStringLiteral("</table:table-row>");
    }
    // The rows go in through a single arg call, so a percent sign inside a cell is not taken for
    // another placeholder.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body>"
               "<office:spreadsheet><table:table "
               "table:name=\"Sheet1\">%1</table:table></office:spreadsheet>"
               "</office:body></office:document>")
        .arg(rows);
}

std::vector<QString> row(std::initializer_list<const char *> cells)
{
    std::vector<QString> out;
    for (const char *c : cells)
        out.push_back(QString::fromUtf8(c));
    return out;
}

std::vector<SheetCase> sheetCases()
{
    // An .xls record holds at most 8224 bytes, and longer strings carry on in further records. At
    // two bytes a character this text needs 19600.
    const QString longText = QString(9800, QChar(0x0416)); // Ж
    QString mixedText;
    // Alternates Latin and Cyrillic words. Three rounds add 14 characters and the length is tested
    // before each addition, so the text ends at 20001, slightly over the limit.
    for (int i = 0; mixedText.size() < 20000; ++i)
        mixedText += (i % 3 == 0) ? QStringLiteral("abc ") : QStringLiteral("Ёлка ");
    const auto header = row(
        {"s:#", "s:Name", "s:Location", "s:Song", "s:Singer", "s:Made by", "s:Comments"});
    // The header stops before "Comments": only the rows' empty texts stand in column G.
    std::vector<std::vector<QString>> emptyComments{
        std::vector<QString>(header.begin(), header.end() - 1)};
    for (int r = 1; r <= 4; ++r)
        emptyComments.push_back({QStringLiteral("s:%1").arg(r),
                                 QStringLiteral("s:song%1.kar").arg(r), "s:/m/", "s:Song", "s:Band",
                                 "s:Me", "s:"});
    // Each case has text in A and B of its second-to-last row, so the import's shape checks pass.
    // The error case has its 1/0 in C3, which is why it ends in ErrorValue after two rows were
    // begun.
    return {
        {"empty texts are empty cells", emptyComments, 6, std::nullopt, 4},
        {"long texts come back whole",
         {header,
          {"s:1", QStringLiteral("s:") + longText, QStringLiteral("s:") + mixedText, "s:x"},
          row({"s:2", "s:b", "s:c", "s:d"})},
         7,
         std::nullopt,
         2},
        {"truth values are texts",
         {header, row({"s:1", "s:a", "f:=TRUE()", "f:=1=2"}), row({"s:2", "s:b", "s:c", "s:d"}),
          row({"s:3", "s:b", "s:c", "s:d"})},
         7,
         std::nullopt,
         3,
         {{2, 1, QStringLiteral("True")}, {3, 1, QStringLiteral("False")}}},
        {"an error value stops the import at its cell",
         {header, row({"s:1", "s:a", "s:b"}), row({"s:2", "s:a", "f:=1/0"}),
          row({"s:3", "s:a", "s:b"})},
         // the second data row stops at its error: the rows filled so far stay
         7,
         ImportErrorKind::ErrorValue,
         2,
         {{1, 2, QStringLiteral("a")}, {2, 2, QString()}}},
    };
}

TEST(OfficeSuiteSheets, EveryFormatGivesTheSameValuesAndImport)
{
    if (officeSuiteProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    int n = 0;
    for (const SheetCase &c : sheetCases()) {
        SCOPED_TRACE(c.name);
        // A new number for each case keeps its converted files from overwriting those of an
        // earlier case.
        const QString fods = dir.filePath(QStringLiteral("case%1.fods").arg(++n));
        QFile f(fods);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(flatOds(c.cells).toUtf8());
        f.close();
        // The first format read, xls, becomes the reference for the other two.
        std::optional<ValueArray> first;
        QStringList firstTable;
        for (const char *target : {"xls:MS Excel 97", "xlsx:Calc MS Excel 2007 XML", "ods"}) {
            SCOPED_TRACE(target);
            const QString format = QString::fromLatin1(target).section(u':', 0, 0);
            QString error;
            const QString path = convertWithOfficeSuite(fods, QString::fromLatin1(target), format,
                                                        dir.path(), &error);
            ASSERT_FALSE(path.isEmpty()) << error.toStdString();
            const SheetResult sheet = readWorkbook(path);
            ASSERT_TRUE(sheet.ok()) << sheet.error->message.toStdString();
            EXPECT_EQ(sheet.values.lastRow(), static_cast<int>(c.cells.size()));
            EXPECT_EQ(sheet.values.lastColumn(), c.lastColumn);
            for (size_t r = 0; r < c.cells.size(); ++r) {
                for (size_t col = 0; col < c.cells[r].size(); ++col) {
                    const QString &cell = c.cells[r][col];
                    // Formula cells have no expected text here; they are checked through
                    // tableCells and by comparing the formats.
                    if (cell.startsWith(u"s:")) {
                        EXPECT_EQ(sheet.values.value(int(r) + 1, int(col) + 1).text, cell.mid(2))
                            << r << col;
                    }
                }
            }
            Catalogue catalogue;
            const ImportResult imported = importValues(sheet.values, catalogue, QLocale::c(), {});
            // Comparing optionals covers both outcomes: an unexpected failure and a missing one
            // each show as a difference.
            EXPECT_EQ(imported.error ? std::optional(imported.error->kind) : std::nullopt,
                      c.failure);
            EXPECT_EQ(catalogue.rowCount(), c.records);
            for (const auto &[column, r, text] : c.tableCells)
                EXPECT_EQ(catalogue.cell(column, r), text);
            // Row 0 is included, so the headings are compared between formats along with the data.
            QStringList table;
            for (int r = 0; r <= catalogue.rowCount(); ++r) {
                const TableRow cells = catalogue.tableRow(r);
                table << QStringList(cells.begin(), cells.end()).join(u'|');
            }
            if (!first) {
                first = sheet.values;
                firstTable = table;
                continue;
            }
            EXPECT_EQ(table, firstTable);
            // Running to the first format's extent is enough, since both extents were already
            // checked against the case.
            for (int r = 1; r <= first->lastRow(); ++r) {
                for (int col = 1; col <= first->lastColumn(); ++col)
                    EXPECT_EQ(sheet.values.value(r, col), first->value(r, col)) << r << "," << col;
            }
        }
    }
}

// These are the extensions SetUp appends to "songs."; each needs a matching target in
// SetUpTestSuite.
INSTANTIATE_TEST_SUITE_P(LibreOffice, OfficeSuite, ::testing::Values("xlsx", "xls", "ods"));

} // namespace
