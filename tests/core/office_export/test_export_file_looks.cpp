// The export as the written .xlsx shows it: every cell of the table and of the information
// block looks in the file as on the sheet model, in our file and in the file LibreOffice
// writes after reading ours.
#include "core/office/excel_export.h"
#include "core/office/workbook_reader.h"
#include "core/office/xlsx_writer.h"
#include "office_test_support.h"
#include "xlsx_looks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The lengths all differ, so a width given to the wrong column shows up. With row numbers on, the
// second entry, 24, is the width expected of sheet column 3.
const std::array<int, kStoredColumns> kWidest = {11, 24, 13, 17, 9, 30, 12, 10, 8};

// The name becomes part of a gtest name, so it must be unique and made of letters and digits. The
// change is a plain function pointer, so the lambdas in the table cannot capture anything.
struct LooksCase {
    const char *name;
    void (*change)(ExcelExportOptions &);
};

// Later tests pick cases by index: 0, which leaves the default options as they are, and also 1 and
// 3. A new case belongs at the end, or those indices must follow.
const LooksCase kCases[] = {
    {"EveryOptionOn", [](ExcelExportOptions &) {}},
    {"NumbersOff", [](ExcelExportOptions &o) { o.numberOfRow = false; }},
    {"HorizontalBorders", [](ExcelExportOptions &o) { o.borders = ExportBorders::Horizontal; }},
    {"VerticalBordersNoHeaderBoxes",
     [](ExcelExportOptions &o) {
         o.borders = ExportBorders::Vertical;
         o.colourHeadingsBorders = false;
     }},
    {"ListTwoWithoutDate", [](ExcelExportOptions &o) { o.addDateTime = false; }},
    {"NoColumnNamesPlainTable",
     [](ExcelExportOptions &o) {
         o.columnNames = false;
         o.colourAllFill = false;
         o.colourAllText = false;
         o.widestColumns = false;
     }},
};

// Starts from the default options, lets the case change them, then fixes the inputs that would
// otherwise vary between runs and machines.
ExcelExportInput inputFor(const LooksCase &c)
{
    ExcelExportInput in;
    c.change(in.options);
    in.widestLengths = kWidest;
    in.now = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1));
    // The month in the information block is written as a word, so a fixed locale keeps "May" in B7
    // whatever the language of the machine.
    in.locale = QLocale::c();
    return in;
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a missing sheet is recorded as
// a failure and an empty one is returned, which keeps the caller from dereferencing nothing.
Sheet exportSheet(const Catalogue &catalogue, const ExcelExportInput &in)
{
    ExcelExportResult built = buildExportSheet(catalogue, in);
    EXPECT_TRUE(built.sheet.has_value());
    return built.sheet ? std::move(*built.sheet) : Sheet();
}

// Every cell from A1 to one column and one row beyond the information block.
void expectSameLooks(const Sheet &sheet, const XlsxLooks &file, int R, double widthTolerance)
{
    EXPECT_EQ(file.sheetName(), sheet.name());
    // R is the last row of the table. With R = 4, for headings and three list rows, row 5 is
    // blank, rows 6 and 7 hold the information block and row 8 lies beyond it, where stray
    // formatting would show.
    for (int r = 1; r <= R + 4; ++r) {
        for (int c = 1; c <= kColumnCount + 1; ++c)
            EXPECT_EQ(file.cell(r, c), looksOf(sheet, r, c)) << cellName(r, c).toStdString();
    }
    // Widths pass through the file as rounded numbers, so they are compared within a tolerance
    // that the caller chooses for the program that wrote the file.
    for (int c = 1; c <= kColumnCount + 1; ++c)
        EXPECT_NEAR(file.columnWidth(c), sheet.columnWidth(c), widthTolerance) << "column " << c;
}

// Empty, as it only gives TEST_P its parameter type. The instantiated suite is called
// Options/ExportFileLooks, so it stays apart from the plain TESTs below that use the bare name.
class ExportFileLooks : public ::testing::TestWithParam<LooksCase>
{
};

} // namespace

TEST_P(ExportFileLooks, EveryCellAsOnTheSheetModel)
{
    const Catalogue catalogue = sampleCatalogue(3);
    const Sheet sheet = exportSheet(catalogue, inputFor(GetParam()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("looks.xlsx"));
    ASSERT_TRUE(writeXlsx(sheet, path).ok());
    XlsxLooks file;
    QString error;
    ASSERT_TRUE(file.load(path, &error)) << error.toStdString();
    expectSameLooks(sheet, file, 4, 1.0 / 256);
}

INSTANTIATE_TEST_SUITE_P(Options, ExportFileLooks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LooksCase> &info) {
                             // Gives readable names such as
                             // Options/ExportFileLooks.EveryCellAsOnTheSheetModel/NumbersOff in
                             // place of a bare index.
                             return std::string(info.param.name);
                         });

