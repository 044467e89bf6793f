// The keys every dialog of the program answers, pressed for real (XTest, through xdotool):
// Return presses the default button from any of its fields, Escape is "Cancel". And what a
// fixed-size dialog asks of the window manager, and what the window manager then allows:
// a close box, no maximise, no resizing. On the X server only.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "support/real_input.h"
#include "ui/app/command_table.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"
#include "ui/fileops/rename_chooser.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/lyrics/lyrics_find_dialog.h"
#include "ui/search/different_dialog.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_again_dialogs.h"
#include "ui/settings/general_settings_dialog.h"
#include "ui/textout/text_format_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <map>

using namespace songrove;
using namespace songrove::testing;

namespace {

// One dialog of the program: how the user opens it, and its default button.
struct DialogCase {
    std::function<QWidget *(AppShell &)> window;
    std::function<void(TestApp &)> open;
    QString defaultButton; // object name
    bool minimiseBox = false;
};

std::function<void(TestApp &)> byCommand(QLatin1String id)
{
    return [id](TestApp &app) { app.main->action(id)->trigger(); };
}

const std::map<QString, DialogCase> &dialogCases()
{
    static const std::map<QString, DialogCase> cases = {
        {QStringLiteral("Copying of the files"),
         {[](AppShell &s) { return s.copyFilesDialog(); }, byCommand(cmd::kCopyFiles),
          QStringLiteral("Button2")}},
        {QStringLiteral("Clever renaming"),
         {[](AppShell &s) { return s.cleverRenameDialog(); }, byCommand(cmd::kCleverRename),
          QStringLiteral("Button1")}},
        {QStringLiteral("Complex rename"),
         {[](AppShell &s) { return s.complexRenameDialog(); }, byCommand(cmd::kComplexRename),
          QStringLiteral("Button3")}},
        {QStringLiteral("General settings"),
         {[](AppShell &s) { return s.generalSettings(); }, byCommand(cmd::kGeneralOptions),
          QStringLiteral("Button2")}},
        {QStringLiteral("Scan options"),
         {[](AppShell &s) { return s.scanOptions(); }, byCommand(cmd::kScanOptions),
          QStringLiteral("Button1")}},
        {QStringLiteral("Text format"),
         {[](AppShell &s) { return s.textFormatDialog(); },
          [](TestApp &app) { app.shell->textFormatDialog()->showCentred(); },
          QStringLiteral("Button1")}},
        {QStringLiteral("Find"),
         {[](AppShell &s) { return s.findDialog(); }, byCommand(cmd::kFind),
          QStringLiteral("Button1")}},
        {QStringLiteral("Different songs"),
         {[](AppShell &s) { return s.differentDialog(); }, byCommand(cmd::kFindDifferent),
          QStringLiteral("Button2")}},
        {QStringLiteral("Renaming chooser"),
         {[](AppShell &s) { return s.renamingChooser(); }, byCommand(cmd::kRenameChooser),
          QStringLiteral("Button1")}},
        {QStringLiteral("About"),
         {[](AppShell &s) { return s.aboutBox(); }, byCommand(cmd::kAbout),
          QStringLiteral("BitBtn1")}},
        {QStringLiteral("Help"),
         {[](AppShell &s) { return s.helpWindow(); }, byCommand(cmd::kHelp),
          QStringLiteral("Button1")}},
        {QStringLiteral("Find and check"),
         {[](AppShell &s) { return s.findDialog(); }, byCommand(cmd::kFindAndCheck),
          QStringLiteral("Button1")}},
        {QStringLiteral("Find in lyrics"),
         {[](AppShell &s) { return s.lyricsFindDialog(); }, byCommand(cmd::kFindInLyrics),
          QStringLiteral("LyricsFindOk")}},
        {QStringLiteral("Start assistant"),
         {[](AppShell &s) { return s.startAssistant(); },
          [](TestApp &app) { app.shell->startAssistant()->showAssistant(); },
          QStringLiteral("Button1"), true}},
        {QStringLiteral("Confirm"),
         {[](AppShell &s) { return s.confirmDialog(); },
          [](TestApp &app) { app.shell->confirmDialog()->ask(); }, QStringLiteral("Button1")}},
        {QStringLiteral("Search again"),
         {[](AppShell &s) { return s.searchFromBeginningQuestion(); },
          [](TestApp &app) { app.shell->searchFromBeginningQuestion()->ask(); },
          QStringLiteral("Button1")}},
    };
    return cases;
}

} // namespace

class TestDialogKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestApp> m_app;

    QWidget *openDialog(const QString &name)
    {
        const DialogCase &c = dialogCases().at(name);
        QWidget *dialog = c.window(*m_app->shell);
        if (!dialog)
            return nullptr;
        c.open(*m_app);
        if (!QTest::qWaitFor([dialog] { return dialog->isVisible(); }))
            return nullptr;
        activateByWindowManager(dialog);
        return dialog;
    }

    void backToTheTable()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != m_app->main && w->isVisible() && w->isWindow() && w->parentWidget())
                w->hide();
        }
        activateByWindowManager(m_app->main);
    }

