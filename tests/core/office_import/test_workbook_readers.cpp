/*
 * Writes small workbooks and plain byte files to a temporary directory and checks what the readers
 * make of them: typed cell values and the used range, or the kind of error. The fixture's helpers
 * return a path, readWorkbook chooses a reader from the content of that file, and the result
 * carries either values or an error, so tests check ok() before they look at cells. Limits are
 * lowered through ReadLimits where small inputs should reach them. The .xls test works
 * differently: it alters the bytes of a seed workbook in memory and passes them straight to
 * readBiff8.
 */
#include "cell_value_print.h"
#include "core/office/biff8_reader.h"
#include "core/office/import_messages.h"
#include "core/office/workbook_reader.h"
#include "core/office/xlsx_reader.h"
#include "zip_builder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::testing;

namespace {

// GoogleTest builds a new fixture for each test, so each has its own directory and file names need
// to be unique only within one test.
class Readers : public ::testing::Test
{
protected:
    // Packs the entries into a zip and returns its path. A failed write is reported by EXPECT and
    // the test goes on, since a function with a return value cannot use ASSERT.
    QString write(const QString &name, const ZipEntries &entries)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeZip(path, entries));
        return path;
    }
    // For content that is no intact zip. The QFile closes when the function returns, so the bytes
    // are on disk before the path is used.
    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Deletes the directory and the files in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// A cell's s attribute is an index into cellXfs, not a format id: s="1" leads to built-in format
// 14, s="2" to the custom date 164, s="3" to 165 and s="4" to number format 4. New entries belong
// at the end, or the styles used in the tests shift.
const char *kStyles =
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;d&quot;0.00\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"4\"/></cellXfs>";

TEST_F(Readers, XlsxCellKinds)
{
    // The second string is split into runs and carries phonetic text, which must not become part
    // of the value.
    const QByteArray strings =
        "<si><t>Калинка</t></si>"
        "<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space=\"preserve\">runs </t></r>"
        "<rPh><t>ignored</t></rPh></si>";
    const QByteArray data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"D1\" "
        "t=\"str\"><f>A1</f><v>formula</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>42.5</v></c><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\" "
        "t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"D2\" s=\"1\"><v>45366</v></c><c r=\"E2\" s=\"2\"><v>45366.25</v></c>"
        "<c r=\"F2\" s=\"3\"><v>7</v></c><c r=\"G2\" s=\"4\"><v>1E3</v></c><c r=\"H2\" "
        "t=\"d\"><v>2024-03-15T06:00:00</v></c></row>"
        // Cells and rows without references follow the previous ones; an empty cell is not used.
        "<row><c><v>1</v></c><c/><c><v>3</v></c></row>"
        "<row r=\"5\"><c r=\"B5\" s=\"0\"/></row>";
    const SheetResult r = readWorkbook(write("kinds.xlsx", xlsxParts(data, strings, kStyles)));
    // The streamed message is evaluated only on failure, so reading the error here is valid
    // although a successful result has none.
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    const ValueArray &v = r.values;
    // Row 5 holds just a styled cell without a value, so the used range ends at row 3.
    EXPECT_EQ(v.lastRow(), 3);
    EXPECT_EQ(v.lastColumn(), 8);
    EXPECT_EQ(v.value(1, 1), CellValue::ofText(QStringLiteral("Калинка")));
    // The runs are joined in order, and the space at the end survives.
    EXPECT_EQ(v.value(1, 2), CellValue::ofText(QStringLiteral("Rich runs ")));
    EXPECT_EQ(v.value(1, 3), CellValue::ofText(QStringLiteral("inline")));
    // For a formula cell the stored result is taken, not the formula text "A1".
    EXPECT_EQ(v.value(1, 4), CellValue::ofText(QStringLiteral("formula")));
    EXPECT_EQ(v.value(2, 1), CellValue::ofNumber(42.5));
    EXPECT_EQ(v.value(2, 2), CellValue::ofTruth(true));
    EXPECT_EQ(v.value(2, 3), CellValue::ofError(QStringLiteral("#DIV/0!")));
    EXPECT_EQ(v.value(2, 4), CellValue::ofDate(45366));
    // Style 2 reaches the custom code dd/mm/yyyy, so a date is recognised by its format code and
    // not just by a built-in id.
    EXPECT_EQ(v.value(2, 5), CellValue::ofDate(45366.25));
    EXPECT_EQ(v.value(2, 6), CellValue::ofNumber(7)); // "d" in quotes is literal text
    // Exponent notation is accepted in a value: 1E3 is 1000.
    EXPECT_EQ(v.value(2, 7), CellValue::ofNumber(1000));
    // An ISO date text gives the same serial as a number with a date style: six of 24 hours are
    // 0.25 of a day.
    EXPECT_EQ(v.value(2, 8), CellValue::ofDate(45366.25));
    EXPECT_EQ(v.value(3, 1), CellValue::ofNumber(1));
    // The empty cell takes up column 2 but holds no value, which is why the next one lands in
    // column 3.
    EXPECT_TRUE(v.value(3, 2).isEmpty());
    EXPECT_EQ(v.value(3, 3), CellValue::ofNumber(3));
    EXPECT_EQ(dateTimeOfSerial(45366.25), QDateTime(QDate(2024, 3, 15), QTime(6, 0)));
}

