#include "text_test_support.h"

#include "support/print_jobs.h"

#include "core/textout/render.h"

#include <QPrinterInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The rows of the print layout of the test's catalogue.
QStringList expectedRows(const Catalogue &catalogue)
{
    QStringList rows;
    for (int r = 1; r <= catalogue.rowCount(); ++r)
        rows << textout::printLine(catalogue, r);
    return rows;
}

// Why a PDF that arrived is not the expected print (empty when it is).
QString checkJob(const QString &pdf, const QStringList &rows)
{
    const QStringList lines = nonEmptyLines(runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    if (lines.isEmpty())
        return QStringLiteral("no text in %1").arg(pdf);
    // The heading (in its own small size, so its own code book) ends with the date; its
    // "files" may be printed with the "fi" ligature, so only the date is compared.
    const QString heading = withoutBlanks(lines.first());
    const QString date = QStringLiteral("23.12.200414.05.09");
    if (heading.size() < date.size())
        return QStringLiteral("heading too short: %1").arg(lines.first());
    if (const QString why = mismatch({heading.right(date.size())}, {date}); !why.isEmpty())
        return QStringLiteral("heading: ") + why;
    if (const QString why = mismatch(lines.mid(1), rows); !why.isEmpty())
        return QStringLiteral("rows: ") + why;
    return QString();
}

} // namespace

class TestTextPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // "&Print (text)" sends the catalogue to the system's default printer (CUPS with the
    // cups-pdf printer in the tests), without a dialog; the job arrives as a PDF.
    void printsOnTheDefaultPrinter()
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            SKIP_OR_FAIL("No default printer (start CUPS with scripts/start-services.sh)");
        if (!havePdfTools())
            SKIP_OR_FAIL("pdfinfo and pdftotext (poppler-utils) are not installed");

        TextApp app(freshSettingsIn(m_dir), 200);
        const QStringList rows = expectedRows(app.catalogue());
        // The same print into a PDF file on the printer's page gives the page count, and
        // its own text (with the fonts' character maps) reads back as the rows.
        const QString reference = m_dir.filePath(QStringLiteral("reference.pdf"));
        app.text->setPrinterSource(pdfPrinter(reference, QPrinter(info).pageLayout()));
        app.text->printText();
        const int expectedPages = pdfPages(reference);
        QVERIFY2(expectedPages > 1, qPrintable(QString::number(expectedPages)));
        QCOMPARE(checkJob(reference, rows), QString());

        const QSet<QString> before = pdfsNow();
        app.text->setPrinterSource({}); // the default printer
        QSignalSpy printed(app.text, &TForm8::printed);
        app.command(cmd::kPrintText);
        QTRY_COMPARE(printed.count(), 1);
        QVERIFY(app.dialogs.messages().isEmpty());

        // Other jobs may arrive meanwhile: the first new file that is this print counts.
        QStringList others;
        const QString job = waitForJob(
            before, [&](const QString &file) { return checkJob(file, rows); }, pdfPages, others);
        if (job.isEmpty())
            QFAIL(qPrintable(QStringLiteral("The print did not arrive in %1. %2")
                                 .arg(pdfFolders().join(QStringLiteral(", ")),
                                      others.join(QStringLiteral("; ")))));
        QCOMPARE(pdfPages(job), expectedPages);
        QFile::remove(job);
    }
};

QTEST_MAIN(TestTextPrinting)
#include "test_text_printing.moc"
