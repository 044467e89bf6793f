// The help window, the About box and the where-to-find pop-up, driven as a user would.
#include "core/help/help_rules.h"
#include "core/help/program_arguments.h"
#include "core/listfile/list_commands.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "support/real_input.h"
#include "ui/app/command_table.h"
#include "ui/app/messages.h"
#include "ui/app/splash_window.h"
#include "ui/app/start_assistant.h"
#include "ui/app/ui_test_support.h"
#include "ui/common/dialogs.h"
#include "ui/common/hint_window.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/where_to_find_popup.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Scrolls first because visualItemRect gives the item's place in the viewport as it is scrolled
// now: the centre of an item out of sight would lie outside the viewport and the click would miss
// it. The row must exist, as the item is not checked for null.
void clickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each test passes a name of its own, since m_dir is shared by the whole class and a repeated
    // name would bring in settings left by another test. Only the path is built here: the folder
    // is not made.
    QString settingsFile(const QString &name)
    {
        return m_dir.filePath(name + QStringLiteral("/prop.dat"));
    }

    // A started program with the start assistant cancelled, so that a test begins at the main
    // window with the help window at hand. Tests that are about the assistant itself use TestApp
    // directly.
    struct HelpApp : TestApp {
        THelp *help = nullptr;
        explicit HelpApp(const QString &file) : TestApp(file)
        {
            start();
            shell->startAssistant()->CancelClick();
            help = shell->helpWindow();
        }
    };

