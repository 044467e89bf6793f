// "П&ечать из Ms Word (текст)" and the text window's "Print &from Word" print the plain
// paragraphs of the text window on the default printer, without a dialog.
#include "../textout/text_test_support.h"

#include "support/print_jobs.h"

#include "ui/app/command_table.h"
#include "ui/office/office_commands.h"

#include <QPrinterInfo>
#include <QTest>
#include <QTextEdit>

using namespace songrove;
using namespace songrove::testing;

class TestWordPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Prints through `run` on the default printer and checks the job that arrives against
    // the paragraphs (blank ones print nothing).
    void printAndCheck(const std::function<void()> &run, const std::function<QString()> &text)
    {
        const QSet<QString> before = pdfsNow();
        run();
        const QStringList paragraphs = nonEmptyLines(text());
        QVERIFY(paragraphs.size() > 2);
        const auto check = [&](const QString &pdf) {
            const QStringList lines = nonEmptyLines(
                runTool(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
            // The title "Karaoke files" may be printed with the "fi" ligature: only the
            // paragraphs after it are compared glyph for glyph.
            if (lines.size() != paragraphs.size())
                return QStringLiteral("%1 lines printed, %2 expected")
                    .arg(lines.size())
                    .arg(paragraphs.size());
            return mismatch(lines.mid(1), paragraphs.mid(1));
        };
        QStringList others;
        const QString job = waitForJob(before, check, pdfPages, others);
        if (job.isEmpty())
            QFAIL(qPrintable(QStringLiteral("The print did not arrive in %1. %2")
                                 .arg(pdfFolders().join(QStringLiteral(", ")),
                                      others.join(QStringLiteral("; ")))));
        QFile::remove(job);
    }

private slots:
    void printsTheParagraphsOnTheDefaultPrinter()
    {
        if (QPrinterInfo::defaultPrinter().isNull())
            SKIP_OR_FAIL("No default printer (start CUPS with scripts/start-services.sh)");
        if (!havePdfTools())
            SKIP_OR_FAIL("pdfinfo and pdftotext (poppler-utils) are not installed");
        TextApp app(freshSettingsIn(m_dir), 3);

        // After "Save list as text..." the mode is 3; the print still renders the catalogue
        // and opens no dialog of the text window.
        app.dialogs.queueFile(QString());
        app.command(cmd::kSaveListAsText);
        app.dialogs.clear();
        app.text->hide();
        printAndCheck([&] { app.main->action(cmd::kPrintThroughWord)->trigger(); },
                      [&] { return app.text->textArea()->toPlainText(); });
        QVERIFY(app.text->textArea()->toPlainText().startsWith(QStringLiteral("Karaoke files")));
        QVERIFY(app.dialogs.calls().isEmpty());
        QVERIFY(app.dialogs.messages().isEmpty());

        // The text window's own command prints what it holds, the user's words included.
        app.text->showInMode(textout::TextMode::ExportView);
        QTRY_VERIFY(
            app.text->textArea()->toPlainText().startsWith(QStringLiteral("Karaoke files")));
        app.text->textArea()->moveCursor(QTextCursor::End);
        app.text->textArea()->insertPlainText(QStringLiteral("\nTyped line"));
        const QString held = app.text->textArea()->toPlainText();
        printAndCheck([&] { app.text->action(textcmd::kPrintFromWord)->trigger(); },
                      [&] { return held; });
        QVERIFY(app.dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(TestWordPrinting)
#include "test_word_printing.moc"