// Both cells store 0, but only A1 has a date style. In the 1904 system serial 0 means 1 January
// 1904.
TEST_F(Readers, XlsxDate1904System)
{
    const QByteArray data =
        "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\"><v>0</v></c></row>";
    const SheetResult r = readWorkbook(
        write("d1904.xlsx", xlsxParts(data, {}, kStyles, "<workbookPr date1904=\"1\"/>")));
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // dateTimeOfSerial is not told the workbook's date system, so the reader must already have
    // moved the serial to the common one, where this day is 1462.
    EXPECT_EQ(dateTimeOfSerial(r.values.value(1, 1).number).date(), QDate(1904, 1, 1));
    // Without a date style the number must stay as stored; shifting it would turn 0 into 1462.
    EXPECT_EQ(r.values.value(1, 2), CellValue::ofNumber(0));
}

TEST(DateFormats, BuiltInAndCustom)
{
    struct Case {
        int id;
        const char *code;
        bool date;
    };
    // An empty code leaves the decision to the built-in id; a given code overrides it, as the last
    // case shows, where id 14 with "General" is no date. Letters in quotes, after a backslash or
    // in a colour such as [Red] must not count as date parts, while [h] must, and a locale mark
    // such as [$-419] must not hide the date code after it.
    const Case cases[] = {
        {14, "", true},
        {22, "", true},
        {45, "", true},
        {47, "", true},
        {0, "", false},
        {13, "", false},
        {23, "", false},
        {49, "", false},
        {164, "dd.mm.yyyy", true},
        {164, "[$-419]d mmmm yyyy", true},
        {164, "h:mm AM/PM", true},
        {164, "[h]:mm:ss", true},
        {164, "[Red]0.00", false},
        {164, "#,##0 \"руб.\"", false},
        {164, "General", false},
        {164, "0.00E+00", false},
        {164, "\\d0", false},
        {164, "\"TRUE\";\"TRUE\";\"FALSE\"", false},
        {14, "General", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDateFormat(c.id, QString::fromUtf8(c.code)), c.date) << c.id << " " << c.code;
}

TEST_F(Readers, OdsCellsRepeatsAndText)
{
    // Row 1 sits inside a header-rows group and must be read like other rows. The second row
    // stands for three equal ones, and its last cell repeats emptiness up to the sheet's edge.
    const QByteArray table =
        "<table:table-column table:number-columns-repeated=\"5\"/>"
        "<table:table-header-rows><table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>Один<text:s "
        "text:c=\"2\"/>два</text:p>"
        "<text:p>line<text:line-break/>break <text:span>span</text:span></text:p>"
        "<office:annotation><text:p>a comment</text:p></office:annotation></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" "
        "office:value=\"2.5\"><text:p>2,5</text:p></table:table-cell>"
        "<table:covered-table-cell/>"
        "<table:table-cell office:value-type=\"boolean\" "
        "office:boolean-value=\"true\"><text:p>TRUE</text:p></table:table-cell>"
        "</table:table-row></table:table-header-rows>"
        "<table:table-row table:number-rows-repeated=\"3\">"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-15\"/>"
        "<table:table-cell office:value-type=\"time\" office:time-value=\"PT18H00M00S\"/>"
        "<table:table-cell office:value-type=\"float\" office:value=\"0\" "
        "calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"16380\"/></table:table-row>"
        // The empty rows and columns office suites write to the sheet's end cost nothing.
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>";
    const SheetResult r = readWorkbook(write("cells.ods", odsParts(table)));
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    const ValueArray &v = r.values;
    // One header row plus three repeated rows. The 1,048,570 empty repeats after them do not count
    // as used.
    EXPECT_EQ(v.lastRow(), 4);
    EXPECT_EQ(v.lastColumn(), 5);
    // text:s stands for as many spaces as its count says, here two. Paragraphs and line breaks
    // both become a line feed, span text is kept and the annotation is left out.
    EXPECT_EQ(v.value(1, 1), CellValue::ofText(QStringLiteral("Один  два\nline\nbreak span")));
    // The number comes from office:value; the displayed "2,5" depends on the locale and is not
    // parsed.
    EXPECT_EQ(v.value(1, 2), CellValue::ofNumber(2.5));
    EXPECT_EQ(v.value(1, 3), CellValue::ofNumber(2.5));
    // A covered cell, hidden under a merged one, still takes up column 4, so the boolean falls in
    // column 5.
    EXPECT_TRUE(v.value(1, 4).isEmpty());
    EXPECT_EQ(v.value(1, 5), CellValue::ofTruth(true));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(v.value(row, 1), CellValue::ofDate(45366));
        // A time of day is a fraction of a day: 18 of 24 hours are 0.75.
        EXPECT_EQ(v.value(row, 2), CellValue::ofDate(0.75));
        // The calcext error type wins over the float type and the value 0 that stand beside it,
        // and the error's name comes from the displayed text.
        EXPECT_EQ(v.value(row, 3), CellValue::ofError(QStringLiteral("#DIV/0!")));
    }
    // Four rows of five columns: the storage may cover the used range, but not the repeated empty
    // cells.
    EXPECT_LE(v.cellCount(), 20);
}