// Compares the file with literal values and not with the sheet model: a mistake in the model is
// copied into the file and would pass the comparison above.
TEST(ExportFileLooks, ShippedDefaultsWithThreeRowsInTheFile)
{
    const Catalogue catalogue = sampleCatalogue(3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.xlsx"));
    ASSERT_TRUE(writeXlsx(exportSheet(catalogue, inputFor(kCases[0])), path).ok());
    XlsxLooks file;
    QString error;
    ASSERT_TRUE(file.load(path, &error)) << error.toStdString();
    // The same name for both corners gives a range of one cell, whose top and left are its row and
    // column. The result is dereferenced unchecked, so the name must be a valid one.
    const auto at = [&](const char *name) {
        const CellRange cell = *CellRange::fromNames(QString::fromLatin1(name),
                                                     QString::fromLatin1(name));
        return file.cell(cell.top, cell.left);
    };
    const BorderLine thin{LineStyle::Continuous, BorderWeight::Thin, 0xFF0000};
    const BorderLine header{LineStyle::Continuous, BorderWeight::Medium, 0xFF0000};

    // Catalogue columns count from 0 and sheet columns from 1; catalogue row 0, the headings,
    // lands in sheet row 1.
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(file.cell(1, c + 1).value, catalogue.cell(c, 0));
    EXPECT_EQ(at("A1").fill, Rgb{0xFFFF00});
    EXPECT_EQ(at("G1").fill, Rgb{0xFFFF00});
    EXPECT_EQ(at("H1").fill, std::nullopt);
    EXPECT_EQ(at("A4").fill, Rgb{0x00FFFF});
    EXPECT_EQ(at("B2").fill, Rgb{0xCCCCFF});
    EXPECT_EQ(at("G3").fill, Rgb{0xC0C0C0});
    EXPECT_EQ(at("J4").fill, Rgb{0x00FFFF});

    const CellLooks a3 = at("A3");
    EXPECT_TRUE(a3.bold && a3.italic);
    EXPECT_EQ(a3.alignment, HorizontalAlignment::Center);
    EXPECT_EQ(a3.fontColor, Rgb{0x0000FF});
    EXPECT_EQ(a3.edges[static_cast<int>(Edge::Left)], header);
    EXPECT_EQ(at("E1").fontColor, Rgb{0x0000FF});
    EXPECT_TRUE(at("E1").bold);
    EXPECT_EQ(at("E1").edges[static_cast<int>(Edge::Right)], header);
    EXPECT_EQ(at("C3").fontColor, Rgb{0x000080});
    EXPECT_EQ(at("H3").fontColor, Rgb{0x000000});
    EXPECT_EQ(at("D3").alignment, HorizontalAlignment::Right);
    // D3 lies inside the table, so its edges are all thin, unlike the medium left edge of A3. The
    // loop binds to a member of the temporary, which keeps the temporary alive until the loop
    // ends.
    for (const BorderLine &line : at("D3").edges)
        EXPECT_EQ(line, thin);

    EXPECT_NEAR(file.columnWidth(1), 9, 1.0 / 256);
    EXPECT_NEAR(file.columnWidth(3), 24, 1.0 / 256);
    EXPECT_NEAR(file.columnWidth(11), 14, 1.0 / 256);

    // Row 5 separates the table from the information block, so it must hold no text.
    for (int c = 1; c <= kColumnCount; ++c)
        EXPECT_EQ(file.cell(5, c).value, QString()) << c;
    EXPECT_EQ(at("B6").value, QStringLiteral("Additional information:"));
    EXPECT_EQ(at("B6").fill, Rgb{0xFFFF00});
    EXPECT_EQ(at("B6").alignment, HorizontalAlignment::Left);
    EXPECT_EQ(at("B7").value, QStringLiteral("04.May.2026"));
    EXPECT_EQ(at("B7").fontColor, Rgb{0x000080});
    EXPECT_EQ(at("C7").value, QStringLiteral("Made in Earth"));
}

TEST(ExportFileLooks, LibreOfficeKeepsEveryCellsLooks)
{
    const Catalogue catalogue = sampleCatalogue(3);
    // The defaults, the table without row numbers, and vertical borders without heading boxes.
    for (const LooksCase &c : {kCases[0], kCases[1], kCases[3]}) {
        SCOPED_TRACE(c.name);
        const Sheet sheet = exportSheet(catalogue, inputFor(c));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ours.xlsx"));
        ASSERT_TRUE(writeXlsx(sheet, path).ok());
        // The converted file has the same extension as ours, so a folder of its own keeps it from
        // landing on the file being read.
        const QString again = dir.filePath(QStringLiteral("again"));
        ASSERT_TRUE(QDir().mkpath(again));
        QString error;
        const QString resaved = convertWithOffice(path,
                                                  QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                                                  QStringLiteral("xlsx"), again, &error);
        ASSERT_FALSE(resaved.isEmpty()) << error.toStdString();
        XlsxLooks file;
        ASSERT_TRUE(file.load(resaved, &error)) << error.toStdString();
        // LibreOffice keeps widths in its own units: a hundredth of a character is lost.
        expectSameLooks(sheet, file, 4, 0.05);
    }
}
