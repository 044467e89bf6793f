// Start-up, the start assistant, the scan options and what survives a restart.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/catalogue/catalogue_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

// Drives a whole program through its first activation, its start assistant, its scan options
// dialog and its exit, and checks what shows on screen and what reaches the settings file. Each
// test builds its own TestApp, and dialog answers must be queued before the call that asks for
// them. Settings paths lie under one temporary folder, with a name of its own for each test so
// that no state leaks between them. A restart is played by letting one TestApp die in an inner
// block and building a second on the same path.
class TestStartUp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The name "order" gives <temporary folder>/order/prop.dat. Nothing here creates that
    // sub-folder, so a test that expects the file to exist also relies on the program making the
    // folder.
    QString settingsFile(const QString &name)
    {
        return m_dir.filePath(name + QStringLiteral("/prop.dat"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any TestApp exists, so configuration paths that Qt derives from this variable
        // land in the temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void windowsAreCreatedOnceInOrder()
    {
        TestApp app(settingsFile(QStringLiteral("order")));
        // The creation order of the program's windows; those of later subsystems may be
        // missing, the others keep their places.
        const QStringList order = {"TForm4",  "TForm1",  "TForm5",  "TForm3",  "TForm6",
                                   "TForm8",  "TForm9",  "TForm10", "THelp",   "Confirm",
                                   "TForm14", "TForm15", "TForm16", "TForm17", "TForm18",
                                   "TForm19", "TForm20", "TForm21", "TForm22", "LyricsFindDialog"};
        // Starts below the first valid index, so that a window at place 0 passes the strict
        // comparison.
        int last = -1;
        int created = 0;
        for (const QString &name : order) {
            QWidget *w = app.shell->window(name);
            if (!w)
                continue;
            const int at = int(app.shell->windows().indexOf(w));
            QVERIFY2(at > last, qPrintable(name));
            last = at;
            ++created;
        }
        // Each name found added one at a strictly higher index, so equal counts mean that no
        // window exists outside the list above.
        QCOMPARE(created, int(app.shell->windows().size()));
        QCOMPARE(app.shell->windows().first().data(), static_cast<QWidget *>(app.main));
        for (const char *mine : {"TForm1", "TForm3", "Confirm"})
            QVERIFY(app.shell->window(QString::fromLatin1(mine)));
        QCOMPARE(app.shell->confirmDialog()->windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(app.shell->scanOptions()->windowTitle(), QStringLiteral("Настройки сканирования"));
        // Creating the windows must not show them: the main window appears only in start(), which
        // this test leaves out.
        for (const auto &w : app.shell->windows())
            QVERIFY(!w->isVisible());
    }

    void firstActivationShowsAssistantOverHiddenTable()
    {
        TestApp app(settingsFile(QStringLiteral("first")));
        app.start();
        QCOMPARE(app.main->windowTitle(), QStringLiteral("Songrove"));
        QCOMPARE(app.main->minimumSize(), QSize(261, 300));
        QVERIFY(!app.main->tableShown());
        QCOMPARE(app.main->statusText(), appmsg::kStatusStart);
        QVERIFY(app.shell->settingsLoaded());

        auto *assistant = app.shell->startAssistant();
        QVERIFY(assistant->isVisible());
        QCOMPARE(assistant->windowTitle(), QStringLiteral("What will you do?"));
        // The scan tests below call OKClick() without setting a choice, so they depend on this
        // default.
        QCOMPARE(assistant->choice(), TForm1::Choice::ScanFolder);
        const auto items = assistant->findChildren<QRadioButton *>();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[2]->text(), QStringLiteral("Import list from Ms Excel file"));
        // The banner stands in the middle.
        const QLabel *banner = assistant->banner();
        // One pixel of slack for integer halves: a banner 100 wide at x = 100 in a window 301 wide
        // has its centre at 149, while 301 / 2 gives 150.
        QVERIFY(qAbs(banner->geometry().center().x() - assistant->width() / 2) <= 1);

        // Later activations do not show it again.
        assistant->CancelClick();
        QVERIFY(!assistant->isVisible());
        // Called directly to stand for a later activation; start() has already waited for the
        // first one to finish.
        app.main->FormActivate();
        QVERIFY(!assistant->isVisible());
    }

    void assistantScanFolderCancelled()
    {
        TestApp app(settingsFile(QStringLiteral("cancelled")));
        app.start();
        app.dialogs.queueFile(QString()); // the folder dialog is cancelled
        app.shell->startAssistant()->OKClick();
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::Directory);
        QVERIFY(!app.main->tableShown());
        QCOMPARE(app.main->statusText(), QStringLiteral("No files were added to the table."));
    }

    void assistantScanFolderScansSamples()
    {
        TestApp app(settingsFile(QStringLiteral("samples")));
        app.start();
        app.dialogs.queueFile(samplesFolder());
        app.shell->startAssistant()->OKClick();
        QVERIFY(app.main->tableShown());
        // The count depends on the samples folder: adding or removing a song there changes this
        // number, the status text and the last row checked below.
        QCOMPARE(app.catalogue().rowCount(), 12);
        QCOMPARE(app.main->statusText(), QStringLiteral("Processed and added to table 12 file(s)"));
        QCOMPARE(app.main->scanCounter(), 1);
        QCOMPARE(app.shell->settings().lastScanFolder, samplesFolder());
        // The walk goes breadth-first: files of the chosen folder's subfolders, "folk" last.
        QVERIFY(app.catalogue().cell(Column::Location, 12).endsWith(QStringLiteral("folk/")));
        QVERIFY(!app.main->progressBar()->isVisible());
        // isHidden() asks about the label's own state; !isVisible() would also hold if merely a
        // parent were hidden.
        QVERIFY(app.main->errorLabel()->isHidden());
    }

    void assistantOpenListFile()
    {
        TestApp app(settingsFile(QStringLiteral("open")));
        app.start();
        Catalogue source;
        source.setRowCount(2);
        source.setCell(Column::Name, 1, QStringLiteral("a.kar"));
        source.setCell(Column::Name, 2, QStringLiteral("b.kar"));
        // Not a plain row number, so finding it again after loading shows that the stored text was
        // kept and the rows were not renumbered.
        source.setCell(Column::Number, 2, QStringLiteral("V 2"));
        const QString list = m_dir.filePath(QStringLiteral("two.sgl"));
        // Written straight from a separate catalogue, so the test does not depend on the program's
        // own save command.
        QVERIFY(listfile::writeListFile(source, list).ok());

        auto *assistant = app.shell->startAssistant();
        assistant->setChoice(TForm1::Choice::OpenListFile);
        app.dialogs.queueFile(list);
        assistant->OKClick();
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::OpenFile);
        QVERIFY(app.main->tableShown());
        QCOMPARE(app.catalogue().rowCount(), 2);
        QCOMPARE(app.catalogue().cell(Column::Number, 2), QStringLiteral("V 2"));
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name of file"));
    }

    void assistantCloseBoxWritesSettingsCancelDoesNot()
    {
        {
            // The inner block ends this program before the next one starts. Its settings path is
            // fresh, so a file found there could only come from this run.
            TestApp app(settingsFile(QStringLiteral("cancelbox")));
            app.start();
            app.shell->startAssistant()->cancelButton()->click();
            QVERIFY(!QFile::exists(app.settingsPath));
        }
        TestApp app(settingsFile(QStringLiteral("closebox")));
        app.start();
        auto *assistant = app.shell->startAssistant();
        assistant->close();
        QVERIFY(!assistant->isVisible());
        QVERIFY(QFile::exists(app.settingsPath));
        QVERIFY(app.dialogs.messages().isEmpty());
    }

    void assistantCloseBoxReportsWriteFailure()
    {
        // A settings path below a plain file cannot be written.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        // A plain file where a folder is needed makes the write fail even for a user whom file
        // permissions would not stop.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TestApp app(blocker + QStringLiteral("/prop.dat"));
        app.start();
        app.shell->startAssistant()->close();
        // Compares the whole list: exactly one message, and none from start-up, although no
        // settings could be read from that path either.
        QCOMPARE(app.dialogs.messages(),
                 QStringList{QStringLiteral(
                     "Can't write files on disc. It is full or protect of record.")});
    }

    void assistantLinkShowsWhereToFind()
    {
        TestApp app(settingsFile(QStringLiteral("link")));
        app.start();
        auto *assistant = app.shell->startAssistant();
        QTest::mouseClick(assistant->link(), Qt::LeftButton);
        QTRY_VERIFY(app.shell->window(wnd::kWhereToFind)->isVisible());
        QVERIFY(app.dialogs.messages().isEmpty());
    }

    void scanOptionsRememberAndRestore_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<bool>("after");
        QTest::newRow("OK keeps") << false << "ok" << true;
        QTest::newRow("Cancel restores") << false << "cancel" << false;
        // Starting checked, the click below clears the box, so Cancel has to bring back true. This
        // tells a real restore from one that simply unchecks.
        QTest::newRow("Cancel restores checked") << true << "cancel" << true;
        QTest::newRow("close box restores") << false << "close" << false;
        QTest::newRow("Escape restores") << true << "escape" << true;
    }

    void scanOptionsRememberAndRestore()
    {
        QFETCH(bool, before);
        QFETCH(QString, leave);
        QFETCH(bool, after);
        TestApp app(settingsFile(QStringLiteral("options")));
        app.start();
        app.shell->startAssistant()->CancelClick();
        auto *options = app.shell->scanOptions();
        options->plentyOfFiles()->setChecked(before);
        // The box and the stored setting start out equal, so the result does not depend on which
        // of them the dialog reads when it opens.
        app.shell->settings().scan.plentyOfFiles = before;
        app.main->action(cmd::kScanOptions)->trigger();
        QVERIFY(options->isVisible());
        // Toggles the box, so it now holds the opposite of `before`; the row "OK keeps" goes from
        // false to true.
        options->plentyOfFiles()->click();
        if (leave == QLatin1String("ok"))
            options->OKClick();
        else if (leave == QLatin1String("cancel"))
            options->CancelClick();
        else if (leave == QLatin1String("close"))
            options->close();
        else
            QTest::keyClick(options, Qt::Key_Escape);
        QVERIFY(!options->isVisible());
        QCOMPARE(options->plentyOfFiles()->isChecked(), after);
        // The main window must report the same value as the box, whichever way the dialog was
        // left.
        QCOMPARE(app.main->plentyOfFiles(), after);
    }

    void restartKeepsHintCounterAndUserWidths()
    {
        const QString path = settingsFile(QStringLiteral("restart"));
        {
            TestApp app(path);
            app.start();
            app.shell->startAssistant()->CancelClick();
            // Set in both the settings and the catalogue, so that the running table and the stored
            // mode agree before the scan.
            app.shell->settings().general.widthMode = WidthMode::User;
            app.catalogue().widthMode = WidthMode::User;
            app.dialogs.queueFile(samplesFolder());
            app.main->NewScan();
            // The user drags the divider of column 3; the table hint has been shown often.
            app.main->table()->horizontalHeader()->resizeSection(2, 250);
            app.main->setHintCounter(6);
            app.main->Exit(); // after a scan the table is modified: Confirm asks
            auto *confirm = app.shell->confirmDialog();
            QVERIFY(confirm->isVisible());
            // Exit() has returned with the question still open; this click answers it. Declining
            // must still leave the settings file written.
            confirm->noButton()->click();
            QVERIFY(QFile::exists(path));
        }
        TestApp app(path);
        app.start();
        QCOMPARE(app.main->hintCounter(), 6);
        // With 6 stored the hint is off after a restart; fewHintsKeepTheTableHint() covers the
        // other side of the limit, where 5 keeps it on.
        QVERIFY(!app.main->tableHintOn());
        QCOMPARE(app.catalogue().widthMode, WidthMode::User);
        // Catalogue columns count from 1 and header sections from 0, so the dragged section 2 is
        // stored as column 3.
        QCOMPARE(app.catalogue().userWidths[3], 250);
        app.shell->startAssistant()->CancelClick();
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        // The new scan fills the table afresh, and the stored width has to be applied to it
        // instead of an automatic one.
        QCOMPARE(app.main->table()->horizontalHeader()->sectionSize(2), 250);
    }

    void fewHintsKeepTheTableHint()
    {
        const QString path = settingsFile(QStringLiteral("fewhints"));
        {
            TestApp app(path);
            app.start();
            app.main->setHintCounter(5);
            // No scan ran, so there is no Confirm to answer here; the counter must be on disk
            // before the block ends, as the second program reads it from there.
            app.main->Exit();
        }
        TestApp app(path);
        app.start();
        QCOMPARE(app.main->hintCounter(), 5);
        QVERIFY(app.main->tableHintOn());
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