// Runs the same decoding through shared strings, rich text runs, inline text and formula results,
// since each of them can carry these escapes.
TEST_F(Readers, XlsxEscapedCharactersAreDecoded)
{
    // "_xHHHH_" is the character HHHH; "_x005F_" an underscore whose sequence stays text.
    const QByteArray strings =
        "<si><t>tab_x0009_here</t></si><si><t>_x005F_x0041_ stays</t></si>"
        "<si><r><t>run_x0041_</t></r><r><t>_x12_ _xZZZZ_ _x0042</t></r></si>";
    const QByteArray data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" "
        "t=\"inlineStr\"><is><t>in_x000A_line</t></is></c>"
        "<c r=\"E1\" t=\"str\"><f>A1</f><v>_x0043_</v></c></row>";
    const SheetResult r = readWorkbook(write("escapes.xlsx", xlsxParts(data, strings)));
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.values.value(1, 1).text, QStringLiteral("tab\there"));
    // Decoding goes through the text once: "_x005F_" yields an underscore, and the "x0041_" behind
    // it is not joined with it and decoded again.
    EXPECT_EQ(r.values.value(1, 2).text, QStringLiteral("_x0041_ stays"));
    // The first run ends in a complete escape and gives "runA". The other three stay as text: too
    // few digits, no hexadecimal digits, and no closing underscore.
    EXPECT_EQ(r.values.value(1, 3).text, QStringLiteral("runA_x12_ _xZZZZ_ _x0042"));
    EXPECT_EQ(r.values.value(1, 4).text, QStringLiteral("in\nline"));
    EXPECT_EQ(r.values.value(1, 5).text, QStringLiteral("C"));
}

