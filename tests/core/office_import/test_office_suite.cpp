// Workbooks written by a real office suite (LibreOffice, headless) read back by our readers.
#include "core/office/excel_import.h"
#include "core/office/workbook_reader.h"
#include "cell_value_print.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace songrove;

namespace {

const char *kCsv =
    "№,Name,Название,Count,When,Flag\n"
    "1,song.kar,Калинка,42,2024-03-15,TRUE\n"
    "\"2\",два.kar,\"Ой, мороз\",3.5,,FALSE\n"
    "3,три.kar,Тройка,-7,,\n";

// Converts the csv into every format once for the whole suite.
class OfficeSuite : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            return;
        const QString csv = s_dir->filePath(QStringLiteral("songs.csv"));
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(kCsv);
        f.close();
        for (const char *target : {"xlsx", "xls:MS Excel 97", "ods"}) {
            QProcess p;
            p.start(soffice, {QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=file://") + s_dir->filePath(QStringLiteral("lo")),
                              QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true"),
                              QStringLiteral("--convert-to"), QString::fromLatin1(target), QStringLiteral("--outdir"),
                              s_dir->path(), csv});
            p.waitForFinished(120000);
        }
        s_ready = true;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        m_path = s_dir->filePath(QStringLiteral("songs.") + QString::fromLatin1(GetParam()));
        ASSERT_TRUE(QFile::exists(m_path)) << "LibreOffice did not write " << m_path.toStdString();
    }

    static QTemporaryDir *s_dir;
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
    EXPECT_EQ(v.value(2, 5), CellValue::ofDate(45366));
    EXPECT_TRUE(v.value(3, 5).isEmpty());
    // .xls through libfreexl carries truth values as numbers.
    const bool xls = QString::fromLatin1(GetParam()) == u"xls";
    EXPECT_EQ(v.value(2, 6), xls ? CellValue::ofNumber(1) : CellValue::ofTruth(true));
    EXPECT_EQ(v.value(3, 6), xls ? CellValue::ofNumber(0) : CellValue::ofTruth(false));
}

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
    EXPECT_EQ(cat.cell(3, 2), "3,5");
    EXPECT_EQ(cat.cell(4, 1), de.toString(QDate(2024, 3, 15), QLocale::ShortFormat));
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, OfficeSuite, ::testing::Values("xlsx", "xls", "ods"));

} // namespace
