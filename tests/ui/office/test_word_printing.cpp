// "П&ечать из Ms Word (текст)" and the text window's "Print &from Word" print the plain
// paragraphs of the text window on the default printer, without a dialog.
#include "../textout/text_test_support.h"

#include "support/print_jobs.h"

#include "ui/app/command_table.h"
#include "ui/office/office_commands.h"

#include <QImage>
#include <QPrinterInfo>
#include <QTest>
#include <QTextEdit>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The part of a printed page that holds ink, in points from the page's top left corner,
// and the page's size: the page rendered by pdftoppm, as a viewer shows it.
struct InkBox {
    QRectF ink;
    QSizeF page;
};

InkBox inkOnFirstPage(const QString &pdf, const QString &folder)
{
    constexpr int kDpi = 144;
    const QString out = folder + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi),
             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             QStringLiteral("-singlefile"), pdf, out});
    const QImage image(out + QStringLiteral(".pgm"));
    QFile::remove(out + QStringLiteral(".pgm"));
    InkBox box;
    if (image.isNull())
        return box;
    const double scale = 72.0 / kDpi;
    box.page = QSizeF(image.width() * scale, image.height() * scale);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0)
        box.ink = QRectF(left * scale, top * scale, (right + 1 - left) * scale,
                         (bottom + 1 - top) * scale);
    return box;
}

// 2.5 cm in points.
constexpr double kMargin = 25.0 / 25.4 * 72.0;

} // namespace

class TestWordPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Prints through `run` on the default printer and checks the job that arrives against
    // the paragraphs (blank ones print nothing; a long one may wrap into several lines),
    // then that the ink of its first page keeps within the margins of a word processor,
    // starting at the left and top ones. `wraps`: a paragraph reaches the right margin.
    void printAndCheck(const std::function<void()> &run, const std::function<QString()> &text,
                       bool wraps)
    {
        const QSet<QString> before = pdfsNow();
        run();
        const QStringList paragraphs = nonEmptyLines(text());
        QVERIFY(paragraphs.size() > 2);
        const auto check = [&](const QString &pdf) {
            const QStringList lines = nonEmptyLines(
                runTool(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
            if (lines.size() < paragraphs.size())
                return QStringLiteral("%1 lines printed, %2 expected")
                    .arg(lines.size())
                    .arg(paragraphs.size());
            // The title "Karaoke files" may be printed with the "fi" ligature: only the
            // paragraphs after it are compared glyph for glyph, as one text.
            return mismatch({lines.mid(1).join(QString())}, {paragraphs.mid(1).join(QString())});
        };
        QStringList others;
        const QString job = waitForJob(before, check, pdfPages, others);
        if (job.isEmpty())
            QFAIL(qPrintable(QStringLiteral("The print did not arrive in %1. %2")
                                 .arg(pdfFolders().join(QStringLiteral(", ")),
                                      others.join(QStringLiteral("; ")))));
        const InkBox box = inkOnFirstPage(job, m_dir.path());
        QFile::remove(job);
        QVERIFY2(!box.ink.isEmpty(), "pdftoppm rendered no ink");
        const QString where = QStringLiteral("ink %1,%2 to %3,%4 on a page of %5 x %6 pt")
                                  .arg(box.ink.left())
                                  .arg(box.ink.top())
                                  .arg(box.ink.right())
                                  .arg(box.ink.bottom())
                                  .arg(box.page.width())
                                  .arg(box.page.height());
        // A glyph's ink starts a little inside its box, the first line's a little below the
        // line's top.
        QVERIFY2(box.ink.left() >= kMargin - 1 && box.ink.left() <= kMargin + 4, qPrintable(where));
        QVERIFY2(box.ink.top() >= kMargin && box.ink.top() <= kMargin + 12, qPrintable(where));
        const double rightMargin = box.page.width() - kMargin;
        QVERIFY2(box.ink.right() <= rightMargin + 1, qPrintable(where));
        if (wraps)
            QVERIFY2(box.ink.right() >= rightMargin - 40, qPrintable(where));
        QVERIFY2(box.ink.bottom() <= box.page.height() - kMargin, qPrintable(where));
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
                      [&] { return app.text->textArea()->toPlainText(); }, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.text->textArea()->toPlainText().startsWith(QStringLiteral("Karaoke files")));
        QVERIFY(app.dialogs.calls().isEmpty());
        QVERIFY(app.dialogs.messages().isEmpty());

        // The text window's own command prints what it holds, the user's words included: a
        // long paragraph wraps at the right margin.
        app.text->showInMode(textout::TextMode::ExportView);
        QTRY_VERIFY(
            app.text->textArea()->toPlainText().startsWith(QStringLiteral("Karaoke files")));
        app.text->textArea()->moveCursor(QTextCursor::End);
        app.text->textArea()->insertPlainText(QStringLiteral("\nTyped line ")
                                              + QStringLiteral("and more words ").repeated(30));
        const QString held = app.text->textArea()->toPlainText();
        printAndCheck([&] { app.text->action(textcmd::kPrintFromWord)->trigger(); },
                      [&] { return held; }, true);
        QVERIFY(app.dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(TestWordPrinting)
#include "test_word_printing.moc"