TEST_F(Readers, PartsLargerThanOneBufferAreReadWhole)
{
    // Parts of a few hundred kilobytes: the XML reader fills its buffer many times over.
    constexpr int kRows = 4000;
    QByteArray sheetData, strings, table;
    for (int r = 1; r <= kRows; ++r) {
        const QByteArray n = QByteArray::number(r);
        // Shared strings are counted from 0 and rows from 1, so row 4000 refers to string 3999.
        sheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>"
            + QByteArray::number(r - 1) + "</v></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
        strings += "<si><t>Песня номер " + n + "</t></si>";
        table +=
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Песня номер "
            + n
            + "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" "
              "office:value=\""
            + n + "\"/></table:table-row>";
    }
    // A part may unpack far beyond the free allowance as long as it packs no tighter
    // than a workbook does.
    ReadLimits tight;
    // The test parts are far larger than 16 KiB, so they go past the free allowance and have to
    // pass on their packing ratio.
    tight.inflate.freeBytes = 16 * 1024;
    // Both files are written before the loop starts, and both must lead to the same values
    // although one uses shared strings and the other text in its cells.
    for (const QString &path : {write("large.xlsx", xlsxParts(sheetData, strings)),
                                write("large.ods", odsParts(table))}) {
        SCOPED_TRACE(path.toStdString());
        const SheetResult r = readWorkbook(path, tight);
        ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
        EXPECT_EQ(r.values.lastRow(), kRows);
        EXPECT_EQ(r.values.lastColumn(), 2);
        // The last row is checked because it is the one lost if reading ended after an early
        // buffer.
        EXPECT_EQ(r.values.value(kRows, 1),
                  CellValue::ofText(QStringLiteral("Песня номер %1").arg(kRows)));
        EXPECT_EQ(r.values.value(kRows, 2), CellValue::ofNumber(kRows));
    }
}

// Each input breaks one kind of bound: the sheet's edge, the number of cells, or the unpacked size
// of a part. All must end as TooLarge, not as damage.
TEST_F(Readers, HostileSizesFailClearly)
{
    ReadLimits small;
    // Low enough for tiny files to reach: "manycells" uses only A1 and CCC2, but CCC is column
    // 2109, so the range spans 2 * 2109 = 4218 cells.
    small.maxCells = 1000;
    small.inflate.freeBytes = 64 * 1024;
    struct Case {
        const char *name;
        ZipEntries entries;
    };
    // Larger than the 64 KiB allowed freely, and it packs far tighter than real cells do, so the
    // ratio check applies.
    const QByteArray filler(200 * 1024, ' '); // compresses to almost nothing
    // XFE is column 16,385 and A1048577 lies in row 1,048,577, each one past the last that an
    // .xlsx sheet has. "repeats" asks for a million rows of a thousand cells, a billion values
    // from a few bytes of markup.
    const Case cases[] = {
        {"beyond.xlsx", xlsxParts("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")},
        {"deep.xlsx", xlsxParts("<row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row>")},
        {"manycells.xlsx",
         xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c "
                   "r=\"CCC2\"><v>1</v></c></row>")},
        {"bomb.xlsx", xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + filler)},
        {"repeats.ods",
         odsParts("<table:table-row table:number-rows-repeated=\"1000000\">"
                  "<table:table-cell table:number-columns-repeated=\"1000\" "
                  "office:value-type=\"float\" office:value=\"1\"/>"
                  "</table:table-row>")},
        {"wide.ods",
         odsParts("<table:table-row><table:table-cell table:number-columns-repeated=\"20000\""
                  " office:value-type=\"string\"><text:p>x</text:p></table:table-cell></"
                  "table:table-row>")},
        {"bomb.ods", odsParts(filler)},
    };
    for (const Case &c : cases) {
        const SheetResult r = readWorkbook(write(QString::fromLatin1(c.name), c.entries), small);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error->kind, ImportErrorKind::TooLarge)
            << c.name << ": " << r.error->message.toStdString();
        // A refused workbook must not hand over the rows read before the limit was met.
        EXPECT_EQ(r.values.lastRow(), 0);
    }
}

