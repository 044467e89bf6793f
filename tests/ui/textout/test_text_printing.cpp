#include "text_test_support.h"

#include "core/textout/render.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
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
    if (const QString user = qEnvironmentVariable("USER"); !user.isEmpty())
        folders << QStringLiteral("/var/spool/cups-pdf/") + user;
    folders.removeDuplicates();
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

QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Ghostscript re-embeds the fonts of a job without their character maps, so the text
// read from the PDF is the printed text with every character replaced by a code of its
// glyph. Checks that one such code book maps the printed lines onto the expected ones,
// line for line; a row missing, doubled or out of order breaks it. Empty when it holds.
QString mismatch(const QStringList &printed, const QStringList &expected)
{
    if (printed.size() != expected.size())
        return QStringLiteral("%1 lines printed, %2 expected").arg(printed.size()).arg(expected.size());
    QHash<QChar, QChar> code;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const QString got = withoutBlanks(printed[i]);
        const QString want = withoutBlanks(expected[i]);
        if (got.size() != want.size())
            return QStringLiteral("line %1: %2 characters, expected \"%3\"").arg(i + 1).arg(got.size()).arg(want);
        for (qsizetype k = 0; k < got.size(); ++k) {
            const auto known = code.constFind(got[k]);
            if (known == code.constEnd())
                code.insert(got[k], want[k]);
            else if (*known != want[k])
                return QStringLiteral("line %1 is not \"%2\"").arg(i + 1).arg(want);
        }
    }
    return QString();
}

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
    const QStringList lines = nonEmptyLines(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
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
        app.text->Gtxfnm1Click();
        const int expectedPages = pdfPages(reference);
        QVERIFY2(expectedPages > 1, qPrintable(QString::number(expectedPages)));
        QCOMPARE(checkJob(reference, rows), QString());

        const QSet<QString> before = pdfsNow();
        app.text->setPrinterSource({}); // the default printer
        QSignalSpy printed(app.text, &TForm8::printed);
        app.command("N51");
        QTRY_COMPARE(printed.count(), 1);
        QVERIFY(app.dialogs.messages().isEmpty());

        // Other jobs may arrive meanwhile: the first new file that is this print counts.
        QString job;
        QStringList others;
        QSet<QString> seen;
        QElapsedTimer clock;
        clock.start();
        while (job.isEmpty() && clock.elapsed() < 90000) {
            QTest::qWait(250);
            for (const QString &file : pdfsNow() - before - seen) {
                // cups-pdf writes the file first and closes it when done.
                if (pdfPages(file) <= 0)
                    continue;
                seen << file;
                const QString why = checkJob(file, rows);
                if (why.isEmpty() && job.isEmpty())
                    job = file;
                else if (!why.isEmpty())
                    others << file + QStringLiteral(": ") + why;
            }
        }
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
