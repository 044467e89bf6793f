// Export to .xlsx and import of that file, directly and after LibreOffice has saved the
// workbook again as .xlsx, .xls and .ods: every data row comes back.
#include "core/office/excel_export.h"
#include "core/office/excel_import.h"
#include "core/office/xlsx_writer.h"
#include "core/office/zip_archive.h"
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

// Fills every column after Number from one counter that is not reset between rows, so the cycle of
// texts runs on from one row into the next. Needs at least two rows: the closing loop starts at
// rows - 1, and with a single row it would write into row 0, which holds the header texts.
Catalogue trickyCatalogue(int rows)
{
    Catalogue catalogue;
    catalogue.setRowCount(rows);
    int next = 0;
    for (int r = 1; r <= rows; ++r) {
        // Every seventh row carries a number that is no plain integer, such as "V 7". The import
        // numbers rows afresh, so expectRowsBack expects "7" there and not the exported text.
        catalogue.setCell(Column::Number, r,
                          r % 7 == 0 ? QStringLiteral("V %1").arg(r) : QString::number(r));
        for (int c = 1; c < kColumnCount; ++c) {
            // kTricky has 17 entries, so pick runs from 0 to 19. Picks 0 to 16 take a tricky text;
            // 17 to 19 give an ordinary one such as "r3c2", built from the row and column.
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
        // kTricky itself contains "Additional information:", which the cycle could otherwise place
        // in these columns. Only Name and Location are replaced here; the other columns keep the
        // text the cycle gave them.
        catalogue.setCell(Column::Name, r, QStringLiteral("song%1.kar").arg(r));
        catalogue.setCell(Column::Location, r, QStringLiteral("/music/"));
    }
    return catalogue;
}

// One variant of the exported sheet. The name labels failures and, in the direct round trip, also
// becomes the file name, so it must be unique and valid in a path.
struct Layout {
    const char *name;
    bool numbers;
    bool information;
};

// Turns a layout into export options. The information flag switches four options together, so the
// block below the data is asked for with all of these parts or with none of them.
ExcelExportInput inputFor(const Layout &layout)
{
    ExcelExportInput in;
    in.options.numberOfRow = layout.numbers;
    in.options.addDateTime = layout.information;
    in.options.useList1 = layout.information;
    in.options.useList2 = layout.information;
    in.options.addString = layout.information;
    // A fixed moment and the C locale keep the exported texts independent of the clock and the
    // machine's settings.
    in.now = QDateTime(QDate(2026, 12, 31), QTime(8, 0, 0));
    in.locale = QLocale::c();
    return in;
}

// The imported catalogue holds the exported one's data rows, freshly numbered, under the
// exported header texts.
void expectRowsBack(const Catalogue &exported, const Catalogue &imported)
{
    // The row counts must agree before cells are compared by index. A failed ASSERT leaves only
    // this helper, not the calling test, which goes on with its next layout or format.
    ASSERT_EQ(imported.rowCount(), exported.rowCount());
    EXPECT_EQ(imported.cell(Column::Number, 0), QStringLiteral("#"));
    for (int c = 1; c < kColumnCount; ++c)
        EXPECT_EQ(imported.cell(c, 0), exported.cell(c, 0)) << "header " << c;
    for (int r = 1; r <= exported.rowCount(); ++r) {
        // Compared with the row index instead of the exported cell, because numbers are given
        // anew: this also holds for the layout exported without numbers and for texts like "V 14".
        EXPECT_EQ(imported.cell(Column::Number, r), QString::number(r));
        for (int c = 1; c < kColumnCount; ++c)
            ASSERT_EQ(imported.cell(c, r), exported.cell(c, r)) << "row " << r << " column " << c;
    }
}

// Stands in for font measuring at 7 units per UTF-16 code unit, so "Калинка" measures 49 and the
// result does not depend on installed fonts.
int measureChars(const QString &text)
{
    return static_cast<int>(text.size()) * 7;
}

// The first entry is also used by the LibreOffice and the large round trip through kLayouts[0], so
// it must stay the one with numbers and information.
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

        // A new catalogue for each layout, so rows left from the previous import cannot make this
        // one look complete.
        Catalogue imported;
        const ImportResult result = importWorkbook(path, imported, QLocale::c(), measureChars);
        ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
        // Counts data rows only: neither the header row nor the information block may be taken for
        // a record.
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
        // The text before the colon is the plain format, the rest names the export filter: "xls:MS
        // Excel 97" gives "xls", and "ods", without a colon, stays whole.
        const QString format = QString::fromLatin1(target).section(QLatin1Char(':'), 0, 0);
        // Each format gets its own directory, which also keeps the .xlsx result apart from
        // ours.xlsx in the parent directory.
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

namespace {

// The cell texts of the large round trip, made again for the comparison instead of being
// kept: the exported catalogue is gone by then.
QString largeCell(int column, int row)
{
    switch (static_cast<Column>(column)) {
    case Column::Name:
        return QStringLiteral("Artist %1 - Song number %2.kar").arg(row % 997).arg(row);
    case Column::Location:
        return QStringLiteral("/home/user/karaoke/Сборник %1/").arg(row % 300);
    case Column::SongName:
        return QStringLiteral("Song number %1").arg(row);
    case Column::Singer:
        return QStringLiteral("Artist %1").arg(row % 997);
    case Column::MadeBy:
        return QStringLiteral("Maker %1").arg(row % 50);
    case Column::Comments:
        // Rows divisible by three have an empty comment; the others contain characters that XML
        // requires to be escaped.
        return row % 3 ? QStringLiteral("Comment & <remark> %1").arg(row) : QString();
    case Column::Size:
        return QString::number(20000 + row * 7);
    case Column::Date:
        // The remainders are shifted by 10 so that both parts always have two digits: row 1 gives
        // "11.11.2005".
        return QStringLiteral("%1.%2.2005").arg(row % 28 + 10).arg(row % 12 + 10);
    default:
        return QStringLiteral("12:%1:%2").arg(row % 50 + 10).arg(row % 49 + 10);
    }
}

} // namespace

// The worksheet part of this workbook unpacks to more than 512 MiB, where reading it once
// stopped: parts are read as a stream, so the export's rows all come back.
TEST(RoundTrip, WorksheetPastHalfAGigabyteComesBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "too large for a sanitizer build; the stream is read there in small tests";
#endif
    constexpr int kRows = 760000;
    // 512 shifted left by 20 bits is 536,870,912 bytes.
    constexpr qint64 kOldLimit = qint64(512) << 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    {
        // This scope frees the catalogue and the built sheet before the import starts, so the two
        // large copies are not in memory at once.
        Catalogue catalogue;
        catalogue.setRowCount(kRows);
        for (int r = 1; r <= kRows; ++r) {
            catalogue.setCell(Column::Number, r, QString::number(r));
            for (int c = 1; c < kColumnCount; ++c)
                catalogue.setCell(c, r, largeCell(c, r));
        }
        const ExcelExportResult built = buildExportSheet(catalogue, inputFor(kLayouts[0]));
        ASSERT_TRUE(built.sheet.has_value());
        ASSERT_TRUE(writeXlsx(*built.sheet, path).ok());
    }
    ZipArchive archive;
    ASSERT_TRUE(archive.openFile(path));
    const auto part = archive.openEntry(QStringLiteral("xl/worksheets/sheet1.xml"), InflateGuard{});
    ASSERT_TRUE(part);
    // Without this the test could pass on a smaller worksheet and prove nothing about the old
    // limit.
    ASSERT_GT(part->unpackedSize(), kOldLimit);
    // Allows at most 32 MiB above the limit, a sixteenth of it. If the export's XML grows past
    // that, kRows can be lowered.
    EXPECT_LT(part->unpackedSize(), kOldLimit + kOldLimit / 16) << "no larger than it must be";

    Catalogue imported;
    const ImportResult result = importWorkbook(path, imported, QLocale::c(), measureChars);
    ASSERT_TRUE(result.ok()) << result.error->message.toStdString();
    // An ASSERT, since the loop below reads rows up to kRows.
    ASSERT_EQ(result.records, kRows);
    for (int r = 1; r <= kRows; ++r) {
        ASSERT_EQ(imported.cell(Column::Number, r), QString::number(r));
        for (int c = 1; c < kColumnCount; ++c)
            ASSERT_EQ(imported.cell(c, r), largeCell(c, r)) << "row " << r << " column " << c;
    }
}
