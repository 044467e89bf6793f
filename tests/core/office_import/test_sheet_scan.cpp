// The fast worksheet scanner against the full XML reader: it reads the plain shape
// itself, gives up on anything else, and either way the values come out the same.
#include "cell_value_print.h"
#include "core/office/xlsx_reader.h"
#include "core/office/xlsx_sheet_scan.h"
#include "core/office/zip_archive.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::testing;
using namespace Qt::StringLiterals;

namespace {

// Must stay above kCases: globals in one source file are initialised from top to bottom, and
// worksheet() reads this text while that table is being built.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps rows in a complete worksheet part. The prefix lands between the worksheet tag and
// sheetData, which is where cases put comments or broken tags that come before the data. Several
// cases then alter the result with replace(), so they depend on the exact spelling of these tags.
QByteArray worksheet(const QByteArray &sheetData,
                     const QByteArray &prefix = "<dimension ref=\"A1\"/>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
        + kMain + "\">" + prefix + "<sheetData>" + sheetData + "</sheetData></worksheet>";
}

// One worksheet with the outcome the fast scanner must report for it. Whether the import as a
// whole succeeds is not stored: that is settled by comparing the two readers.
struct ScanCase {
    const char *name;
    QByteArray sheet;
    SheetScan expected;
};

// What the scanner hands over, as a log of rows and cells, and how it ends.
struct Scanned {
    SheetScan outcome;
    // Holds entries such as "row 2" and "A2|||42.5|-": reference, type, style, value and inline
    // text. The texts are copies, so they outlive the scan.
    QStringList log;
};

// Runs the scanner alone, without an archive, shared strings or styles. A smaller chunkBytes makes
// it take the same bytes in more steps.
Scanned scan(const QByteArray &xml, qsizetype chunkBytes = kSheetScanChunk)
{
    Scanned scanned;
    const SheetScanHandler handler{
        [&](QByteArrayView r) {
            scanned.log << u"row "_s + QString::fromUtf8(r);
            return true;
        },
        [&](ScannedCell &cell) {
            // A dash marks a value or inline text that is absent, which keeps it distinct from one
            // that is present but empty.
            scanned.log << QStringList{QString::fromUtf8(cell.ref), QString::fromUtf8(cell.type),
                                       QString::fromUtf8(cell.style), cell.haveV ? cell.v : u"-"_s,
                                       cell.inlineText.value_or(u"-"_s)}
                               .join(u'|');
            // Returning false ends the scan as Stopped. Here it imitates a reader that refuses a
            // reference such as "1A"; a cell without a reference passes.
            return !cell.ref.startsWith("1");
        }};
    scanned.outcome = scanSheetCells(xml, handler, chunkBytes);
    return scanned;
}

// Reads the sheet through the whole .xlsx path, with one shared string and two cell styles, the
// second a date format. The worksheet part of a ready-made workbook is swapped for the given
// bytes, so the entry name must match the one xlsxParts uses.
SheetResult read(const QByteArray &sheet, XlsxSheetScan how)
{
    ZipEntries entries = xlsxParts("", "<si><t>shared</t></si>",
                                   "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>");
    for (auto &[name, data] : entries) {
        if (name == QLatin1String("xl/worksheets/data.xml"))
            data = sheet;
    }
    ZipArchive archive;
    // EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(archive.openBytes(zipBytes(entries)));
    return readXlsx(archive, QStringLiteral("case.xlsx"), {}, how);
}

// Covers what the scanner must manage itself: entities, single quotes, rich text runs, phonetic
// text to skip, line ends, and rows and cells without references, which follow the previous ones.
// PlainCellsCarryTheirValues spells out the expected values, so both must change together.
const QByteArray kPlainCells =
    "<row r=\"1\" spans=\"1:4\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>Калинка &amp; &lt;b&gt; "
    "&#1082;&#x41;</t></is></c>"
    "<c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" s=\"1\"><v>45366.5</v></c><c r=\"D1\" "
    "s=\"0\"/></row>\n"
    "<row r=\"2\"><c r=\"A2\"><v>42.5</v></c><c r=\"B2\" "
    "t=\"str\"><f>A1&amp;\"x\"</f><v>x_x0041_</v></c>"
    "<c t=\"b\"><v>1</v></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c></row>"
    "<row><c t='inlineStr'><is><r><rPr><b/><sz val=\"11\"/></rPr><t xml:space=\"preserve\">rich "
    "</t></r>"
    "<r><t>run_x005F_x0041_</t></r><rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh><phoneticPr "
    "fontId=\"1\"/></is></c>"
    "<c><is><t>a\r\nb\rc\td</t></is></c><c r=\"D3\" t=\"inlineStr\"><is><t/></is></c></row><row "
    "r=\"5\"/>";

// Damaged UTF-8 outweighs a stop: with a refused cell just before the bad bytes, the outcome is
// still Unsupported. After the sheet data, bad bytes still count, but markup is not checked, so a
// comment and mismatched tags there leave the scan Complete. In "raw control byte" the literal is
// split because "\x01b" would be read as the single character 0x1B.
const ScanCase kCases[] = {
    {"plain", worksheet(kPlainCells), SheetScan::Complete},
    {"empty sheet data", worksheet("").replace("<sheetData></sheetData>", "<sheetData/>"),
     SheetScan::Complete},
    {"bad reference stops", worksheet("<row><c r=\"1A\"><v>1</v></c></row>"), SheetScan::Stopped},
    {"comment before", worksheet(kPlainCells, "<!-- <sheetData> -->"), SheetScan::Unsupported},
    {"processing instruction", worksheet(kPlainCells, "<?pi <sheetData>?>"),
     SheetScan::Unsupported},
    {"broken tag before", worksheet(kPlainCells, "<cols></cols"), SheetScan::Unsupported},
    {"comment inside", worksheet("<row r=\"1\"><!-- x --><c r=\"A1\"><v>1</v></c></row>"),
     SheetScan::Unsupported},
    {"prefixed names",
     "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"" + kMain
         + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\">"
           "<x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>",
     SheetScan::Unsupported},
    {"other encoding", QByteArray(worksheet(kPlainCells)).replace("UTF-8", "ISO-8859-1"),
     SheetScan::Unsupported},
    {"unknown entity", worksheet("<row><c t=\"inlineStr\"><is><t>a&nbsp;b</t></is></c></row>"),
     SheetScan::Unsupported},
    {"forbidden character", worksheet("<row><c t=\"inlineStr\"><is><t>a&#1;b</t></is></c></row>"),
     SheetScan::Unsupported},
    {"raw control byte",
     worksheet("<row><c t=\"inlineStr\"><is><t>a\x01"
               "b</t></is></c></row>"),
     SheetScan::Unsupported},
    {"byte-order marks in texts",
     worksheet("<row><c t=\"inlineStr\"><is><t>\xEF\xBB\xBFplain</t></is></c>"
               "<c t=\"inlineStr\"><is><t>\xEF\xBB\xBF&amp;entity</t></is></c></row>"),
     SheetScan::Complete},
    {"damaged utf-8", worksheet("<row><c t=\"inlineStr\"><is><t>a\xC3(b</t></is></c></row>"),
     SheetScan::Unsupported},
    {"mismatched tags", worksheet("<row><c r=\"A1\"><v>1</c></v></row>"), SheetScan::Unsupported},
    {"unclosed", worksheet("<row><c r=\"A1\"><v>1</v></c>").replace("</sheetData></worksheet>", ""),
     SheetScan::Unsupported},
    {"bad attribute name", worksheet("<row r=\"1\" custom)ht=\"1\"><c r=\"A1\"><v>1</v></c></row>"),
     SheetScan::Unsupported},
    {"namespace declaration", worksheet("<row xmlns:a=\"urn:a\"><c r=\"A1\"><v>1</v></c></row>"),
     SheetScan::Unsupported},
    {"repeated attribute", worksheet("<row><c r=\"A1\" r=\"B1\"><v>1</v></c></row>"),
     SheetScan::Unsupported},
    {"text between cells", worksheet("<row>x<c r=\"A1\"><v>1</v></c></row>"),
     SheetScan::Unsupported},
    {"element inside v", worksheet("<row><c r=\"A1\"><v>1<b/></v></c></row>"),
     SheetScan::Unsupported},
    {"unknown child", worksheet("<row><c r=\"A1\"><v>1</v><extLst/></c></row>"),
     SheetScan::Unsupported},
    {"cdata end in text", worksheet("<row><c t=\"inlineStr\"><is><t>a]]>b</t></is></c></row>"),
     SheetScan::Unsupported},
    {"byte-order mark", "\xEF\xBB\xBF" + worksheet(kPlainCells), SheetScan::Unsupported},
    {"damaged utf-8 after the sheet data",
     QByteArray(worksheet(kPlainCells)).replace("</worksheet>", "<x>\xC3(</x></worksheet>"),
     SheetScan::Unsupported},
    {"damaged utf-8 just after a cell that stops the reading",
     worksheet("<row><c r=\"1A\"><v>1</v></c></row><row><c t=\"inlineStr\"><is><t>a\xC3(b</t>"
               "</is></c></row>"),
     SheetScan::Unsupported},
    {"cut character at the end", worksheet(kPlainCells) + "\xD0", SheetScan::Unsupported},
    {"markup after the sheet data is not read",
     QByteArray(worksheet(kPlainCells)).replace("</worksheet>", "<!-- \xD0\x9A --><x></y>"),
     SheetScan::Complete},
    {"unclosed row at the end",
     worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c>", "").replace("</sheetData></worksheet>", ""),
     SheetScan::Unsupported},
};

class SheetScanCases : public ::testing::TestWithParam<ScanCase>
{
};

} // namespace

