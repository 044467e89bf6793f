// "Print" of the help window on the system's default printer (CUPS with cups-pdf): the
// page arrives as a PDF and holds the title, the question line and the answer.
#include "ui/textout/text_test_support.h"

#include "support/print_jobs.h"

#include "core/help/messages.h"
#include "ui/help/help_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Why a PDF is not the page of the answer (empty when it is). Each line is printed in a
// font of its own, so each has its own code book.
QString checkPage(const QString &pdf, const QStringList &expected)
{
    const QStringList lines = nonEmptyLines(runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    if (lines.size() != expected.size())
        return QStringLiteral("%1 lines printed, %2 expected")
            .arg(lines.size())
            .arg(expected.size());
    // The title's first capital may be lost by the text extraction: its end is compared.
    const QString titleEnd = QStringLiteral("--Помощь");
    const QString title = withoutBlanks(lines.first());
    if (!withoutBlanks(expected.first()).endsWith(titleEnd) || title.size() < titleEnd.size())
        return QStringLiteral("title: ") + lines.first();
    if (const QString why = mismatch({title.right(titleEnd.size())}, {titleEnd}); !why.isEmpty())
        return QStringLiteral("title: ") + why;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (const QString why = mismatch({lines[i]}, {expected[i]}); !why.isEmpty())
            return QStringLiteral("line %1: ").arg(i + 1) + why;
    }
    return QString();
}

} // namespace

class TestHelpPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void answerArrivesOnTheDefaultPrinter()
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            SKIP_OR_FAIL("No default printer (start CUPS with scripts/start-services.sh)");
        if (!havePdfTools())
            SKIP_OR_FAIL("pdfinfo and pdftotext (poppler-utils) are not installed");

        TestApp app(m_dir.filePath(QStringLiteral("prop.dat")));
        app.start();
        auto *help = app.shell->helpWindow();
        help->showHelp();
        help->topicChosen(2); // "Main menu (general functions of the program)"
        const QList<QListWidgetItem *> items = help->questions()->findItems(
            QStringLiteral("File > Save list as..."), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const int question = help->questions()->row(items.first());
        help->questionChosen(question);
        const QStringList expected = {helpmsg::kPrintTitle, help->questionLine()->text(),
                                      QStringLiteral("No comments :)")};
        QCOMPARE(help->answerArea()->toPlainText(), expected.last());

        const QSet<QString> before = pdfsNow();
        QSignalSpy printed(help, &THelp::printed);
        QTest::mouseClick(help->printButton(), Qt::LeftButton);
        QCOMPARE(printed.count(), 1);
        QVERIFY(app.dialogs.messages().isEmpty());

        QStringList others;
        const QString job = waitForJob(
            before, [&](const QString &file) { return checkPage(file, expected); }, pdfPages,
            others);
        if (job.isEmpty())
            QFAIL(qPrintable(QStringLiteral("The page did not arrive in %1. %2")
                                 .arg(pdfFolders().join(QStringLiteral(", ")),
                                      others.join(QStringLiteral("; ")))));
        QCOMPARE(pdfPages(job), 1);
        QFile::remove(job);
    }
};

QTEST_MAIN(TestHelpPrinting)
#include "test_help_printing.moc"
