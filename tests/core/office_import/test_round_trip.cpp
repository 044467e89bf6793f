// Export to .xlsx and import of that file, directly and after LibreOffice has saved the
// workbook again as .xlsx, .xls and .ods: every data row comes back.
#include "core/office/excel_export.h"
#include "core/office/excel_import.h"
#include "core/office/xlsx_writer.h"
#include "support/office_suite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace songrove;
using songrove::testing::convertWithOfficeSuite;

namespace {

// Texts a spreadsheet might be tempted to read as something else.
const QString kTricky[] = {
    QStringLiteral("0012"),
    QStringLiteral("1e5"),
    QStringLiteral("TRUE"),
    QStringLiteral("=SUM(A1:A2)"),
    QStringLiteral("  leading"),
    QStringLiteral("trailing  "),
    QStringLiteral("Калинка"),
    QStringLiteral("a \"b\", c"),
    QStringLiteral("_x0041_"),
    QStringLiteral("01.02.2003"),
    QStringLiteral("12:30:00"),
    QStringLiteral("two\nlines"),
    QStringLiteral("#DIV/0!"),
    QStringLiteral("'quoted"),
    QString(),
    QString(300, QLatin1Char('w')),
    QStringLiteral("Additional information:"),
};

Catalogue trickyCatalogue(int rows)
{
    Catalogue catalogue;
    catalogue.setRowCount(rows);
    int next = 0;
    for (int r = 1; r <= rows; ++r) {
        catalogue.setCell(Column::Number, r,
                          r % 7 == 0 ? QStringLiteral("V %1").arg(r) : QString::number(r));
        for (int c = 1; c < kColumnCount; ++c) {
            const int pick = next++ % static_cast<int>(std::size(kTricky) + 3);
            catalogue.setCell(c, r,
                              pick < static_cast<int>(std::size(kTricky))
                                  ? kTricky[pick]
                                  : QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
    // The last two rows begin with ordinary texts: the import looks for the title of the
    // information block in the second-to-last used row.
    for (int r = rows - 1; r <= rows; ++r) {
        catalogue.setCell(Column::Name, r, QStringLiteral("song%1.kar").arg(r));
        catalogue.setCell(Column::Location, r, QStringLiteral("/music/"));
    }
    return catalogue;
}

struct Layout {
    const char *name;
    bool numbers;
    bool information;
};

ExcelExportInput inputFor(const Layout &layout)
{
    ExcelExportInput in;
    in.options.numberOfRow = layout.numbers;
    in.options.addDateTime = layout.information;
    in.options.useList1 = layout.information;
    in.options.useList2 = layout.information;
    in.options.addString = layout.information;
    in.now = QDateTime(QDate(2026, 12, 31), QTime(8, 0, 0));
    in.locale = QLocale::c();
    return in;
}

// The imported catalogue holds the exported one's data rows, freshly numbered, under the
// exported header texts.
void expectRowsBack(const Catalogue &exported, const Catalogue &imported)
{
    ASSERT_EQ(imported.rowCount(), exported.rowCount());
    EXPECT_EQ(imported.cell(Column::Number, 0), QStringLiteral("#"));
    for (int c = 1; c < kColumnCount; ++c)
        EXPECT_EQ(imported.cell(c, 0), exported.cell(c, 0)) << "header " << c;
    for (int r = 1; r <= exported.rowCount(); ++r) {
        EXPECT_EQ(imported.cell(Column::Number, r), QString::number(r));
        for (int c = 1; c < kColumnCount; ++c)
            ASSERT_EQ(imported.cell(c, r), exported.cell(c, r)) << "row " << r << " column " << c;
    }
}

int measureChars(const QString &text)
{
    return static_cast<int>(text.size()) * 7;
}

const Layout kLayouts[] = {
    {"numbers and information", true, true},
    {"no numbers, information", false, true},
    {"numbers, no information", true, false},
};

} // namespace

TEST(RoundTrip, ExportedWorkbookGivesEveryDataRowBack)
{
    const Catalogue catalogue = trickyCatalogue(600);
    QTemporaryDir dir;
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const QString path = dir.filePath(
            QStringLiteral("%1.xlsx").arg(QString::fromLatin1(layout.name)));
        const ExcelExportResult built = buildExportSheet(catalogue, inputFor(layout));
        ASSERT_TRUE(built.sheet.has_value());
        ASSERT_TRUE(writeXlsx(*built.sheet, path).ok());

        Catalogue imported;
        const ImportResult result = importWorkbook(path, imported, QLocale::c(), measureChars);
        ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
        EXPECT_EQ(result.records, catalogue.rowCount());
        expectRowsBack(catalogue, imported);
    }
}

TEST(RoundTrip, WorkbooksLibreOfficeSavesFromOursComeBack)
{
    if (songrove::testing::officeSuiteProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const Catalogue catalogue = trickyCatalogue(200);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    const ExcelExportResult built = buildExportSheet(catalogue, inputFor(kLayouts[0]));
    ASSERT_TRUE(built.sheet.has_value());
    ASSERT_TRUE(writeXlsx(*built.sheet, ours).ok());

    for (const char *target : {"xlsx:Calc MS Excel 2007 XML", "xls:MS Excel 97", "ods"}) {
        SCOPED_TRACE(target);
        const QString format = QString::fromLatin1(target).section(QLatin1Char(':'), 0, 0);
        const QString outDir = dir.filePath(format);
        ASSERT_TRUE(QDir().mkpath(outDir));
        QString error;
        const QString saved = convertWithOfficeSuite(ours, QString::fromLatin1(target), format,
                                                     outDir, &error);
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();

        Catalogue imported;
        const ImportResult result = importWorkbook(saved, imported, QLocale::c(), measureChars);
        ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
        EXPECT_EQ(result.records, catalogue.rowCount());
        expectRowsBack(catalogue, imported);
    }
}