// Checks three things in turn: the scanner's outcome, that it does not depend on how the input is
// cut, and that a read starting with the scanner ends like one by the XML reader alone.
TEST_P(SheetScanCases, FastAndFullReadersAgree)
{
    const ScanCase &c = GetParam();
    const Scanned whole = scan(c.sheet);
    EXPECT_EQ(whole.outcome, c.expected);
    // Read a few bytes at a time, rows cut anywhere are read again once they are in: the
    // same rows and cells come out, each once.
    for (const qsizetype chunk : {1, 2, 7, 61}) {
        const Scanned cut = scan(c.sheet, chunk);
        EXPECT_EQ(cut.outcome, whole.outcome) << "chunks of " << chunk;
        // After Unsupported the log is left out of the comparison: only the outcome has to match,
        // not how many rows were handed over before giving up.
        if (whole.outcome != SheetScan::Unsupported) {
            EXPECT_EQ(cut.log, whole.log) << "chunks of " << chunk;
        }
    }
    const SheetResult fast = read(c.sheet, XlsxSheetScan::Fast);
    const SheetResult full = read(c.sheet, XlsxSheetScan::XmlReaderOnly);
    // The message comes from whichever reader failed. It is evaluated only when the assertion
    // fails, so a missing error is not dereferenced.
    ASSERT_EQ(fast.ok(), full.ok()) << (fast.ok() ? full : fast).error->message.toStdString();
    if (!fast.ok()) {
        EXPECT_EQ(fast.error->kind, full.error->kind);
        // Falling back must not show to the user, so the text of the error has to match as well as
        // its kind.
        EXPECT_EQ(fast.error->message, full.error->message);
        return;
    }
    // With equal bounds, the loops over the full reader's range cover the fast one's too.
    ASSERT_EQ(fast.values.lastRow(), full.values.lastRow());
    ASSERT_EQ(fast.values.lastColumn(), full.values.lastColumn());
    for (int r = 1; r <= full.values.lastRow(); ++r) {
        for (int col = 1; col <= full.values.lastColumn(); ++col)
            EXPECT_TRUE(fast.values.value(r, col) == full.values.value(r, col))
                << cellName(r, col).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SheetScanCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScanCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "damaged utf-8" becomes "damaged_utf_8". Two
                             // case names that differ only in punctuation would clash.
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(SheetScan, PlainCellsCarryTheirValues)
{
    const SheetResult r = read(worksheet(kPlainCells), XlsxSheetScan::Fast);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    const ValueArray &v = r.values;
    // The decimal reference 1082 is the Cyrillic "к" and hexadecimal 41 the Latin "A".
    EXPECT_EQ(v.value(1, 1), CellValue::ofText(QStringLiteral("Калинка & <b> кA")));
    EXPECT_EQ(v.value(1, 2), CellValue::ofText(QStringLiteral("shared")));
    EXPECT_EQ(v.value(1, 3), CellValue::ofDate(45366.5));
    EXPECT_EQ(v.value(2, 1), CellValue::ofNumber(42.5));
    // The stored result "x_x0041_" counts, not the formula, and its escape is decoded to "A".
    EXPECT_EQ(v.value(2, 2), CellValue::ofText(QStringLiteral("xA")));
    // This cell has no reference and follows B2, so it falls in column 3.
    EXPECT_EQ(v.value(2, 3), CellValue::ofTruth(true));
    EXPECT_EQ(v.value(2, 5), CellValue::ofError(QStringLiteral("#N/A")));
    // Both runs are joined and the phonetic text is left out. "_x005F_" becomes an underscore, and
    // the "x0041_" after it is not decoded again.
    EXPECT_EQ(v.value(3, 1), CellValue::ofText(QStringLiteral("rich run_x0041_")));
    // XML turns a carriage return, alone or before a line feed, into one line feed; the tab stays.
    EXPECT_EQ(v.value(3, 2), CellValue::ofText(QStringLiteral("a\nb\nc\td")));
    EXPECT_EQ(v.value(3, 4), CellValue::ofText(QString())); // an empty text is a used cell
    // The empty row 5 does not extend the used range, while E2 sets the last column.
    EXPECT_EQ(v.lastRow(), 3);
    EXPECT_EQ(v.lastColumn(), 5);
}