// Small .ods files that unfold into a deep nest or a huge text within one cell.
TEST_F(Readers, OdsCellTextIsBoundedInDepthAndLength)
{
    // Puts a short cell before the tested one, so the tested cell is B1. The expected error
    // message names that cell, which shows that the position is tracked and not just the first
    // cell assumed.
    const auto cell = [](const QByteArray &column, const QByteArray &paragraph) {
        return "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a</text:p>"
               "</table:table-cell><table:table-cell"
            + column + "><text:p>" + paragraph + "</text:p></table:table-cell></table:table-row>";
    };
    // 60,000 nested spans: read without recursion, the text is whole.
    const SheetResult deep = readWorkbook(
        write("deep.ods",
              odsParts(cell("",
                            QByteArray("<text:span>").repeated(60000) + "deep"
                                + QByteArray("</text:span>").repeated(60000)))));
    ASSERT_TRUE(deep.ok()) << deep.error->message.toStdString();
    EXPECT_EQ(deep.values.value(1, 2), CellValue::ofText(QStringLiteral("deep")));

    // Exactly the limit is read; one character more stops the import, naming the cell.
    const ReadLimits limits;
    // One element that unfolds to 65,535 spaces. With "x" after it the text has 65,536 characters,
    // with "xy" 65,537, so the two sides of the limit differ by a single character.
    const QByteArray longestRun = "<text:s text:c=\"65535\"/>";
    const SheetResult full = readWorkbook(write("full.ods", odsParts(cell("", longestRun + "x"))),
                                          limits);
    ASSERT_TRUE(full.ok()) << full.error->message.toStdString();
    EXPECT_EQ(full.values.value(1, 2).text.size(), limits.maxCellText);

    // 60,000 runs of 65,535 spaces: four billion characters from a 4 KB zip.
    for (const auto &[name, paragraph] : {std::pair{"spaces.ods", longestRun.repeated(60000)},
                                          std::pair{"over.ods", longestRun + "xy"}}) {
        const SheetResult r = readWorkbook(write(name, odsParts(cell("", paragraph))), limits);
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.error->kind, ImportErrorKind::TooLarge);
        // The exact message is compared, so it must contain both the cell and the limit.
        EXPECT_EQ(r.error->message,
                  importmsg::cellTextTooLong(QStringLiteral("B1"), limits.maxCellText));
        EXPECT_EQ(r.values.lastRow(), 0);
    }
}