private slots:
    void initTestCase()
    {
        if (const char *why = whyNoRealInput())
            QSKIP(why);
        QVERIFY(m_dir.isValid());
        m_app = std::make_unique<TestApp>(m_dir.filePath(QStringLiteral("prop.dat")));
        m_app->start();
        m_app->shell->startAssistant()->CancelClick();
        Catalogue list;
        list.setRowCount(3);
        for (int r = 1; r <= 3; ++r) {
            list.setCell(Column::Number, r, QString::number(r));
            list.setCell(Column::Name, r, QStringLiteral("song%1.kar").arg(r));
            list.setCell(Column::Location, r, m_dir.path() + QStringLiteral("/missing/"));
        }
        const QString listPath = m_dir.filePath(QStringLiteral("three.sgl"));
        QVERIFY(listfile::writeListFile(list, listPath).ok());
        m_app->dialogs.queueFile(listPath);
        m_app->main->OpenListFile();
        settleActivation(m_app->main);
        // The different-files filter copies into a folder of the test's own.
        m_app->shell->differentDialog()->setTargetFolder(m_dir.filePath(QStringLiteral("new")));
        activateByWindowManager(m_app->main);
    }

    void cleanup()
    {
        if (m_app)
            backToTheTable();
    }

    void cleanupTestCase() { m_app.reset(); }

    void escapeIsCancel_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const auto &entry : dialogCases())
            QTest::newRow(qPrintable(entry.first)) << entry.first;
    }

    void escapeIsCancel()
    {
        QFETCH(QString, dialog);
        QWidget *window = openDialog(dialog);
        QVERIFY(window);
        pressKeys(QStringLiteral("Escape"));
        QTRY_VERIFY(!window->isVisible());
    }

    // From each line edit of the dialog (or, with none, from the control that has the
    // focus), Return presses the default button.
    void returnPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("F5, the word")
            << QStringLiteral("Copying of the files") << QStringLiteral("Edit1");
        QTest::newRow("F5, the folder")
            << QStringLiteral("Copying of the files") << QStringLiteral("Edit2");
        QTest::newRow("Clever, the word")
            << QStringLiteral("Clever renaming") << QStringLiteral("Edit1");
        QTest::newRow("Clever, the check box")
            << QStringLiteral("Clever renaming") << QStringLiteral("CheckBox1");
        QTest::newRow("General settings, the pages")
            << QStringLiteral("General settings") << QStringLiteral("PageControl1");
        QTest::newRow("Scan options")
            << QStringLiteral("Scan options") << QStringLiteral("CheckBox1");
        QTest::newRow("Text format")
            << QStringLiteral("Text format") << QStringLiteral("CheckBox1");
        QTest::newRow("Find, the text") << QStringLiteral("Find") << QStringLiteral("Edit1");
        QTest::newRow("Find and check, the text")
            << QStringLiteral("Find and check") << QStringLiteral("Edit1");
        QTest::newRow("Find in lyrics, the words")
            << QStringLiteral("Find in lyrics") << QStringLiteral("LyricsFindText");
        QTest::newRow("Renaming chooser") << QStringLiteral("Renaming chooser") << QString();
    }

    void returnPressesTheDefaultButton()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QWidget *window = openDialog(dialog);
        QVERIFY(window);
        auto *button = window->findChild<QPushButton *>(dialogCases().at(dialog).defaultButton);
        QVERIFY(button);
        QVERIFY(button->isDefault());
        if (!field.isEmpty()) {
            auto *control = window->findChild<QWidget *>(field);
            QVERIFY(control);
            control->setFocus();
            QTRY_VERIFY(control->hasFocus());
            // A text to find, so that "OK" is enabled.
            if (auto *edit = qobject_cast<QLineEdit *>(control); edit && !button->isEnabled())
                edit->setText(QStringLiteral("song"));
        }
        QSignalSpy clicked(button, &QPushButton::clicked);
        pressKeys(QStringLiteral("Return"));
        QTRY_COMPARE(clicked.count(), 1);
    }

    // Tab into a radio group lands on its checked item, and on to the next control from
    // there; Shift+Tab comes back to it.
    void tabReachesARadioGroupAtItsCheckedItem_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("before");  // the control before the group
        QTest::addColumn<QString>("checked"); // the group's checked item
        QTest::addColumn<QStringList>("others");
        QTest::newRow("What borders will be drawn, All")
            << 2 << QStringLiteral("CheckBox17") << QStringLiteral("RadioGroup2_2")
            << QStringList{QStringLiteral("RadioGroup2_0"), QStringLiteral("RadioGroup2_1")};
        QTest::newRow("Width of columns, on the widest line")
            << 0 << QStringLiteral("PageControl1") << QStringLiteral("RadioGroup1_2")
            << QStringList{QStringLiteral("RadioGroup1_0"), QStringLiteral("RadioGroup1_1")};
    }

    void tabReachesARadioGroupAtItsCheckedItem()
    {
        QFETCH(int, page);
        QFETCH(QString, before);
        QFETCH(QString, checked);
        QFETCH(QStringList, others);
        auto *settings = static_cast<TForm10 *>(openDialog(QStringLiteral("General settings")));
        QVERIFY(settings);
        settings->pages()->setCurrentIndex(page);
        auto *item = settings->findChild<QAbstractButton *>(checked);
        QVERIFY(item && item->isChecked());
        auto *start = settings->findChild<QWidget *>(before);
        QVERIFY(start);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        pressKeys(QStringLiteral("Tab"));
        QTRY_VERIFY(item->hasFocus());
        pressKeys(QStringLiteral("Tab"));
        QTRY_VERIFY(!item->hasFocus());
        for (const QString &other : others)
            QVERIFY2(!settings->findChild<QWidget *>(other)->hasFocus(), qPrintable(other));
        pressKeys(QStringLiteral("shift+Tab"));
        QTRY_VERIFY(item->hasFocus());
        // The arrows still move the choice, and Tab then leaves the group from there.
        pressKeys(QStringLiteral("Up"));
        auto *above = settings->findChild<QAbstractButton *>(others.last());
        QTRY_VERIFY(above->hasFocus() && above->isChecked());
        pressKeys(QStringLiteral("Down"));
        QTRY_VERIFY(item->hasFocus() && item->isChecked());
    }

    // "&Default settings" stands left of "OK" and "Cancel", and Tab goes that way too.
    void generalSettingsTabsThroughItsButtonsFromLeftToRight()
    {
        QWidget *settings = openDialog(QStringLiteral("General settings"));
        QVERIFY(settings);
        auto *defaults = settings->findChild<QWidget *>(QStringLiteral("Button4"));
        defaults->setFocus();
        QTRY_VERIFY(defaults->hasFocus());
        pressKeys(QStringLiteral("Tab"));
        QTRY_VERIFY(settings->findChild<QWidget *>(QStringLiteral("Button2"))->hasFocus());
        pressKeys(QStringLiteral("Tab"));
        QTRY_VERIFY(settings->findChild<QWidget *>(QStringLiteral("Button1"))->hasFocus());
    }

    // What each fixed-size dialog asks of the window manager, and what the window manager
    // makes of it. The Motif hints (functions, then decorations) ask for no maximise, and for
    // no minimise except where the dialog has that box; the size hints fix the size. Openbox
    // reads from the Motif hints only whether a window may be moved and resized: it draws a
    // minimise button on every dialog and keeps a dead maximise button beside it, but it
    // neither resizes nor maximises one, and says so in the actions it allows.
    void fixedDialogsAskForACloseBoxOnly_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const auto &entry : dialogCases())
            QTest::newRow(qPrintable(entry.first)) << entry.first;
    }

    void fixedDialogsAskForACloseBoxOnly()
    {
        QFETCH(QString, dialog);
        QWidget *window = openDialog(dialog);
        QVERIFY(window);
        // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, ...
        const QString hints = windowProperty(window, QStringLiteral("_MOTIF_WM_HINTS"));
        const QStringList fields = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        QVERIFY2(fields.size() >= 3, qPrintable(hints));
        bool ok = false;
        const uint functions = fields[1].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        const uint decorations = fields[2].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        constexpr uint kMinimizeFunction = 0x08, kMaximizeFunction = 0x10;
        constexpr uint kMinimizeButton = 0x20, kMaximizeButton = 0x40;
        QVERIFY2(!(functions & kMaximizeFunction), qPrintable(hints));
        QVERIFY2(!(decorations & kMaximizeButton), qPrintable(hints));
        const bool minimise = dialogCases().at(dialog).minimiseBox;
        QVERIFY2(bool(functions & kMinimizeFunction) == minimise, qPrintable(hints));
        QVERIFY2(bool(decorations & kMinimizeButton) == minimise, qPrintable(hints));

        const QString sizes = windowProperty(window, QStringLiteral("WM_NORMAL_HINTS"));
        const QString size = QStringLiteral("%1 by %2").arg(window->width()).arg(window->height());
        QVERIFY2(sizes.contains(QStringLiteral("minimum size: ") + size), qPrintable(sizes));
        QVERIFY2(sizes.contains(QStringLiteral("maximum size: ") + size), qPrintable(sizes));

        // The window manager's verdict, where one runs.
        const QString allowed = windowProperty(window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        if (allowed.contains(QLatin1Char('='))) {
            QVERIFY2(!allowed.contains(u"_NET_WM_ACTION_RESIZE"), qPrintable(allowed));
            QVERIFY2(!allowed.contains(u"_NET_WM_ACTION_MAXIMIZE"), qPrintable(allowed));
        }
        // A request to maximise it leaves it as it is.
        const QSize before = window->size();
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        QTest::qWait(300);
        QCOMPARE(window->size(), before);
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestDialogKeys)
#include "test_dialog_keys.moc"
