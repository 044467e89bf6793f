// After a window of the program was shown and hidden again with no dialog in between (the
// Word commands render through the text window; the splash opened from About goes at a
// click), the window that had the keyboard keeps it: real key presses (XTest, through
// xdotool) still reach its shortcuts and its focused control. On the X server only.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "support/real_input.h"
#include "ui/app/command_table.h"
#include "ui/app/splash_window.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/desktop_opener.h"
#include "ui/help/about_box.h"
#include "ui/office/office_commands.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Takes every file handed to the desktop and opens nothing.
struct SwallowingOpener final : DesktopOpener {
    QStringList opened;
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
};

} // namespace

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SwallowingOpener m_opener;
    std::unique_ptr<TestApp> m_app;

    // The current row of the table moves one down at a real Down key.
    void downKeyMovesTheCurrentRow()
    {
        CatalogueView *table = m_app->main->table();
        const int before = table->currentIndex().row();
        pressKeys(QStringLiteral("Down"));
        QTRY_COMPARE(table->currentIndex().row(), before + 1);
        pressKeys(QStringLiteral("Up"));
        QTRY_COMPARE(table->currentIndex().row(), before);
    }

    // Ctrl+Shift+F11 opens General settings.
    void generalSettingsOpenByKeys()
    {
        QWidget *settings = m_app->shell->window(wnd::kGeneralSettings);
        QVERIFY(settings);
        pressKeys(QStringLiteral("ctrl+shift+F11"));
        QTRY_VERIFY(settings->isVisible());
        settings->hide();
        activateByWindowManager(m_app->main);
    }

private slots:
    void initTestCase()
    {
        if (const char *why = whyNoRealInput())
            QSKIP(why);
        QVERIFY(m_dir.isValid());
        setDesktopOpener(&m_opener);
        setDocumentPrinter([this]() -> std::variant<std::unique_ptr<QPrinter>, textout::Failure> {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_dir.filePath(QStringLiteral("print.pdf")));
            return printer;
        });

        m_app = std::make_unique<TestApp>(m_dir.filePath(QStringLiteral("prop.dat")));
        // The splash is created outside the window list, as the program does.
        m_app->shell->adoptSplash(new TSplashForm);
        m_app->start();
        m_app->shell->startAssistant()->CancelClick();
        Catalogue list;
        list.setRowCount(4);
        for (int r = 1; r <= 4; ++r) {
            list.setCell(Column::Number, r, QString::number(r));
            list.setCell(Column::Name, r, QStringLiteral("song%1.kar").arg(r));
            list.setCell(Column::Location, r, QStringLiteral("/music/"));
        }
        const QString listPath = m_dir.filePath(QStringLiteral("four.sgl"));
        QVERIFY(listfile::writeListFile(list, listPath).ok());
        m_app->dialogs.queueFile(listPath);
        m_app->main->OpenListFile();
        settleActivation(m_app->main);
        activateByWindowManager(m_app->main);
        m_app->main->table()->setCurrentIndex(m_app->main->table()->model()->index(2, 1));
        m_app->main->table()->setFocus();
    }

    void cleanupTestCase()
    {
        setDesktopOpener(nullptr);
        setDocumentPrinter({});
        m_app.reset();
    }

    void keysStillWorkAfterAWordCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Ms Word, by its keys") << QString();
        QTest::newRow("Save as Ms Word document") << QString(cmd::kSaveAsWordDocument);
        QTest::newRow("print through Word") << QString(cmd::kPrintThroughWord);
    }

    void keysStillWorkAfterAWordCommand()
    {
        QFETCH(QString, command);
        const qsizetype handedOn = m_opener.opened.size();
        if (command.isEmpty()) {
            pressKeys(QStringLiteral("ctrl+alt+w"));
            QTRY_COMPARE(m_opener.opened.size(), handedOn + 1);
        } else {
            if (command == cmd::kSaveAsWordDocument)
                m_app->dialogs.queueFile(m_dir.filePath(QStringLiteral("saved.docx")));
            m_app->main->action(command)->trigger();
        }
        // What the window manager and the X server still have to say about the text window
        // that came and went arrives now.
        QTest::qWait(800);
        QVERIFY(!m_app->shell->window(wnd::kTextWindow)->isVisible());
        downKeyMovesTheCurrentRow();
        generalSettingsOpenByKeys();
    }

    void aboutTakesItsKeysAfterTheSplashWasClickedAway()
    {
        auto *about = m_app->shell->aboutBox();
        QWidget *splash = m_app->shell->window(wnd::kSplash);
        QVERIFY(about && splash);
        m_app->main->action(cmd::kAbout)->trigger();
        QTRY_VERIFY(about->isVisible());
        activateByWindowManager(about);

        QLabel *prompt = about->showPrompt();
        clickAt(prompt->mapToGlobal(QPoint(
            prompt->fontMetrics().horizontalAdvance(prompt->text()) / 2, prompt->height() / 2)));
        QTRY_VERIFY(splash->isVisible());
        QTest::qWait(300);
        clickAt(splash->mapToGlobal(splash->rect().center()));
        QTRY_VERIFY(!splash->isVisible());
        QTest::qWait(800);

        pressKeys(QStringLiteral("Escape"));
        QTRY_VERIFY(!about->isVisible());
        activateByWindowManager(m_app->main);
        downKeyMovesTheCurrentRow();
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboard_focus.moc"
