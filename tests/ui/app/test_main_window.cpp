// The main window frame: commands, command state, status texts, the activation step,
// the close question and the Confirm flows.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/app/table_hint_rule.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/hint_window.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::testing;

namespace {

// A program whose assistant was dismissed, with the samples scanned.
struct ScannedApp : TestApp {
    // The order matters: the start assistant is dismissed first, then the folder is queued so that
    // the folder dialog inside NewScan finds its answer. The scan leaves 12 rows and sets
    // catalogue().modified, so another NewScan or Exit would ask first; tests that want no
    // question clear the flag themselves.
    explicit ScannedApp(const QString &path) : TestApp(path)
    {
        start();
        shell->startAssistant()->CancelClick();
        dialogs.queueFile(samplesFolder());
        main->NewScan();
        // Forgets the folder dialog of this set-up, so calls()[0] in a test is the first dialog
        // the test itself caused.
        dialogs.clear();
    }
};

} // namespace

// Tests share nothing but the temporary folder and the serial number; each one that needs a
// program builds its own. Answers to file dialogs are queued before the step that opens them,
// because the dialog is answered within that call, and an empty QString stands for a cancelled
// dialog.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Raised by freshSettings(), so within a test it is the number of the program just built.
    // Tests reuse it to give their list files names that do not collide between data rows.
    int m_serial = 0;
    QString freshSettings()
    {
        // The first call gives s1/prop.dat, the second s2/prop.dat. A path of its own keeps
        // settings written by one closing program from reaching the next, and lets a test take the
        // file's existence as proof of a close.
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }

