/*
 * Drives the text window, its format dialog and the main window's text commands through a test
 * application, and checks what the user would see or find on disk. A test builds its own
 * application with a chosen number of catalogue rows, queues the answers for file dialogs and
 * message boxes, and then runs a command. Answers must be queued before the command that asks for
 * them. Results are read back as lines of the text area, recorded dialog calls and messages, or
 * saved and printed files. Where the effect follows window activation or a timer, the test waits
 * for it in the event loop instead of checking at once.
 */
#include "text_test_support.h"

#include "core/textout/rtf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace songrove;
using namespace songrove::testing;
using namespace songrove::textout;

namespace {

// Rows as the export view shows them. The blanks, including the three at the end, are part of the
// expected text because whole lines are compared exactly.
const QString kRow1 = QStringLiteral("1    /songs/1.kar Song 1 Singer 1   100   ");
const QString kRow2 = QStringLiteral("2    /songs/2.kar Song 2 Singer 2   100   ");

} // namespace

// Qt Test runs the private slots on one object, so the folder in m_dir and the files in it are
// shared by the tests. A new test needs its own file names or must overwrite what it finds:
// mine.txt is used twice, and both tests first open it WriteOnly, which truncates it.
class TestTextWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settings() { return freshSettingsIn(m_dir); }

