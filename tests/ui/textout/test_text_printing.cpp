#include "text_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The folders cups-pdf writes the jobs of this user into.
QStringList pdfFolders()
{
    QStringList folders = {QDir::homePath() + QStringLiteral("/PDF")};
    if (geteuid() == 0)
        folders << QStringLiteral("/root/PDF");
    folders << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    folders << QStringLiteral("/var/spool/cups-pdf/") + qEnvironmentVariable("USER");
    return folders;
}

QSet<QString> pdfsNow()
{
    QSet<QString> files;
    for (const QString &folder : pdfFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

} // namespace

class TestTextPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void printsOnTheDefaultPrinter()
    {
        if (QPrinterInfo::defaultPrinter().isNull())
            QSKIP("No default printer (start CUPS with scripts/start-services.sh)");
        TextApp app(freshSettingsIn(m_dir), 200);
        // The same print into a PDF file gives the page count to expect.
        const QString reference = m_dir.filePath(QStringLiteral("reference.pdf"));
        app.text->setPrinterSource(pdfPrinter(reference));
        app.text->Gtxfnm1Click();
        const int expectedPages = pdfPages(reference);
        if (expectedPages < 0)
            QSKIP("pdfinfo is not installed");

        const QSet<QString> before = pdfsNow();
        app.text->setPrinterSource({}); // the default printer
        QSignalSpy printed(app.text, &TForm8::printed);
        app.command("N51");
        QCOMPARE(printed.count(), 1);
        QVERIFY(app.dialogs.messages().isEmpty());

        QString job;
        QElapsedTimer clock;
        clock.start();
        while (job.isEmpty() && clock.elapsed() < 90000) {
            QTest::qWait(250);
            for (const QString &file : pdfsNow() - before) {
                // cups-pdf writes the file first and closes it when done.
                if (pdfPages(file) > 0)
                    job = file;
            }
        }
        if (job.isEmpty())
            QFAIL(qPrintable(QStringLiteral("No PDF arrived in %1").arg(pdfFolders().join(", "))));
        QCOMPARE(pdfPages(job), expectedPages);
        QFile::remove(job);
    }
};

QTEST_MAIN(TestTextPrinting)
#include "test_text_printing.moc"