private slots:
    // QtTest runs this before the tests and skips them all if it fails, so no test has to check
    // the folder again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // One row per command: the action's object name, its text with the ampersands that mark the
    // access keys, and its shortcut. A row without a key is a check too: the action must then have
    // an empty shortcut.
    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        // Captions are read as UTF-8 because one of them holds Cyrillic letters; names are plain
        // Latin-1. The name also serves as the row's tag in the test report.
        const auto row = [](const char *name, const char *caption, QKeySequence key = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << key;
        };
        row("N4", "&New scan...", Qt::CTRL | Qt::Key_N);
        row("N8", "&Open list file...", Qt::CTRL | Qt::Key_O);
        row("N21", "O&pen list as text...");
        row("N29", "&Save list", Qt::CTRL | Qt::Key_S);
        row("N9", "Save list &as...");
        row("N22", "Save list as &text...");
        row("N27", "Save as &Ms Word document...");
        row("N51", "&Print (text)", Qt::CTRL | Qt::Key_P);
        row("N28", "П&ечать из Ms Word (текст)");
        row("N23", "&Export to");
        row("Excel3", "Ms &Excel", Qt::CTRL | Qt::ALT | Qt::Key_E);
        row("Word1", "Ms &Word", Qt::CTRL | Qt::ALT | Qt::Key_W);
        row("N26", "Text file", Qt::CTRL | Qt::ALT | Qt::Key_T);
        row("Excel2", "&Import from MS Excel file", Qt::CTRL | Qt::Key_E);
        row("N11", "&Rename files");
        row("N12", "From column of &name of file");
        row("N13", "&Complex renaming...");
        row("N46", "&Clever renaming...");
        row("UndoRenaming", "&Undo last renaming");
        row("N47", "Copy files to &another folder...", Qt::Key_F5);
        row("N10", "&Exit");
        row("N52", "&Find...", Qt::CTRL | Qt::Key_F);
        row("N53", "Search &again", Qt::Key_F3);
        row("N54", "Find and &check...", Qt::CTRL | Qt::Key_C);
        row("N55", "Find and check a&gain", Qt::CTRL | Qt::Key_F3);
        row("N49", "Find &different files...", Qt::CTRL | Qt::Key_R);
        row("N15", "Of &scan");
        row("N16", "&General options", Qt::SHIFT | Qt::CTRL | Qt::Key_F11);
        row("N25", "Sellect &All", Qt::CTRL | Qt::Key_A);
        row("N56", "&Invert selection", Qt::CTRL | Qt::Key_I);
        row("N19", "&Add row");
        // The shared keys belong to the File menu's items; these only show them.
        row("N20", "&Export to text\tCtrl+Alt+T");
        // Qt draws what follows the tab in the shortcut column without registering a key. A real
        // second Ctrl+P would be ambiguous to Qt, and then neither action would be triggered.
        row("N58", "&Play file\tCtrl+P");
        row("N38", "&Name");
        row("N39", "&Location");
        row("N45", "Name of &song or singer");
        row("N40", "Column \"&Author of words\"");
        row("N41", "Column \"&Composer\"");
        row("N42", "Column \"&Made by...\"");
        row("N43", "&Size", Qt::Key_F11);
        row("N44", "&Date and time", Qt::Key_F12);
        row("N5", "&About...");
        row("N6", "Songrove &Help", Qt::Key_F1);
        row("N34", "&New scan");
        row("N33", "&Help");
        row("N35", "Play file");
        row("N36", "Play all files");
    }

    // Runs once per row with a new program. The lookup by name and the objectName are compared
    // separately, since the rest of the tests find commands through action().
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        TestApp app(freshSettings());
        QAction *a = app.main->action(name);
        QVERIFY(a);
        QCOMPARE(a->objectName(), name);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), key);
    }

    // Compares the whole sequence, so a moved, missing or extra entry fails as well as a wrong
    // text.
    void menuBarAndToolbarOrder()
    {
        TestApp app(freshSettings());
        QStringList menus;
        for (QAction *a : app.main->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "S&earch", "&Options", "&Table", "&Sort", "&Help"}));
        QStringList hints;
        // Separators have no text of their own worth comparing and are written as "|", which puts
        // the grouping of the buttons under test along with their order.
        for (QAction *a : app.main->actions()->toolBar()->actions())
            hints << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
        QCOMPARE(hints,
                 (QStringList{"New scan",
                              "Open list file",
                              "Save list file",
                              "Import information from Ms Excel file (*.xls)",
                              "|",
                              "Print (text)",
                              "|",
                              "Export to Ms Excel",
                              "Export to Ms Word",
                              "Export to text",
                              "|",
                              "Rename...",
                              "Move to another folder",
                              "|",
                              "Find",
                              "Find and check",
                              "Find different (not the same) files in your collection",
                              "|",
                              "Play select file",
                              "|",
                              "Check all",
                              "|",
                              "Sort by name",
                              "|",
                              "Help"}));
        QVERIFY(app.main->action(cmd::kCheckAll)->isCheckable());
        // A button without a picture would show up as text or blank in the bar; separators are
        // exempt because they carry no icon.
        for (QAction *a : app.main->actions()->toolBar()->actions())
            QVERIFY(a->isSeparator() || !a->icon().isNull());
    }

    // Checks the command state in three situations: before any scan, with the table filled, and
    // after the table has been emptied. The first part names the commands by hand; the loop at the
    // end derives the expected state from the command table instead.
    void commandStateFollowsTheTable()
    {
        TestApp app(freshSettings());
        app.start();
        // Those of this window, and those the text output attaches (its window is created
        // with the others).
        const QLatin1String wiredTableCommands[] = {
            cmd::kSaveList,   cmd::kSaveListAs,     cmd::kExportMenu, cmd::kRenameMenu,
            cmd::kSearchMenu, cmd::kTableMenu,      cmd::kSortMenu,   cmd::kCheckAll,
            cmd::kSortName,   cmd::kSaveListAsText, cmd::kPrintText,  cmd::kExportTextFile};
        for (QLatin1String id : wiredTableCommands)
            QVERIFY2(!app.main->action(id)->isEnabled(), id.data());
        QVERIFY(app.main->action(cmd::kNewScan)->isEnabled());
        QVERIFY(app.main->action(cmd::kOpenList)->isEnabled());

        app.shell->startAssistant()->CancelClick();
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        for (QLatin1String id : wiredTableCommands)
            QVERIFY2(app.main->action(id)->isEnabled(), id.data());
        // Commands of later subsystems stay disabled until they are wired; the search's
        // "again" items are not touched by the command state.
        for (const QString &name : app.main->actions()->unwired())
            QVERIFY2(!app.main->action(name)->isEnabled(), qPrintable(name));
        QVERIFY(!app.main->action(cmd::kSearchAgain)->isEnabled());

        // Every wired command and every menu by the rule of its entry, with the table shown
        // and hidden again.
        for (const bool shown : {true, false}) {
            if (!shown) {
                // Emptying the cells is not enough: FormActivate reloads them from the stored
                // table, so the empty table has to be stored first or the old rows would come
                // back. The activation step then hides the table and updates the commands.
                app.catalogue().setRowCount(0);
                app.catalogue().StoreTable();
                app.main->FormActivate();
                QVERIFY(!app.main->tableShown());
            }
            for (const CommandSpec &c : commandTable()) {
                const QString id = c.id;
                // Runnable commands that nothing is attached to are left out here, as they stay
                // disabled whatever their entry says; the loop over unwired() has checked them.
                if (isRunnable(c) && !app.main->actions()->isWired(id))
                    continue;
                if (c.kind == CommandKind::Popup || id == cmd::kPlayFile
                    || id == cmd::kPlayAllFiles)
                    continue; // set as the pop-up opens
                // An entry with followsTable is expected enabled in the first pass and disabled in
                // the second. One without it keeps its starting state in both passes, so with
                // startsDisabled set it is expected disabled even while the table is shown.
                const bool expected = c.followsTable ? shown : !c.startsDisabled;
                QVERIFY2(app.main->action(id)->isEnabled() == expected, qPrintable(id));
            }
        }
    }

    // The label must follow the right edge when the window grows and when it shrinks, hence the
    // widths 400, 700 and 300 in that order.
    void label3KeepsTenPixelsFromTheRightEdge()
    {
        TestApp app(freshSettings());
        app.start();
        QLabel *label = app.main->resultLabel();
        app.main->showResultText(QStringLiteral("Renamed 3 file(s)"));
        for (int width : {400, 700, 300}) {
            app.main->resize(width, 400);
            // A resize may reach the window only after events have been processed, so both the
            // width and the label's place are waited for rather than compared at once.
            QTRY_COMPARE(app.main->width(), width);
            const QRect text = label->contentsRect();
            // QRect::topRight() gives the last pixel inside the rectangle, so 1 is added to get
            // the edge. At a width of 400 the text has to end at 390.
            QTRY_COMPARE(label->mapTo(app.main, text.topRight()).x() + 1, width - 10);
            // The right edge alone would also be correct for a label too narrow for its text; this
            // makes sure the text is not cut off.
            QVERIFY(text.width() >= label->fontMetrics().horizontalAdvance(label->text()));
        }
    }

    // The trip to another window and back must lose neither a mark nor an edit that was never
    // confirmed with Enter.
    void switchingWindowsKeepsEditsAndMarks()
    {
        ScannedApp app(freshSettings());
        CatalogueView *table = app.main->table();
        CatalogueModel *model = app.main->model();
        // A mark by double click and an edit left open in its cell editor.
        table->setCursorCell(3, 2);
        // Emitting the signal marks the row under the cursor: its number changes from "2" to "V
        // 2". setCursorCell takes the column first and then the row, both counted from 1.
        emit table->doubleClicked();
        table->setCursorCell(4, 5);
        table->setFocus();
        // The first letter opens the cell editor and is typed into it. The remaining letters go to
        // the editor widget itself, which together gives "edited".
        QTest::keyClick(table, Qt::Key_E);
        QTest::keyClicks(table->indexWidget(table->currentIndex()), QStringLiteral("dited"));
        QVERIFY(table->isEditing());

        auto *options = app.shell->scanOptions();
        options->showCentred();
        options->CancelClick();
        QCOMPARE(app.catalogue().cell(Column::Number, 2), QStringLiteral("V 2"));
        QCOMPARE(app.catalogue().cell(Column::Singer, 5), QStringLiteral("edited"));
        // Three ways of counting meet here: cursor cell (4, 5) is row 5 of the catalogue, whose
        // row 0 holds the headings, and row 4, column 3 of the model, which counts from 0.
        QCOMPARE(model->index(4, 3).data().toString(), QStringLiteral("edited"));
        // The stored row matters as much as the visible cell, because the next activation fills
        // the cells from it.
        QCOMPARE(app.catalogue().storedRow(5)[3], QStringLiteral("edited"));
        QVERIFY(app.catalogue().modified);
    }

    // skipReload holds for a single activation. The first FormActivate leaves the cells as they
    // are and uses the flag up; the second one reloads them from the stored rows.
    void skipReloadKeepsTheCellsOnce()
    {
        ScannedApp app(freshSettings());
        const QString stored = app.catalogue().cell(Column::Name, 1);
        // setCell changes the working cell but not the stored row, which is what makes the reload
        // visible: "working.kar" gives way to the stored name.
        app.catalogue().setCell(Column::Name, 1, QStringLiteral("working.kar"));
        app.catalogue().skipReload = true;
        app.main->FormActivate();
        QCOMPARE(app.catalogue().cell(Column::Name, 1), QStringLiteral("working.kar"));
        app.main->FormActivate();
        QCOMPARE(app.catalogue().cell(Column::Name, 1), stored);
    }

    // The count must outlast repeated activations, since the user may switch windows several times
    // before reading it. The next scan replaces it with its own result.
    void renamedCountShowsUntilTheNextNewScan()
    {
        ScannedApp app(freshSettings());
        app.main->setRenamedCount(4);
        app.main->FormActivate();
        QCOMPARE(app.main->statusText(), QStringLiteral("Renamed 4 file(s)."));
        app.main->FormActivate();
        QCOMPARE(app.main->statusText(), QStringLiteral("Renamed 4 file(s)."));
        // With the flag still set, NewScan would open the Confirm dialog instead of going on to
        // the folder dialog.
        app.catalogue().modified = false;
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        QCOMPARE(app.main->statusText(), QStringLiteral("Processed and added to table 12 file(s)"));
    }

    // Two scans that end without the usual count: one broken off by a file it cannot open, one
    // that finds nothing and leaves the table hidden.
    void scanReadErrorAndEmptyFolder()
    {
        // An unreadable karaoke file stops the walk; Label1 names the support address.
        ScannedApp app(freshSettings());
        QTemporaryDir folder;
        QFile good(folder.filePath(QStringLiteral("a.kar")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.close();
        // A link to nowhere cannot be opened, whoever runs the test.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")),
                            folder.filePath(QStringLiteral("b.kar"))));
        app.catalogue().modified = false;
        app.dialogs.queueFile(folder.path());
        app.main->NewScan();
        QVERIFY(app.main->errorLabel()->isVisible());
        // Only the fixed beginning is compared, so a change of the address does not break the
        // test.
        QVERIFY(app.main->errorLabel()->text().startsWith(
            QStringLiteral("Error!!!! Please write to ")));

        // A folder without karaoke files.
        QTemporaryDir empty;
        app.catalogue().modified = false;
        app.dialogs.queueFile(empty.path());
        app.main->NewScan();
        QVERIFY(!app.main->tableShown());
        QCOMPARE(app.main->statusText(), QStringLiteral("No files were added to the table."));
    }

    // Unlike a file that cannot be opened, a folder that cannot be read does not stop the scan. It
    // is skipped and counted, and the count goes on a second line of the status text.
    void scanNamesTheFoldersItCouldNotRead()
    {
        ScannedApp app(freshSettings());
        QTemporaryDir folder;
        for (const char *name : {"a.kar", "closed/b.kar", "shut/c.kar"}) {
            // Creates the file's parent folder: for "closed/b.kar" that is "closed", for "a.kar"
            // the temporary folder itself, which exists already.
            QVERIFY(QDir(folder.path()).mkpath(QFileInfo(folder.filePath(name)).path()));
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        // With mode 0 neither folder can be listed, so b.kar and c.kar stay unseen and a.kar is
        // the single file left to count.
        for (const char *closed : {"closed", "shut"})
            ::chmod(QFile::encodeName(folder.filePath(closed)).constData(), 0);
        app.catalogue().modified = false;
        app.dialogs.queueFile(folder.path());
        // Permission bits bind an ordinary user only: as root the scan runs as one.
        const bool root = ::geteuid() == 0;
        // The group goes first: once the user id is dropped, the process no longer has the right
        // to change its group. Going back takes the opposite order for the same reason.
        if (root)
            QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        app.main->NewScan();
        if (root)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        // The permissions are given back before the comparison, which may end the test early;
        // QTemporaryDir could not list and remove the files in a closed folder.
        for (const char *closed : {"closed", "shut"})
            ::chmod(QFile::encodeName(folder.filePath(closed)).constData(), 0755);
        QCOMPARE(
            app.main->statusText(),
            QStringLiteral("Processed and added to table 1 file(s)\n2 folders could not be read"));
    }

    // Cancelling the folder dialog must leave rows, marks and status text as the previous scan
    // left them, while a scan that really runs starts from unmarked rows.
    void cancelledScanKeepsTheTableWithItsMarks()
    {
        ScannedApp app(freshSettings());
        app.main->table()->setCursorCell(2, 3);
        emit app.main->table()->doubleClicked();
        app.catalogue().modified = false;
        app.dialogs.queueFile(QString());
        app.main->NewScan();
        QCOMPARE(app.catalogue().rowCount(), 12);
        QCOMPARE(app.catalogue().cell(Column::Number, 3), QStringLiteral("V 3"));
        // The neighbouring row shows that the mark belongs to row 3 alone and was not spread over
        // the table.
        QCOMPARE(app.catalogue().cell(Column::Number, 4), QStringLiteral("4"));
        QCOMPARE(app.main->statusText(), QStringLiteral("Processed and added to table 12 file(s)"));
        // A scan that walks drops the marks: its rows are new.
        app.catalogue().modified = false;
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        QCOMPARE(app.catalogue().cell(Column::Number, 3), QStringLiteral("3"));
    }

    // A key press must obey the same state as the menu: Ctrl+A does nothing while the table is
    // hidden and marks all the rows once it is shown.
    void shortcutsOfDisabledMenusDoNothing()
    {
        TestApp app(freshSettings());
        app.start();
        app.shell->startAssistant()->CancelClick();
        // Qt matches a window's shortcuts while that window is active. Without this the first key
        // press could be ignored for the wrong reason and the test would pass without proving
        // anything.
        activate(app.main);
        QAction *checkAll = app.main->action(cmd::kCheckAll);
        QTest::keyClick(app.main, Qt::Key_A, Qt::ControlModifier); // "Sellect All", table hidden
        QVERIFY(!checkAll->isChecked());
        QVERIFY(!app.catalogue().checkAll());

        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        activate(app.main);
        QTest::keyClick(app.main, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(checkAll->isChecked());
        // Row 12 is the last one of the samples, so the marking has run to the end of the table.
        QCOMPARE(app.catalogue().cell(Column::Number, 12), QStringLiteral("V 12"));
    }

    // Coming back from another window, the first click into the table counts as entering it: the
    // activation step runs and the catalogue is marked as modified, though no cell was edited.
    // Later clicks do neither until another window has been active again.
    void firstClickAfterAnotherWindowEntersTheTable()
    {
        ScannedApp app(freshSettings());
        activate(app.main);
        CatalogueView *table = app.main->table();
        const QPoint cell = table->visualRect(app.main->model()->index(1, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        app.dialogs.queueFile(m_dir.filePath(QStringLiteral("entered%1.sgl").arg(m_serial)));
        // Saving clears the modified flag, so that the flag can show what the click after the
        // window switch does.
        app.main->SaveList();
        QVERIFY(!app.catalogue().modified);
        // Another window of the program was active; back in the table, a click enters it.
        auto *options = app.shell->scanOptions();
        options->showCentred();
        activate(options);
        options->CancelClick();
        activate(app.main);
        // Activating the window is not entering the table; the flag must still be clear just
        // before the click.
        QVERIFY(!app.catalogue().modified);
        const int activations = app.main->activationCount();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(app.catalogue().modified);
        QVERIFY(app.main->activationCount() > activations);
        // A second click is no entering.
        const int after = app.main->activationCount();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(app.main->activationCount(), after);
        // The entering click set the modified flag, so Exit has to ask even though the list was
        // saved and nothing was typed since.
        app.main->Exit();
        QVERIFY(app.shell->confirmDialog()->isVisible());
        app.shell->confirmDialog()->CancelClick();

        // A click on a header enters as well, before it sorts: the sort mark stays when
        // the cells are clicked next.
        options->showCentred();
        activate(options);
        options->CancelClick();
        activate(app.main);
        QHeaderView *header = table->horizontalHeader();
        // Aims 10 pixels inside the left edge of the first section and at half its height, away
        // from the section borders, where a press would start a column resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name*"));
        // If the header click had not counted as entering, this click would, and its activation
        // step would run after the sort. The star in heading row 0 has to survive it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name*"));
    }

    // Entering the table runs while a typed value may exist in the model alone. The value must end
    // up in the cell and in the stored row, otherwise a reload would bring the old text back.
    void enteringTheTableKeepsWhatWasTyped()
    {
        ScannedApp app(freshSettings());
        app.main->model()->setData(app.main->model()->index(0, 2), QStringLiteral("typed"));
        // Emitted by hand to test the step without depending on how the window system hands out
        // the focus.
        emit app.main->table()->focusEntered();
        QCOMPARE(app.catalogue().cell(Column::SongName, 1), QStringLiteral("typed"));
        QCOMPARE(app.catalogue().storedRow(1)[2], QStringLiteral("typed"));
    }

    // Cancel must drop the waiting scan completely: no dialog opens, the cells stay, and the
    // modified flag remains set so that the next attempt asks again.
    void newScanConfirmCancelKeepsEverything()
    {
        ScannedApp app(freshSettings());
        app.catalogue().setCell(Column::SongName, 1, QStringLiteral("changed"));
        QVERIFY(app.catalogue().modified);
        app.main->NewScan();
        auto *confirm = app.shell->confirmDialog();
        QVERIFY(confirm->isVisible());
        // The mode records what the answer is for. It is NewScanWaiting while the question is open
        // and goes back to Closing, the resting value, once it has been answered.
        QCOMPARE(app.main->confirmMode(), ConfirmMode::NewScanWaiting);
        // The question comes before the folder dialog, so nothing may have been opened yet.
        QVERIFY(app.dialogs.calls().isEmpty());
        confirm->cancelButton()->click();
        QVERIFY(!confirm->isVisible());
        QCOMPARE(app.main->confirmMode(), ConfirmMode::Closing);
        QVERIFY(app.catalogue().modified);
        QCOMPARE(app.catalogue().rowCount(), 12);
        QCOMPARE(app.catalogue().cell(Column::SongName, 1), QStringLiteral("changed"));
        QVERIFY(app.dialogs.calls().isEmpty());
    }

    // No skips saving: the single dialog recorded is the one for the folder.
    void newScanConfirmNoScansAtOnce()
    {
        ScannedApp app(freshSettings());
        app.main->NewScan();
        auto *confirm = app.shell->confirmDialog();
        QVERIFY(confirm->isVisible());
        app.dialogs.queueFile(QString()); // the folder dialog comes at once; cancelled
        confirm->noButton()->click();
        QVERIFY(!confirm->isVisible());
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::Directory);
        // The folder dialog opens at the folder scanned last, which is the one ScannedApp used.
        QCOMPARE(app.dialogs.calls()[0].directory, samplesFolder());
        QCOMPARE(app.catalogue().rowCount(), 12); // cancelled: the table stays
        QVERIFY(app.main->tableShown());
    }

    // Yes chains two dialogs within one click, so both answers are queued beforehand and are used
    // in this order.
    void newScanConfirmYesSavesThenScans()
    {
        ScannedApp app(freshSettings());
        app.main->NewScan();
        auto *confirm = app.shell->confirmDialog();
        // Given without a suffix on purpose: the file has to appear as yes.sgl.
        const QString list = m_dir.filePath(QStringLiteral("yes"));
        app.dialogs.queueFile(list);      // the save dialog
        app.dialogs.queueFile(QString()); // then the folder dialog, cancelled
        confirm->yesButton()->click();
        QVERIFY(QFile::exists(list + QStringLiteral(".sgl")));
        QCOMPARE(app.dialogs.calls().size(), 2);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::SaveFile);
        QCOMPARE(app.dialogs.calls()[0].filter, QStringLiteral("List files (Songrove) (*.sgl)"));
        QCOMPARE(app.dialogs.calls()[0].defaultSuffix, QStringLiteral("sgl"));
        QCOMPARE(app.dialogs.calls()[1].kind, DialogCall::Kind::Directory);
        QVERIFY(!confirm->isVisible());
        QVERIFY(app.catalogue().modified); // New scan sets it again
    }

    // "state" says how the program is prepared, "answer" which button is pressed, with an empty
    // text for none. "asked" is whether the dialog appears at all, "closes" whether the program
    // ends.
    void closeQuestion_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("asked");
        QTest::newRow("hidden table") << "hidden"
                                      << "" << true << false;
        QTest::newRow("just saved") << "saved"
                                    << "" << true << false;
        QTest::newRow("typed: Cancel") << "typed"
                                       << "cancel" << false << true;
        QTest::newRow("typed: No") << "typed"
                                   << "no" << true << true;
        QTest::newRow("typed: Yes, saved") << "typed"
                                           << "yes" << true << true;
        // The close waits for the list: without a file chosen, nothing is lost.
        QTest::newRow("typed: Yes, save cancelled") << "typed"
                                                    << "yes-cancel" << false << true;
    }

    // Runs the way out from the Exit command to its end. The program counts as closed when the
    // signal was sent once, the settings file was written and the window is gone; when it stays
    // open, none of the three may have happened.
    void closeQuestion()
    {
        QFETCH(QString, state);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(bool, asked);
        std::unique_ptr<TestApp> app;
        if (state == QLatin1String("hidden")) {
            app = std::make_unique<TestApp>(freshSettings());
            app->start();
        } else {
            app = std::make_unique<ScannedApp>(freshSettings());
        }
        if (state == QLatin1String("saved")) {
            app->dialogs.queueFile(m_dir.filePath(QStringLiteral("saved%1.sgl").arg(m_serial)));
            app->main->SaveList();
            QVERIFY(!app->catalogue().modified);
        } else if (state == QLatin1String("typed")) {
            // The scan has set the flag already; clearing it makes the key press below the sole
            // reason for the question.
            app->catalogue().modified = false;
            app->main->table()->setFocus();
            // The letter opens a cell editor and nothing confirms it, so Exit must already treat
            // an edit in progress as a change.
            QTest::keyClick(app->main->table(), Qt::Key_X);
        }
        QSignalSpy closing(app->main, &TForm4::closingForGood);
        app->main->action(cmd::kExit)->trigger();
        auto *confirm = app->shell->confirmDialog();
        QCOMPARE(confirm->isVisible(), asked);
        if (answer == QLatin1String("cancel")) {
            confirm->cancelButton()->click();
        } else if (answer == QLatin1String("no")) {
            confirm->noButton()->click();
        } else if (answer == QLatin1String("yes")) {
            // Queued before the click, because the save dialog is opened and answered inside it.
            app->dialogs.queueFile(m_dir.filePath(QStringLiteral("yes%1.sgl").arg(m_serial)));
            confirm->yesButton()->click();
            QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("yes%1.sgl").arg(m_serial))));
        } else if (answer == QLatin1String("yes-cancel")) {
            app->dialogs.queueFile(QString());
            confirm->yesButton()->click();
        }
        // Exactly one signal: a close that waited for the save must not announce itself twice.
        QCOMPARE(closing.size(), closes ? 1 : 0);
        QCOMPARE(QFile::exists(app->settingsPath), closes);
        QVERIFY(!confirm->isVisible());
        QCOMPARE(app->main->isVisible(), !closes);
    }

    // The window's close box takes the same path as the Exit command. close() returns false
    // because the close is refused for as long as the question is open.
    void closeBoxAsksLikeExit()
    {
        ScannedApp app(freshSettings());
        QVERIFY(!app.main->close());
        QVERIFY(app.main->isVisible());
        auto *confirm = app.shell->confirmDialog();
        QVERIFY(confirm->isVisible());
        QCOMPARE(app.main->confirmMode(), ConfirmMode::Closing);
        confirm->close(); // the close box is Cancel
        QVERIFY(app.main->isVisible());
        QVERIFY(!QFile::exists(app.settingsPath));
    }

    // The save fails because the folder in the path does not exist. One message is shown, the
    // program stays open with its changes, and the mode is back at Closing, so the close is not
    // carried out by a later save.
    void saveListFailureKeepsThePendingClose()
    {
        ScannedApp app(freshSettings());
        app.main->Exit();
        auto *confirm = app.shell->confirmDialog();
        app.dialogs.queueFile(m_dir.filePath(QStringLiteral("no-such-folder/x.sgl")));
        confirm->yesButton()->click();
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.main->isVisible());
        QVERIFY(app.catalogue().modified);
        QCOMPARE(app.main->confirmMode(), ConfirmMode::Closing);
    }

    // The file has to be refused before the table is touched: the rows, the mark, the unsaved edit
    // and the headings must all be as they were.
    void openListFileRefusesAForeignFile()
    {
        ScannedApp app(freshSettings());
        const QString bad = m_dir.filePath(QStringLiteral("bad.sgl"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Songrove File..\r\n2\r\n10\r\n");
        file.close();
        // A mark and an edit not stored yet.
        app.main->table()->setCursorCell(2, 3);
        emit app.main->table()->doubleClicked();
        // Model row 4, column 2 is the song name in row 5 of the catalogue, which is read back
        // below.
        app.main->model()->setData(app.main->model()->index(4, 2), QStringLiteral("typed"));
        app.dialogs.queueFile(bad);
        app.main->OpenListFile();
        QCOMPARE(app.dialogs.calls()[0].filter,
                 QStringLiteral("List files (Songrove) (*.sgl);;All files (*)"));
        QCOMPARE(
            app.dialogs.messages(),
            QStringList{QStringLiteral("This file is not Songrove file.\n\rOr file was damaged.")});
        // Nothing is lost.
        QCOMPARE(app.catalogue().rowCount(), 12);
        QCOMPARE(app.catalogue().cell(Column::Number, 3), QStringLiteral("V 3"));
        QCOMPARE(app.catalogue().cell(Column::SongName, 5), QStringLiteral("typed"));
        QVERIFY(!app.catalogue().cell(Column::Name, 12).isEmpty());
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        QVERIFY(app.main->tableShown());
    }

    // "random" lists the numbers handed to the rule in the order it draws them. From a run count
    // of 2 on, a first draw of 64 still gives the usual text and switches the hint off, while 65
    // leads to a rare text picked by the second draw and keeps the hint on. A last draw of 1
    // lengthens the text, 0 leaves it.
    void tableHintRule_data()
    {
        QTest::addColumn<int>("runCount");
        QTest::addColumn<QList<int>>("random");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("runCountAfter");
        QTest::addColumn<bool>("hintOnAfter");
        QTest::addColumn<int>("counterAfter");
        QTest::addColumn<bool>("grew");
        QTest::newRow("first hint")
            << 0 << QList<int>{0} << appmsg::kTableHint << 1 << true << 0 << false;
        QTest::newRow("second hint, grows")
            << 1 << QList<int>{1} << appmsg::kTableHint << 2 << true << 0 << true;
        QTest::newRow("third hint switches off")
            << 2 << QList<int>{64, 0} << appmsg::kTableHint << 3 << false << 1 << false;
        QTest::newRow("rare text 0")
            << 2 << QList<int>{65, 0, 1} << "Program from Russia!!" << 4 << true << 1 << true;
        QTest::newRow("rare text 1")
            << 2 << QList<int>{65, 1, 0} << ":-)  !!" << 5 << true << 1 << false;
        QTest::newRow("rare text 2")
            << 6 << QList<int>{65, 2, 0} << " Don't worry, be happy!" << 6 << true << 1 << false;
    }

    // Tests the rule without a window or real chance: the state is a plain value and the random
    // source is a function passed in.
    void tableHintRule()
    {
        QFETCH(int, runCount);
        QFETCH(QList<int>, random);
        QFETCH(QString, shown);
        QFETCH(int, runCountAfter);
        QFETCH(bool, hintOnAfter);
        QFETCH(int, counterAfter);
        QFETCH(bool, grew);
        TableHintState state{std::uint8_t(runCount), 0, true, appmsg::kTableHint};
        QList<int> bounds;
        const TableHintShow show = nextTableHint(state, [&](int bound) {
            // Records the limit asked for, so that the last draw can be checked afterwards. The
            // test on an empty list is needed because takeFirst() must not be called on one.
            bounds << bound;
            return random.isEmpty() ? 0 : random.takeFirst();
        });
        // Numbers left over would mean that the rule took a different path from the one the row
        // describes.
        QVERIFY(random.isEmpty());
        QCOMPARE(show.text, shown);
        QCOMPARE(show.timeoutMs, 3000);
        QCOMPARE(int(state.runCount), runCountAfter);
        QCOMPARE(state.hintOn, hintOnAfter);
        QCOMPARE(state.counter, qint64(counterAfter));
        // Growth affects the text kept for the next time and not the one just shown: in "second
        // hint, grows" the plain text is displayed while the state already ends in "!!".
        QCOMPARE(state.text, grew ? appmsg::kTableHint + QStringLiteral("!!") : appmsg::kTableHint);
        // The draw that decides about growth comes last and has two outcomes, 0 or 1.
        QCOMPARE(bounds.last(), 2);
    }

    // The same rule seen through the real window. Three tips raise the run count from 0 to 3, and
    // the third switches the hint off with the counter at 1, as in the row "third hint switches
    // off".
    void tableHintWindow()
    {
        ScannedApp app(freshSettings());
        QWidget *viewport = app.main->table()->viewport();
        const QPoint at(20, 20);
        for (int i = 0; i < 3; ++i) {
            QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
            // sendEvent delivers the tip request at once, so the test does not have to wait for
            // the mouse to rest.
            QApplication::sendEvent(viewport, &help);
        }
        HintWindow *hint = app.main->tableHint();
        QVERIFY(hint->isVisible());
        QVERIFY(hint->width() <= 120 + 8);
        QCOMPARE(hint->palette().color(QPalette::ToolTipBase), QColor(0, 255, 255));
        QCOMPARE(app.main->hintCounter(), 1);
        QVERIFY(!app.main->tableHintOn());
        // Switched off: the next hint is not shown.
        hint->hide();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        QVERIFY(!hint->isVisible());
        QCOMPARE(app.main->hintCounter(), 1);
    }
};

// Creates the QApplication that widgets need before the tests run. The moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