// Separates three outcomes: a path that cannot be opened, content that is no workbook at all, and
// a workbook or archive whose inside is broken.
TEST_F(Readers, DamagedAndForeignFilesFailClearly)
{
    struct Case {
        QString path;
        ImportErrorKind kind;
    };
    // The c element is never closed, so the XML is not well formed.
    ZipEntries badXml = xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");
    // Index 5 points past a table that holds a single string.
    ZipEntries badIndex = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>",
                                    "<si><t>only</t></si>");
    // A reference has its letters first, so "1A" names no cell.
    ZipEntries badRef = xlsxParts("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>");
    ZipEntries badNumber = xlsxParts("<row r=\"1\"><c r=\"A1\"><v>one</v></c></row>");
    ZipEntries noSheet = xlsxParts("");
    // Relies on the order in which xlsxParts lists its entries: the worksheet must stay the
    // fourth, or another part is removed.
    noSheet.erase(noSheet.begin() + 3); // the worksheet part itself
    QByteArray xlsx;
    {
        const QString p = write("whole.xlsx",
                                xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // An intact archive is read back so that half of it can serve as the cut file. A zip keeps
        // its directory at the end, so that half has lost it.
        xlsx = f.readAll();
    }
    // The files are written while this array is built, before any is read. The directory path
    // stands for something that exists but cannot be opened as a file.
    const Case cases[] = {
        {m_dir.filePath("missing.xlsx"), ImportErrorKind::CannotOpen},
        {m_dir.path(), ImportErrorKind::CannotOpen},
        {writeBytes("text.xlsx", "Name;Song\n"), ImportErrorKind::NotWorkbook},
        {writeBytes("empty.xls", ""), ImportErrorKind::NotWorkbook},
        {writeBytes("cut.xlsx", xlsx.left(xlsx.size() / 2)), ImportErrorKind::Damaged},
        {writeBytes("ole.xls",
                    QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x01')),
         ImportErrorKind::Damaged},
        {write("badxml.xlsx", badXml), ImportErrorKind::Damaged},
        {write("badindex.xlsx", badIndex), ImportErrorKind::Damaged},
        {write("badref.xlsx", badRef), ImportErrorKind::Damaged},
        {write("badnumber.xlsx", badNumber), ImportErrorKind::Damaged},
        {write("nosheet.xlsx", noSheet), ImportErrorKind::Damaged},
        {write("other.zip", {{QStringLiteral("readme.txt"), "hello"}}), ImportErrorKind::Damaged},
        {write("badxml.ods", odsParts("<table:table-row><table:table-cell>")),
         ImportErrorKind::Damaged},
    };
    for (const Case &c : cases) {
        const SheetResult r = readWorkbook(c.path);
        ASSERT_FALSE(r.ok()) << c.path.toStdString();
        EXPECT_EQ(r.error->kind, c.kind)
            << c.path.toStdString() << ": " << r.error->message.toStdString();
        // The message is meant for the user, so a kind without any text is not enough.
        EXPECT_FALSE(r.error->message.isEmpty());
    }
}

// Each file carries the extension of another format, so a choice made by name would pick the wrong
// reader.
TEST_F(Readers, FormatComesFromTheContentNotTheName)
{
    const QString xlsxAsOds = write(
        "really-xlsx.ods",
        xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"));
    const QString odsAsXls = write(
        "really-ods.xls",
        odsParts("<table:table-row><table:table-cell office:value-type=\"string\">"
                 "<text:p>y</text:p></table:table-cell></table:table-row>"));
    EXPECT_EQ(detectWorkbookFormat(xlsxAsOds), WorkbookFormat::Xlsx);
    EXPECT_EQ(detectWorkbookFormat(odsAsXls), WorkbookFormat::Ods);
    // Goes beyond detection: the reader that was chosen must also deliver the value.
    EXPECT_EQ(readWorkbook(xlsxAsOds).values.value(1, 1), CellValue::ofText(QStringLiteral("x")));
    EXPECT_EQ(readWorkbook(odsAsXls).values.value(1, 1), CellValue::ofText(QStringLiteral("y")));
}

} // namespace

// A workbook LibreOffice wrote as .xls (the xls fuzz target's seed, small enough that its
// workbook stream lives in the compound document's mini stream), whole and damaged.
TEST(Biff8Reader, DamagedWorkbooksAreRefusedWithTheirReason)
{
    // The path comes in as a macro that has to expand to a string literal, since QStringLiteral
    // accepts nothing else.
    QFile seed(QStringLiteral(SONGROVE_XLS_SEED));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray whole = seed.readAll();
    const SheetResult read = readBiff8(whole, QStringLiteral("seed.xls"));
    ASSERT_TRUE(read.ok()) << read.error->message.toStdString();
    // Shows that the seed itself is readable; otherwise the refusals below could have a cause
    // other than the damage done to it.
    EXPECT_GT(read.values.lastRow(), 1);

    // The length 8 is given because the pattern contains zero bytes, at which a plain C string
    // would end.
    const qsizetype bof = whole.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    // indexOf gives -1 when nothing is found, and the writes and cuts below would then use a wrong
    // offset.
    ASSERT_GT(bof, 0);
    // QByteArray copies on write, so changing this copy leaves the seed whole for the next cases.
    QByteArray older = whole;
    older[bof + 5] = 0x05; // a BIFF5 workbook
    QByteArray badHeader = whole;
    badHeader[30] = 0x07; // no valid sector size
    // Each case pairs its bytes with the exact reason expected. The older workbook has an intact
    // container and must fail on its version, with a reason of its own, while the other three fail
    // on the compound document.
    const struct {
        const char *name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"cut short", whole.left(bof + 40),
         QStringLiteral("the compound document structure is damaged")},
        {"older format", older, QStringLiteral("workbooks older than Excel 97 are not supported")},
        {"damaged header", badHeader, QStringLiteral("the compound document structure is damaged")},
        {"no compound document", QByteArray("not a workbook at all"),
         QStringLiteral("the compound document structure is damaged")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetResult r = readBiff8(c.bytes, QStringLiteral("bad.xls"));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->kind, ImportErrorKind::Damaged);
        // Compares the full message, built from the file name and the reason, so a refusal for a
        // different cause does not pass.
        EXPECT_EQ(r.error->message, importmsg::damaged(QStringLiteral("bad.xls"), c.reason));
        EXPECT_EQ(r.values.lastRow(), 0);
    }
}