private slots:
    // Checks the window as built, before it is shown and with an empty catalogue, so the enabled
    // states here do not depend on there being rows.
    void menusOfTheTextWindow()
    {
        TextApp app(settings(), 0);
        QCOMPARE(app.text->windowTitle(), QStringLiteral("Information as text"));
        const struct {
            const char *name, *caption;
            bool enabled;
        } items[] = {
            {"N1", "&Open", true},
            {"N2", "&Save", true},
            {"Word1", "Sa&ve in Word", true},
            {"Gtxfnm1", "&Print", true},
            {"Word2", "Print &from Word", true},
            {"N13", "&Return to table", true},
            {"N16", "&Undo", true},
            {"N18", "&Copy", true},
            {"N19", "&Paste", true},
            {"N20", "C&ut", true},
            {"N22", "Select &all", true},
            {"N11", "&Text format", true},
        };
        for (const auto &item : items) {
            QAction *action = app.text->action(QLatin1String(item.name));
            // The action is checked for null before it is used below; the message names the menu
            // item that is absent.
            QVERIFY2(action, item.name);
            QCOMPARE(action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(action->isEnabled(), item.enabled);
        }
        QCOMPARE(app.text->textArea()->font().family(), QStringLiteral("MS Sans Serif"));
        // pixelSize() gives -1 for a font sized in points, so this also requires that the size was
        // set in pixels.
        QCOMPARE(app.text->textArea()->font().pixelSize(), 13);
        // isHidden() is used because the window itself is not shown yet: !isVisible() would hold
        // for every child, while isHidden() holds only for one that was hidden itself.
        QVERIFY(app.text->printArea()->isHidden());
        // The main window's text commands are attached and follow the table.
        for (QLatin1String id : {cmd::kExportToTextView, cmd::kExportTextFile, cmd::kOpenListAsText,
                                 cmd::kSaveListAsText, cmd::kPrintText})
            QVERIFY2(app.main->actions()->isWired(id), id.data());
    }

    void exportViewOnEveryActivation()
    {
        TextApp app(settings(), 2);
        app.command(cmd::kExportTextFile);
        QVERIFY(app.text->isVisible());
        // The empty last entry is the paragraph that follows the final row.
        QCOMPARE(app.lines(), (QStringList{"Karaoke files", kRow1, kRow2, ""}));
        const QTextBlock title = app.text->textArea()->document()->firstBlock();
        QVERIFY(title.blockFormat().alignment() & Qt::AlignHCenter);
        QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        const QTextBlock row = title.next();
        QVERIFY(row.blockFormat().alignment() & Qt::AlignLeft);
        QVERIFY(row.blockFormat().textIndent() < 0); // hanging indent for the continuation
        // A negative indent equal to the margin puts the first line of a row at the edge and its
        // continuation lines at the margin: with a margin of 40 and an indent of -40 they start at
        // 0 and 40.
        QCOMPARE(row.blockFormat().leftMargin(), -row.blockFormat().textIndent());

        // Edited, then activated again from the main window: rendered afresh.
        app.text->textArea()->append(QStringLiteral("typed"));
        // Both the catalogue and the shown text are changed before the second command, so the
        // result tells a fresh rendering from a leftover one: "New" must appear and "typed" must
        // be gone.
        app.catalogue().setCell(Column::SongName, 1, QStringLiteral("New"));
        app.command(cmd::kExportToTextView);
        QCOMPARE(app.lines().mid(1, 1), QStringList{"1    /songs/1.kar New Singer 1   100   "});
        QVERIFY(!app.text->textArea()->toPlainText().contains(QStringLiteral("typed")));
    }

    // Without data an activation adds a line and leaves the existing text alone, in contrast to
    // the export view with rows, which replaces it.
    void noDataIsAppendedOnEveryActivation()
    {
        TextApp app(settings(), 0);
        QVERIFY(!app.main->tableShown());
        app.text->textArea()->setPlainText(QStringLiteral("kept"));
        for (int i = 0; i < 2; ++i) {
            // The spy is made before the window is shown so that it cannot miss the signal. Hiding
            // the window at the end of the round lets the next show activate it again.
            QSignalSpy spy(app.text, &TForm8::activated);
            app.text->showInMode(TextMode::ExportView);
            QTRY_COMPARE(spy.count(), 1);
            app.text->hide();
        }
        QCOMPARE(app.lines(), (QStringList{"kept", kNoData, kNoData}));
        app.text->show();
        // The plain show() keeps the mode set in the loop, so it adds one more line: "kept", two
        // from the loop and this one make 4, and the print below makes 5.
        QTRY_COMPARE(app.lines().size(), 4);
        app.text->printText(); // printing without data says so too
        QCOMPARE(app.lines().last(), kNoData);
        QCOMPARE(app.lines().size(), 5);
    }

    // A cancelled dialog leaves the window open for a moment and then hides it. The checks right
    // after the command and 50 ms later prove the delay, so kAutoHideMs has to stay above 50 and
    // below the final timeout.
    void cancelledOpenHidesTheWindow()
    {
        TextApp app(settings(), 2);
        app.command(cmd::kOpenListAsText); // no file queued: the open dialog is cancelled
        QCOMPARE(app.dialogs.calls().last().kind, DialogCall::Kind::OpenFile);
        QCOMPARE(app.dialogs.calls().last().filter, kOpenFilter);
        QVERIFY(app.text->isVisible());
        QTest::qWait(50);
        QVERIFY(app.text->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!app.text->isVisible(), 1000);
    }

    // A file that cannot be read is treated differently from a cancelled dialog: the user gets a
    // message with the path, and the window stays although it is empty.
    void failedOpenLeavesAnEmptyOpenWindow()
    {
        TextApp app(settings(), 2);
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        app.dialogs.queueFile(missing);
        app.command(cmd::kOpenListAsText);
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.dialogs.messages().first().contains(missing));
        // Waits beyond the auto-hide time, with the event loop running, so that a timer started by
        // mistake would have fired before the check.
        QTest::qWait(TForm8::kAutoHideMs + 150);
        QVERIFY(app.text->isVisible());
        QVERIFY(app.text->textArea()->document()->isEmpty());
    }

    void saveLayoutIsSavedAsRichTextAndOpensAgain()
    {
        TextApp app(settings(), 2);
        const QString base = m_dir.filePath(QStringLiteral("list"));
        app.dialogs.queueFile(base); // no extension: .txt is added
        app.command(cmd::kSaveListAsText);
        QCOMPARE(app.dialogs.calls().last().kind, DialogCall::Kind::SaveFile);
        QCOMPARE(app.dialogs.calls().last().filter, kSaveFilter);
        QCOMPARE(app.dialogs.calls().last().defaultSuffix, QStringLiteral("txt"));
        QFile file(base + QStringLiteral(".txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The content is rich text although the file name ends in .txt, so its format is
        // recognised from the bytes.
        QVERIFY(looksLikeRtf(bytes));
        // This layout differs from the export view: the folder stands without the file name, a tab
        // comes before the singer, and there is no heading.
        QCOMPARE(readRtf(bytes).plainText(),
                 QStringLiteral("1    /songs/ Song 1 \tSinger 1   100   \n"
                                "2    /songs/ Song 2 \tSinger 2   100   \n"));

        // The export view saved with "&Save" and opened with "&Open": the same formatting.
        app.command(cmd::kExportTextFile);
        const QString saved = m_dir.filePath(QStringLiteral("view.txt"));
        app.dialogs.queueFile(saved);
        app.text->saveTextFile();
        // The content is taken before the area is cleared, so the comparison after reopening
        // covers the formatting as well as the characters. The same path is queued twice, once for
        // the save dialog and once for the open dialog.
        const RichText before = app.text->content();
        app.text->textArea()->clear();
        app.dialogs.queueFile(saved);
        app.text->openTextFile();
        QCOMPARE(app.lines(), (QStringList{"Karaoke files", kRow1, kRow2, ""}));
        QVERIFY(app.text->content() == before);
        QCOMPARE(app.text->content().paragraphs.front().alignment, Alignment::Center);
        QVERIFY(app.text->content().paragraphs.front().format().bold);
        QTest::qWait(TForm8::kAutoHideMs + 100);
        QVERIFY(app.text->isVisible()); // not empty: it stays
    }

    // The queued name has no extension, so the file at risk is the one with .txt added: "mine"
    // must ask about mine.txt. "No" leaves its bytes untouched and "Yes" replaces them.
    void defaultExtensionAsksBeforeReplacing()
    {
        TextApp app(settings(), 2);
        app.command(cmd::kExportTextFile);
        const QString base = m_dir.filePath(QStringLiteral("mine"));
        QFile existing(base + QStringLiteral(".txt"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();

        app.dialogs.queueFile(base);
        app.dialogs.queueButton(QMessageBox::No);
        app.text->saveTextFile();
        QCOMPARE(app.dialogs.messages(), QStringList{kReplaceFile.arg(QStringLiteral("mine.txt"))});
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("keep me"));
        // Closed here because a QFile that is still open cannot be opened again for the second
        // read.
        existing.close();

        app.dialogs.queueFile(base);
        app.dialogs.queueButton(QMessageBox::Yes);
        app.text->saveTextFile();
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QVERIFY(looksLikeRtf(existing.readAll()));
    }

    void failedSaveKeepsTheContent()
    {
        TextApp app(settings(), 2);
        app.command(cmd::kExportTextFile);
        // The folder "no" is not created by any test, so the file cannot be opened for writing and
        // the save must fail with one message.
        app.dialogs.queueFile(m_dir.filePath(QStringLiteral("no/folder/x.txt")));
        app.text->saveTextFile();
        QCOMPARE(app.dialogs.messages().size(), 1);
        QCOMPARE(app.lines().first(), QStringLiteral("Karaoke files"));
    }

    // Shows one text and prints another: the window holds an opened file, while the PDF must hold
    // the 200 catalogue rows. The window's text has to be the same after printing.
    void printPrintsTheCatalogueNotTheShownFile()
    {
        TextApp app(settings(), 200);
        const QString plain = m_dir.filePath(QStringLiteral("other.txt"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an opened file\n");
        file.close();
        app.dialogs.queueFile(plain);
        app.command(cmd::kOpenListAsText);
        QCOMPARE(app.lines().first(), QStringLiteral("an opened file"));

        const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
        app.text->setPrinterSource(pdfPrinter(pdf));
        QSignalSpy printed(app.text, &TForm8::printed);
        app.text->printText();
        // Compared without waiting, since a direct printText() call must have finished the print
        // when it returns.
        QCOMPARE(printed.count(), 1);
        QCOMPARE(app.lines().first(), QStringLiteral("an opened file"));
        QVERIFY(app.dialogs.messages().isEmpty());

        // Placed after the checks that need no PDF tools, so those still run where the tools are
        // absent.
        if (!havePdfTools())
            SKIP_OR_FAIL("pdfinfo and pdftotext (poppler-utils) are not installed");
        const int pages = pdfPages(pdf);
        QVERIFY2(pages >= 3 && pages <= 8, qPrintable(QString::number(pages)));
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The PDF may hold the "fi" ligature.
        const QString simplified =
            QString(text).replace(QChar(0xFB01), QStringLiteral("fi")).simplified();
        QVERIFY2(simplified.contains(QStringLiteral("The list of files from 23.12.2004 14.05.09")),
                 qPrintable(simplified.left(300)));
        QVERIFY(!text.contains(QStringLiteral("an opened file")));
        qsizetype at = 0;
        for (int r = 1; r <= 200; ++r) {
            const qsizetype next = simplified.indexOf(
                QStringLiteral("/songs/%1.kar Song %1 ").arg(r), at);
            // The search starts at the previous hit, which makes this a check of order too. A
            // missing row gives -1, which is below any position, so it fails the same condition.
            QVERIFY2(next >= at, qPrintable(QStringLiteral("row %1").arg(r)));
            at = next;
        }
    }

    void printWithoutAPrinterSaysSo()
    {
        TextApp app(settings(), 2);
        QString shownWhenPrinting;
        // The source runs when the print asks for its printer, so it can record what the window
        // shows at that moment before it reports the failure.
        app.text->setPrinterSource([&]() -> std::variant<std::unique_ptr<QPrinter>, Failure> {
            shownWhenPrinting = app.lines().first();
            return Failure{Failure::Kind::NoPrinter, kNoPrinter};
        });
        app.command(cmd::kPrintText);
        QTRY_COMPARE(app.dialogs.messages(), QStringList{kNoPrinter});
        // The export view is in the window before the print starts.
        QCOMPARE(shownWhenPrinting, QStringLiteral("Karaoke files"));
        QVERIFY(app.text->isVisible());
    }

    void formatDialogEnablesTheComboWithAddNext()
    {
        TextApp app(settings(), 0);
        TForm9 *d = app.format;
        QCOMPARE(d->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Отмена"));
        QCOMPARE(d->chosenText()->currentText(), QStringLiteral("Made in Earth"));
        QCOMPARE(d->chosenText()->count(), 9);
        d->showCentred();
        // The combo box follows the "add next" box, which starts unchecked with fresh settings;
        // each click flips both.
        QVERIFY(!d->chosenText()->isEnabled());
        d->addNext()->click();
        QVERIFY(d->chosenText()->isEnabled());
        d->addNext()->click();
        QVERIFY(!d->chosenText()->isEnabled());
        d->cancelButton()->click();
    }

    void cancelAndCloseBoxRestore_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Отмена") << false;
        QTest::newRow("close box") << true;
    }

    // Starts from date off, closing text on and "Hello!", and changes all three. Either way of
    // leaving must bring them back, and the combo box must be enabled again because the closing
    // text is on again.
    void cancelAndCloseBoxRestore()
    {
        QFETCH(bool, closeBox);
        TextApp app(settings(), 0);
        TForm9 *d = app.format;
        d->setOptions({false, true, QStringLiteral("Hello!")});
        d->showCentred();
        d->addDateTime()->click();
        d->addNext()->click();
        d->chosenText()->setEditText(QStringLiteral("typed"));
        if (closeBox)
            d->close();
        else
            d->cancelButton()->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->options(), (TextFormatOptions{false, true, QStringLiteral("Hello!")}));
        QVERIFY(d->chosenText()->isEnabled());
        QVERIFY(!d->confirmed());

        // After "OK" the values stay, and a close box later keeps them.
        d->showCentred();
        // Turns the date on and confirms it. The next showing then starts from the confirmed
        // values, so the close box returns to those and not to the ones set at the beginning.
        d->addDateTime()->click();
        d->okButton()->click();
        QVERIFY(d->confirmed());
        d->showCentred();
        d->close();
        QVERIFY(d->options().addDateTime);
    }

    // "OK" adds the date line and the closing text below what is there, without rendering the
    // catalogue. The second "OK" has the same options but another mode, so the count stays at 3.
    void okAppendsTheClosingLinesInMode1()
    {
        TextApp app(settings(), 2);
        app.text->setTextMode(TextMode::ExportView);
        app.text->textArea()->setPlainText(QStringLiteral("shown"));
        // Opened from the general settings: the text window is hidden and keeps the lines.
        app.format->setOptions({true, true, QStringLiteral("Made in Earth")});
        app.format->showCentred();
        app.format->okButton()->click();
        QCOMPARE(app.lines(), (QStringList{"shown", "23.12.2004  14.05.09", "Made in Earth"}));

        // Not in mode 1: nothing is appended.
        app.text->setTextMode(TextMode::OpenFile);
        app.format->showCentred();
        app.format->okButton()->click();
        QCOMPARE(app.lines().size(), 3);
    }

    // Follows the mode through the dialog: OpenFile becomes Keep when the dialog opens, and the
    // next activation leaves the text alone and sets ExportView. An opened file therefore survives
    // one visit to the dialog, and the next one replaces it with the catalogue.
    void textFormatKeepsAnOpenedFileOnce()
    {
        TextApp app(settings(), 2);
        const QString plain = m_dir.filePath(QStringLiteral("mine.txt"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my own text");
        file.close();
        app.dialogs.queueFile(plain);
        app.command(cmd::kOpenListAsText);
        QCOMPARE(app.text->textMode(), TextMode::OpenFile);

        app.text->action(textcmd::kTextFormat)->trigger();
        QCOMPARE(app.text->textMode(), TextMode::Keep);
        QVERIFY(app.format->isVisible());
        app.format->addNext()->click();
        // Made after the dialog is open, so earlier activations do not count. More than one may
        // follow, hence the check for at least one.
        QSignalSpy spy(app.text, &TForm8::activated);
        app.format->okButton()->click();
        QTRY_VERIFY(spy.count() > 0);
        QCOMPARE(app.lines(), QStringList{"my own text"}); // kept once
        QCOMPARE(app.text->textMode(), TextMode::ExportView);

        // In mode 1 the text window renders afresh with the new options.
        app.text->action(textcmd::kTextFormat)->trigger();
        QCOMPARE(app.text->textMode(), TextMode::ExportView);
        app.format->okButton()->click();
        QTRY_COMPARE(app.lines().first(), QStringLiteral("Karaoke files"));
        // Rendered with the view, the closing text has a leading blank; appended by "OK" to a
        // hidden window it has none.
        QCOMPARE(app.lines().last(), QStringLiteral(" Made in Earth"));
    }

    // The steps build on each other: cut needs the selection, and undo needs the cut. Undo has to
    // bring back the rendered text, so the rendering itself must not be what gets undone.
    void editCommandsWorkOnTheVisibleArea()
    {
        TextApp app(settings(), 2);
        app.command(cmd::kExportTextFile);
        QTextEdit *edit = app.text->textArea();
        app.text->action(textcmd::kSelectAll)->trigger();
        QVERIFY(edit->textCursor().hasSelection());
        app.text->action(textcmd::kCut)->trigger();
        QVERIFY(edit->document()->isEmpty());
        app.text->action(textcmd::kUndo)->trigger();
        QCOMPARE(app.lines().first(), QStringLiteral("Karaoke files"));
        app.text->action(textcmd::kReturnToTable)->trigger();
        QVERIFY(!app.text->isVisible());
    }
};

// Provides main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTextWindow)
#include "test_text_window.moc"