private slots:
    // F1, the toolbar's help button and the window pop-up's "&Help" open the help window.
    void helpCommandsOpenTheHelpWindow()
    {
        HelpApp app(settingsFile(QStringLiteral("open")));
        QToolButton *button = nullptr;
        // The button is known by the action it carries, not by its text or place, so moving it in
        // the toolbar does not break the test. It stays null when no button carries the help
        // action, which the check below catches.
        for (auto *b : app.main->findChildren<QToolButton *>()) {
            if (b->defaultAction() == app.main->action(QString(cmd::kHelp)))
                button = b;
        }
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Help"));
        const std::function<void()> ways[] = {
            [&] {
                // A key reaches its command through the active window, so the main window is
                // activated before F1 is sent.
                activate(app.main);
                QTest::keyClick(app.main, Qt::Key_F1);
            },
            [&] { QTest::mouseClick(button, Qt::LeftButton); },
            [&] { app.main->action(QString(cmd::kPopupHelp))->trigger(); },
        };
        for (const auto &open : ways) {
            // Hidden before each way, or the window left open by the way before would make the
            // next one pass without doing anything.
            app.help->hide();
            open();
            QTRY_VERIFY(app.help->isVisible());
        }
        QCOMPARE(app.help->windowTitle(), QStringLiteral("Help"));
        QTest::mouseClick(app.help->okButton(), Qt::LeftButton);
        QVERIFY(!app.help->isVisible());
        QVERIFY(app.main->action(QString(cmd::kAbout))->isEnabled());
    }

    // Every topic and every question, clicked, shows its question line and answer.
    void everyTopicAndQuestionShowsItsAnswer()
    {
        HelpApp app(settingsFile(QStringLiteral("walk")));
        THelp *h = app.help;
        app.main->action(QString(cmd::kHelp))->trigger();
        QTRY_VERIFY(h->isVisible());
        QVERIFY(!h->printButton()->isEnabled());
        // isHidden asks about the widget's own state, whereas isVisible would also be false just
        // because a parent is not shown.
        QVERIFY(h->answerArea()->isHidden());
        QVERIFY(h->answerLabel()->isHidden());
        QVERIFY(h->questions()->isHidden());
        // The expected texts come from the same rules and the same settings as the window's, so
        // the test checks that the window shows what the rules give, not the wording itself.
        const help::HelpAddresses addresses = help::helpAddresses(app.shell->settings());

        // The number is used both as the row of the list and as the Topic value, so the rows must
        // stand in the order of the enum.
        for (int t = 0; t < help::kTopicCount; ++t) {
            const auto topic = help::Topic(t);
            clickItem(h->topics(), t);
            const help::HelpView view = help::chooseTopic(topic, addresses);
            QVERIFY(h->printButton()->isEnabled());
            QVERIFY(h->answerArea()->isVisible());
            QCOMPARE(h->questions()->isVisible(), view.questionsShown);
            QCOMPARE(h->questionsLabel()->isVisible(), view.questionsShown);
            QCOMPARE(h->questions()->count(), view.questions.size());
            // A new topic starts with no question chosen; a row kept from the topic before would
            // point at a question that was never clicked.
            QCOMPARE(h->questions()->currentRow(), -1);
            QCOMPARE(h->questionLine()->text(), view.questionLine);
            QCOMPARE(h->answerLabel()->text(), view.answerLabel);
            QCOMPARE(h->answerArea()->toPlainText(), view.answer);
            for (int q = 0; q < h->questions()->count(); ++q) {
                // What the user typed goes with the next click.
                h->answerArea()->setPlainText(QStringLiteral("typed"));
                clickItem(h->questions(), q);
                const help::HelpView answer = help::chooseQuestion(topic, q, addresses);
                QCOMPARE(h->questionLine()->text(), answer.questionLine);
                QCOMPARE(h->answerLabel()->text(), QStringLiteral("Answer:"));
                QCOMPARE(h->answerArea()->toPlainText(), answer.answer);
            }
        }
        // A topic without questions hides the list again; the window keeps it all while hidden.
        clickItem(h->topics(), int(help::Topic::AboutProgram));
        QVERIFY(h->questions()->isHidden());
        QCOMPARE(h->questions()->count(), 0);
        h->hide();
        app.main->action(QString(cmd::kHelp))->trigger();
        QTRY_VERIFY(h->isVisible());
        // The first opening showed no answer at all, so finding the last topic's line here proves
        // that hiding and reopening keeps the state.
        QCOMPARE(h->questionLine()->text(), QStringLiteral("Question: About program?"));
    }

    // An item wider than its list shows its whole text over itself; one that fits shows none.
    void listHintsShowWholeItems()
    {
        HelpApp app(settingsFile(QStringLiteral("hints")));
        THelp *h = app.help;
        h->showHelp();
        activate(h);
        clickItem(h->topics(), int(help::Topic::MainMenu));
        QListWidget *list = h->questions();
        // Brings the item into view, then moves the pointer to its centre in two ways, because
        // neither is enough on every display. The rectangle is read after the scrolling, which may
        // change it.
        const auto point = [&](int row) {
            list->scrollToItem(list->item(row));
            const QRect rect = list->visualItemRect(list->item(row));
            // The pointer goes there (on a real display), and the list sees it move there
            // (QTest::mouseMove only sets the cursor).
            const QPoint at = rect.center();
            QCursor::setPos(list->viewport()->mapToGlobal(at));
            // Lets the events caused by the real cursor move be handled first, so that the move
            // event made by hand is the last one the list sees.
            QTest::qWait(50);
            QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
        };
        int wide = -1;
        int narrow = -1;
        for (int row = 0; row < list->count(); ++row) {
            const int width = list->fontMetrics().horizontalAdvance(list->item(row)->text());
            // Takes the first row of each sort. With a viewport 200 pixels wide, a text of 199 is
            // wide (199 > 198), one of 99 is narrow (99 < 100), and one of 150 is neither, so that
            // rows near the limit are not used for the narrow case.
            if (width > list->viewport()->width() - 2 && wide < 0)
                wide = row;
            if (width < list->viewport()->width() / 2 && narrow < 0)
                narrow = row;
        }
        QVERIFY2(wide >= 0, "no item wider than the question list");
        point(wide);
        QTRY_VERIFY(h->listHint()->isVisible());
        QCOMPARE(h->listHint()->text(), list->item(wide)->text());
        const QPoint corner = list->viewport()->mapToGlobal(
            list->visualItemRect(list->item(wide)).topLeft());
        // The hint lies over the item, one pixel to the right and one up: for an item whose corner
        // is at (300, 200) on the screen, it is at (301, 199).
        QCOMPARE(h->listHint()->pos(), corner + QPoint(1, -1));
        point(narrow);
        QVERIFY(!h->listHint()->isVisible());
        // The check above shows that the wide item's hint went at once. Waiting past the delay
        // shows that no hint comes up late for the narrow item either.
        QTest::qWait(help::kListHintDelayMs + 200);
        QVERIFY(!h->listHint()->isVisible());
    }

    // Print is there once a topic is chosen, and two prints are two equal pages.
    void printingTwicePrintsTheSamePage()
    {
        HelpApp app(settingsFile(QStringLiteral("print")));
        THelp *h = app.help;
        h->showHelp();
        clickItem(h->topics(), int(help::Topic::HowItWorks));
        QStringList pages;
        // Stands in for the system's printer and is asked once for each print. The file name is
        // made before the list grows, so the first print writes page0.pdf and the second
        // page1.pdf, and the length of the list tells how often a printer was asked for.
        h->setPrinterSource([&]() -> std::variant<std::unique_ptr<QPrinter>, textout::Failure> {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            const QString file = m_dir.filePath(QStringLiteral("page%1.pdf").arg(pages.size()));
            printer->setOutputFileName(file);
            pages << file;
            return printer;
        });
        QTest::mouseClick(h->printButton(), Qt::LeftButton);
        QTest::mouseClick(h->printButton(), Qt::LeftButton);
        QCOMPARE(pages.size(), 2);
        QVERIFY(app.dialogs.messages().isEmpty());
        // The PDFs differ only in their creation dates: compare their sizes.
        QVERIFY(QFileInfo(pages[0]).size() > 1000);
        QCOMPARE(QFileInfo(pages[1]).size(), QFileInfo(pages[0]).size());

        // A source that gives a failure in place of a printer: its text must reach the user as the
        // one message, the list of messages having been empty until now.
        h->setPrinterSource([]() -> std::variant<std::unique_ptr<QPrinter>, textout::Failure> {
            return textout::Failure{textout::Failure::Kind::NoPrinter, textout::kNoPrinter};
        });
        QTest::mouseClick(h->printButton(), Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{textout::kNoPrinter});
    }

    // The About box shows the time the program last closed, as the settings file keeps it.
    void aboutShowsTheLastWorkAndThePrompt()
    {
        const QString file = settingsFile(QStringLiteral("about"));
        // The folder is made by hand because the settings are saved before any program has run on
        // it.
        QDir().mkpath(QFileInfo(file).path());
        const QDateTime closed(QDate(2024, 12, 23), QTime(14, 5, 9));
        // The result is empty when the saving succeeds. It has to happen before HelpApp is made,
        // so that the program finds the closing time in the file when it starts.
        QVERIFY(!settingsfile::saveSettings(file, Settings{}, closed));
        HelpApp app(file);
        // Hidden before the shell takes it, so that the splash being visible later can only come
        // from the click on "Show prompt".
        auto *splash = new TSplashForm;
        splash->hide();
        app.shell->adoptSplash(splash);
        auto *about = app.shell->aboutBox();
        app.main->action(QString(cmd::kAbout))->trigger();
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->lastWork()->text(),
                 help::lastWorkLine(settingsfile::toDays(closed), QLocale::system()));
        // This check does not go through lastWorkLine, so a wrong date from that function, which
        // would agree with itself above, is still noticed.
        QVERIFY(about->lastWork()->text().contains(
            QLocale::system().toString(closed.date(), QLocale::ShortFormat)));
        QVERIFY(about->memo()->isReadOnly());
        QVERIFY(about->memo()->toPlainText().contains(app.shell->settings().siteAddress));
        // A click beside the text of "Show prompt", in its row, is no click on it.
        QLabel *prompt = about->showPrompt();
        // With the label's left edge at 20 and a text 80 pixels wide, the point is at x = 140: 40
        // pixels past the end of the text, at the label's middle height.
        const QPoint beside(prompt->geometry().left()
                                + prompt->fontMetrics().horizontalAdvance(prompt->text()) + 40,
                            prompt->geometry().center().y());
        // mouseClick sends the event straight to the widget it is given, so the one really under
        // the point is looked up first. childAt gives null where there is only the window's own
        // surface; then the window gets the click, with the point left in its own coordinates.
        QWidget *under = about->childAt(beside);
        QTest::mouseClick(under ? under : about, Qt::LeftButton, {},
                          under ? under->mapFrom(about, beside) : beside);
        // Gives a splash shown by mistake the time to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!splash->isVisible());
        QTest::mouseClick(prompt, Qt::LeftButton);
        QTRY_VERIFY(splash->isVisible());
        // With hints on, the picture's hint shows, though the splash is never active (with
        // a pointer that rests, on the X server).
        if (QGuiApplication::platformName() == u"xcb") {
            HintSwitch::instance().setHintsOn(true);
            auto *picture = splash->findChild<QLabel *>(QStringLiteral("Image1"));
            QVERIFY(picture);
            const QPoint rest = picture->mapToGlobal(picture->rect().center());
            // Two moves, as a pointer already resting on the spot would not move at all: for a
            // centre at (400, 300) it goes to (395, 295) and then to (400, 300).
            xdotool({QStringLiteral("mousemove"), QString::number(rest.x() - 5),
                     QString::number(rest.y() - 5)});
            xdotool({QStringLiteral("mousemove"), QString::number(rest.x()),
                     QString::number(rest.y())});
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), appmsg::kSplashHint);
            QToolTip::hideText();
        }
        splash->hide();
        QTest::mouseClick(about->okButton(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
    }

    // The pop-up opens over the assistant's link, inside the screen; a click or Escape hides
    // it.
    void whereToFindOpensOverTheLink()
    {
        // TestApp and not HelpApp, which would cancel the assistant whose link is clicked here.
        TestApp app(settingsFile(QStringLiteral("where")));
        app.start();
        auto *assistant = app.shell->startAssistant();
        auto *popup = app.shell->whereToFindPopup();
        QTest::mouseClick(assistant->link(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(popup->palette().color(QPalette::Window), QColor(239, 247, 102));
        QCOMPARE(popup->memo()->palette().color(QPalette::Base), QColor(251, 238, 125));
        QVERIFY(popup->memo()->toPlainText().endsWith(QStringLiteral("Good luck to you. :)")));
        // Checked before it is dereferenced below: the extent is there only once the pop-up has
        // been placed on a screen.
        QVERIFY(popup->screenExtent());
        // The expected place is worked out by the rule from the assistant's frame, title bar
        // included, and the link's offset within the assistant, so it holds wherever the window
        // manager puts the assistant.
        const QPoint expected = help::popupPosition(assistant->frameGeometry().topLeft(),
                                                    assistant->link()->mapTo(assistant, QPoint()),
                                                    popup->size(), *popup->screenExtent());
        QCOMPARE(popup->pos(), expected);
        // A text area gets its mouse events through its viewport but its keys itself, hence the
        // different targets of the click here and of Escape below. The pop-up is opened again in
        // between, which also shows that hiding it does not use it up.
        QTest::mouseClick(popup->memo()->viewport(), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(assistant->link(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup->memo(), Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
    }

    // A list file given to the program goes into the table at its first activation, as
    // "Open list file" would open it, and the start assistant stays away.
    void startListOpensWithoutTheAssistant()
    {
        const QString list = m_dir.filePath(QStringLiteral("given.sgl"));
        {
            // The list is written from a catalogue of its own, in a block that ends before the
            // program starts, so the rows found later can only have come from the file.
            Catalogue c;
            c.setRowCount(2);
            c.setCell(Column::Name, 1, QStringLiteral("one.kar"));
            c.setCell(Column::Name, 2, QStringLiteral("two.kar"));
            c.StoreTable();
            QVERIFY(listfile::writeListFile(c, list).ok());
        }
        TestApp app(settingsFile(QStringLiteral("given")));
        // Has to come before start(), because the list is opened at the first activation.
        app.main->setStartListFile(list);
        app.start();
        QVERIFY(app.main->tableShown());
        QCOMPARE(app.catalogue().rowCount(), 2);
        QCOMPARE(app.catalogue().cell(Column::Name, 2), QStringLiteral("two.kar"));
        QCOMPARE(app.main->statusText(), QStringLiteral("Processed and added to table 2 file(s)"));
        // Nothing in this test cancels the assistant, so its absence is the program's own doing.
        QVERIFY(!app.shell->startAssistant()->isVisible());
        QVERIFY(app.dialogs.messages().isEmpty());

        // A file that is no list: the message of "Open list file", and an empty table.
        const QString foreign = m_dir.filePath(QStringLiteral("foreign.sgl"));
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a list\r\n");
        // Closing writes out the buffered bytes, so the program started next reads the whole text.
        file.close();
        TestApp other(settingsFile(QStringLiteral("foreign")));
        other.main->setStartListFile(foreign);
        other.start();
        QVERIFY(!other.main->tableShown());
        QCOMPARE(other.dialogs.messages().size(), 1);
    }

    // Both programs print their version; the desktop program refuses what it does not know.
    void programsPrintTheirVersion_data()
    {
        // Each row gives a command line with its exact exit code and both outputs. A version goes
        // to the standard output with code 0; a refusal goes to the error output with code 2, its
        // reason followed by the usage text, and the other output stays empty.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString app = QStringLiteral(SONGROVE_APP_PATH);
        const QString cli = QStringLiteral(SONGROVE_CLI_PATH);
        const QString usage = help::programUsage(QStringLiteral("songrove"));
        QTest::newRow("songrove --version") << app << QStringList{"--version"} << 0
                                            << QStringLiteral("songrove 2.1\n") << QString();
        QTest::newRow("songrove-cli --version")
            << cli << QStringList{"--version"} << 0 << QStringLiteral("songrove-cli 2.1\n")
            << QString();
        QTest::newRow("two files") << app << QStringList{"a.sgl", "b.sgl"} << 2 << QString()
                                   << QStringLiteral("songrove: one list file at most\n") + usage;
        QTest::newRow("unknown option")
            << app << QStringList{"--open"} << 2 << QString()
            << QStringLiteral("songrove: unknown option '--open'\n") + usage;
    }
    void programsPrintTheirVersion()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QProcess process;
        // The variables of the test run are kept and three are replaced: offscreen lets the
        // desktop program run without a display, and the two folders keep it away from the user's
        // own configuration and runtime files.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("cli")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // False when the program cannot be started as well as when it is still running after 30
        // seconds, as it would be if it opened its window instead of printing and leaving. The
        // exit code means something only after this.
        QVERIFY(process.waitForFinished(30000));
        // QTEST compares with the column of that name in the current data row, which is why these
        // columns need no QFETCH.
        QTEST(process.exitCode(), "exitCode");
        QTEST(QString::fromUtf8(process.readAllStandardOutput()), "out");
        QTEST(QString::fromUtf8(process.readAllStandardError()), "err");
    }
};

QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
