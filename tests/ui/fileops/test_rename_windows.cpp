// The renaming windows and commands of the main window, on real files.
#include "../app/ui_test_support.h"

#include "core/fileops/complex_name.h"
#include "core/fileops/messages.h"
#include "core/fileops/rename_journal.h"
#include "core/fileops/rename_undo.h"
#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/window_names.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/rename_chooser.h"
#include "ui/settings/general_settings_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The program with a table of three songs in a temporary folder, shown. Each file holds
// the name it was made with. Message boxes are answered by `answering` when given.
struct RenameApp {
    QTemporaryDir dir;
    QString songs = dir.path() + QStringLiteral("/songs/");
    TestApp app;

    explicit RenameApp(Dialogs *answering = nullptr)
        : app(dir.path() + QStringLiteral("/prop.dat"), answering)
    {
        QDir().mkpath(songs);
        const QStringList names = {QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                                   QStringLiteral("c.kar")};
        const QStringList titles = {QStringLiteral("Yesterday"), QStringLiteral("Why?"),
                                    QStringLiteral("Звезда")};
        Catalogue &c = app.catalogue();
        c.setRowCount(3);
        for (int r = 1; r <= 3; ++r) {
            QFile file(songs + names[r - 1]);
            file.open(QIODevice::WriteOnly);
            file.write(names[r - 1].toUtf8());
            c.setCell(Column::Name, r, names[r - 1]);
            c.setCell(Column::Location, r, songs);
            c.setCell(Column::SongName, r, titles[r - 1]);
        }
        c.StoreTable();
        app.start();
        app.main->FormActivate();
    }
    QStringList files() const { return QDir(songs).entryList(QDir::Files, QDir::Name); }
    QAction *action(QLatin1String id) const { return app.main->action(QString(id)); }
    TForm6 *complex() { return app.shell->complexRenameDialog(); }
    TForm18 *chooser() { return app.shell->renamingChooser(); }
};

QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Types text key by key, letters beyond ASCII too.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types a name into a cell of the table with the keys, as a user edits it.
void typeIntoCell(CatalogueView *table, int row, const QString &text)
{
    table->setCursorCell(col(Column::Name), row);
    table->setFocus();
    QTest::keyClicks(table, text.left(1));
    QTRY_VERIFY(table->isEditing());
    QWidget *editor = table->indexWidget(table->currentIndex());
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!table->isEditing());
}

// Chooses File > Rename files > an item with the keys: its mnemonic, or the keys that
// reach it ("&Complex" and "&Clever" share C: C, C, Return).
void fileRenameItem(TForm4 *main, std::initializer_list<Qt::Key> keys)
{
    activate(main);
    QTest::keyClick(main, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget())
                && QApplication::activePopupWidget()->objectName() == QString(cmd::kRenameMenu));
    for (const Qt::Key key : keys)
        QTest::keyClick(QApplication::activePopupWidget(), key);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The rows of a saved list: each names a file (location + name) that holds the song it was
// made with, and no two rows name one file.
void checkEveryRowNamesItsOwnFile(const QString &list, const QStringList &songs)
{
    Catalogue saved;
    QVERIFY(listfile::openListFile(saved, list).ok());
    QCOMPARE(saved.rowCount(), int(songs.size()));
    QSet<QString> named;
    for (int r = 1; r <= saved.rowCount(); ++r) {
        const QString path = saved.cell(Column::Location, r) + saved.cell(Column::Name, r);
        QVERIFY2(!named.contains(path), qPrintable(path));
        named.insert(path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QCOMPARE(QString::fromUtf8(file.readAll()), songs[r - 1]);
    }
}

} // namespace

class TestRenameWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_data.path().toUtf8()); }
    void init() { QFile::remove(fileops::journalPath()); }

    void renameFromNameColumnAndUndo()
    {
        RenameApp t;
        QVERIFY(!t.action(cmd::kUndoRenaming)->isEnabled());
        t.app.catalogue().setCell(Column::Name, 1, QStringLiteral("A.kar"));
        t.app.catalogue().setCell(Column::Name, 2, QStringLiteral("c.kar")); // taken
        // The menu closes before its item runs, giving the table the focus back, which
        // stores the table.
        emit t.app.main->actions()->menu(cmd::kRenameMenu)->aboutToShow();
        t.app.main->StoreTable();
        t.action(cmd::kRenameFromNameColumn)->trigger();
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("c.kar")}));
        QCOMPARE(t.app.main->resultLabel()->text(), QStringLiteral("Renamed 1 file(s)"));
        QVERIFY(t.app.main->resultLabel()->isVisibleTo(t.app.main));
        QCOMPARE(t.app.dialogs.messages(),
                 QStringList{fileopsmsg::nameColumnFailure(t.songs + QStringLiteral("b.kar"), false,
                                                           QStringLiteral("c.kar"))});
        QCOMPARE(t.app.catalogue().cell(Column::Name, 2), QStringLiteral("b.kar"));

        QVERIFY(t.action(cmd::kUndoRenaming)->isEnabled());
        t.action(cmd::kUndoRenaming)->trigger();
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("c.kar")}));
        QCOMPARE(t.app.catalogue().cell(Column::Name, 1), QStringLiteral("a.kar"));
        QCOMPARE(t.app.catalogue().storedRow(2)[0], QStringLiteral("b.kar")); // as on disk
        QVERIFY(!t.action(cmd::kUndoRenaming)->isEnabled());
    }

    // Two rows edited to one name with the keys, renamed from the menu with the keys while
    // the failure's message box takes and gives back the activation, Save list, undo, Save
    // list: every row names the file that holds its song, and no two rows name one file.
    void twoRowsEditedToOneNameKeepTheirOwnFiles()
    {
        WindowedMessages windowed;
        RenameApp t(&windowed);
        windowed.answerWith(&t.app.dialogs);
        const QStringList songs = {QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                                   QStringLiteral("c.kar")};
        settleActivation(t.app.main);
        CatalogueView *table = t.app.main->table();
        typeIntoCell(table, 1, QStringLiteral("road.kar"));
        typeIntoCell(table, 2, QStringLiteral("road.kar"));
        fileRenameItem(t.app.main, {Qt::Key_N});
        QTRY_COMPARE(t.app.main->resultLabel()->text(), QStringLiteral("Renamed 1 file(s)"));
        QCOMPARE(t.app.dialogs.messages(),
                 QStringList{fileopsmsg::nameColumnFailure(t.songs + QStringLiteral("b.kar"), false,
                                                           QStringLiteral("road.kar"))});
        QCOMPARE(t.app.catalogue().cell(Column::Name, 2), QStringLiteral("b.kar"));

        const QString list = t.dir.path() + QStringLiteral("/list.sgl");
        t.app.dialogs.queueFile(list);
        activate(t.app.main);
        QTest::keyClick(t.app.main, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(list));
        checkEveryRowNamesItsOwnFile(list, songs);

        fileRenameItem(t.app.main, {Qt::Key_U});
        QTRY_COMPARE(t.app.main->resultLabel()->text(), fileopsmsg::undoneLabel(1));
        QCOMPARE(t.files(), songs);
        QFile::remove(list);
        activate(t.app.main);
        QTest::keyClick(t.app.main, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(list));
        checkEveryRowNamesItsOwnFile(list, songs);
        QCOMPARE(t.app.catalogue().cell(Column::Name, 1), QStringLiteral("a.kar"));
        QCOMPARE(t.app.catalogue().cell(Column::Name, 2), QStringLiteral("b.kar"));
    }

    // A clever renaming from the menu with the keys: "Undo last renaming" is enabled at
    // once and takes the run back; the dialog says so below its warning.
    void cleverRenamingCanBeUndoneFromTheMenu()
    {
        RenameApp t;
        settleActivation(t.app.main);
        QVERIFY(!t.action(cmd::kUndoRenaming)->isEnabled());
        fileRenameItem(t.app.main, {Qt::Key_C, Qt::Key_C, Qt::Key_Return});
        auto *clever = t.app.shell->cleverRenameDialog();
        QTRY_VERIFY(clever->isVisible());
        const auto *warning = clever->findChild<QLabel *>(QStringLiteral("Label6"));
        const auto *undoHint = clever->findChild<QLabel *>(QStringLiteral("Label7"));
        QVERIFY(warning && undoHint);
        QCOMPARE(warning->text(),
                 QStringLiteral("Be attentive: the given action cannot be cancelled!"));
        QCOMPARE(
            undoHint->text(),
            QStringLiteral("File > Rename files > Undo last renaming takes the renaming back."));
        activate(clever);
        QTRY_VERIFY(clever->wordEdit()->hasFocus());
        typeText(clever->wordEdit(), QStringLiteral("Звезда"));
        QTest::keyClick(clever->wordEdit(), Qt::Key_Return);
        QTRY_VERIFY(!clever->isVisible());
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("Звезда -- c.kar")}));
        QVERIFY(t.action(cmd::kUndoRenaming)->isEnabled());
        fileRenameItem(t.app.main, {Qt::Key_U});
        QTRY_COMPARE(t.files(),
                     (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                                  QStringLiteral("c.kar")}));
        QTRY_COMPARE(t.app.catalogue().cell(Column::Name, 3), QStringLiteral("c.kar"));
        QVERIFY(!t.action(cmd::kUndoRenaming)->isEnabled());
    }

    // A journal that cannot be read, cannot be written, or is held by another program
    // renaming now: each said in a message box, whatever "Messages about errors" says.
    void theJournalsTroublesAreSaid()
    {
        const QString journal = fileops::journalPath();
        QDir().mkpath(QFileInfo(journal).absolutePath());
        {
            QFile garbage(journal);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("PK\3\4 not ours\n");
        }
        RenameApp t;
        t.app.shell->settings().general.errorMessages = false;
        QVERIFY(t.action(cmd::kUndoRenaming)->isEnabled()); // so that it can say why
        t.action(cmd::kUndoRenaming)->trigger();
        QCOMPARE(t.app.dialogs.messages(),
                 QStringList{fileopsmsg::journalUnreadable(journal, fileopsmsg::kJournalNotOurs)});
        QVERIFY(!t.app.main->resultLabel()->text().startsWith(QStringLiteral("Gave back")));

        QFile::remove(journal);
        QVERIFY(QDir().mkpath(journal + QStringLiteral("/in-the-way")));
        t.app.dialogs.clear();
        t.app.catalogue().setCell(Column::Name, 1, QStringLiteral("A.kar"));
        t.action(cmd::kRenameFromNameColumn)->trigger();
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("c.kar")}));
        QCOMPARE(t.app.dialogs.messages().size(), 1);
        QVERIFY(t.app.dialogs.messages()[0].startsWith(QStringLiteral("The journal ") + journal
                                                       + QStringLiteral(" cannot be written")));
        QCOMPARE(t.app.main->resultLabel()->text(), QStringLiteral("Renamed 1 file(s)"));
        QVERIFY(QDir(journal).removeRecursively());

        fileops::JournalLock::Result taken;
        const auto held = fileops::JournalLock::take(journal, &taken);
        QCOMPARE(taken, fileops::JournalLock::Result::Taken);
        t.app.dialogs.clear();
        t.app.catalogue().setCell(Column::Name, 2, QStringLiteral("B.kar"));
        t.action(cmd::kRenameFromNameColumn)->trigger();
        QCOMPARE(t.app.dialogs.messages(), QStringList{fileopsmsg::kRenamingBusy});
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("A.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("c.kar")}));
        QCOMPARE(t.app.catalogue().cell(Column::Name, 2),
                 QStringLiteral("B.kar")); // kept to try again
    }

    // The chooser stores the table as it is shown; its first item still renames the files
    // whose names were edited before. Its choice stays.
    void chooserRenamesWhatWasEditedBeforeItOpened()
    {
        RenameApp t;
        t.app.dialogs.clear();
        t.app.catalogue().setCell(Column::Name, 3, QStringLiteral("Звезда.kar"));
        t.action(cmd::kRenameChooser)->trigger();
        QTRY_VERIFY(t.chooser()->isVisible());
        QCOMPARE(t.app.catalogue().storedRow(3)[0], QStringLiteral("Звезда.kar")); // stored
        button(t.chooser(), "Button1")->click();
        QVERIFY(!t.chooser()->isVisible());
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("Звезда.kar")}));
        QCOMPARE(t.app.main->resultLabel()->text(), QStringLiteral("Renamed 1 file(s)"));

        t.action(cmd::kRenameChooser)->trigger();
        t.chooser()->setChoice(TForm18::Complex);
        button(t.chooser(), "Button1")->click();
        QTRY_VERIFY(t.complex()->isVisible());
        button(t.complex(), "Button4")->click();
        QVERIFY(!t.complex()->isVisible());
        t.action(cmd::kRenameChooser)->trigger();
        QCOMPARE(t.chooser()->choice(), int(TForm18::Complex));
        button(t.chooser(), "Button2")->click();
    }

    void complexRenameFromTheDialog()
    {
        RenameApp t;
        t.action(cmd::kComplexRename)->trigger();
        TForm6 *d = t.complex();
        QTRY_VERIFY(d->isVisible());
        button(d, "Button3")->click(); // nothing checked
        QCOMPARE(t.app.dialogs.messages().last(), fileopsmsg::kNothingChecked);
        QVERIFY(d->isVisible());

        // The song's column moved to the top, then the initial name after it.
        d->partList()->setCurrentRow(1);
        d->partList()->item(1)->setCheckState(Qt::Checked);
        button(d, "Button1")->click(); // Up
        QCOMPARE(d->partList()->currentRow(), 0);
        QVERIFY(!button(d, "Button1")->isEnabled());
        d->partList()->item(1)->setCheckState(Qt::Checked); // "Initial Name of file", now second
        button(d, "Button3")->click();
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("Why b.kar.kar"), QStringLiteral("Yesterdaya.kar.kar"),
                              QStringLiteral("Звездаc.kar.kar")}));
        QTRY_COMPARE(t.app.main->statusText(), fileopsmsg::renamedStatus(3));
        QCOMPARE(t.app.catalogue().cell(Column::Name, 2), QStringLiteral("Why b.kar.kar"));
        QVERIFY(t.action(cmd::kUndoRenaming)->isEnabled());
    }

    // The general settings' defaults reach the dialog, and its choices reach the settings.
    void defaultSettingsReachTheDialog()
    {
        RenameApp t;
        auto *general = t.app.shell->generalSettings();
        general->showCentred();
        QTRY_VERIFY(general->isVisible());
        button(general, "Button4")->click();
        QTRY_VERIFY(!general->isVisible());
        t.action(cmd::kComplexRename)->trigger();
        TForm6 *d = t.complex();
        QTRY_VERIFY(d->isVisible());
        const fileops::ComplexChoice choice = d->choice();
        QCOMPARE(choice.separator, QStringLiteral(" -- "));
        QCOMPARE(choice.phrase, QStringLiteral("Gift"));
        QVERIFY(choice.checked[1] && !choice.checked[0]);
        d->partList()->item(0)->setCheckState(Qt::Checked);
        QVERIFY(t.app.shell->settings().complexRename.parts[0]);
        button(d, "Button4")->click();
    }

    void forbiddenCharactersAreRemovedAsTyped()
    {
        RenameApp t;
        t.action(cmd::kComplexRename)->trigger();
        TForm6 *d = t.complex();
        QTRY_VERIFY(d->isVisible());
        d->partList()->setCurrentRow(5); // "Your string"
        QVERIFY(d->userString()->isVisible());
        QVERIFY(!d->userString()->isEnabled());
        d->partList()->item(5)->setCheckState(Qt::Checked);
        QVERIFY(d->userString()->isEnabled());
        QCOMPARE(
            d->explanation()->text(),
            QStringLiteral(
                "The string  which you enter below will be added to names of all new files. "));

        QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
        d->userString()->setText(QStringLiteral("abcd"));
        d->userString()->setFocus();
        d->userString()->setCursorPosition(2);
        QTest::keyClicks(d->userString(), QStringLiteral("x?"));
        QCOMPARE(d->userString()->text(), QStringLiteral("abxcd"));
        QCOMPARE(d->userString()->cursorPosition(), 3);
        QCOMPARE(d->warning()->text(), fileopsmsg::kForbiddenCharacters);
        QVERIFY(d->warningTimer()->isActive());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
        QTRY_VERIFY_WITH_TIMEOUT(d->warning()->text().isEmpty(), 4000);
        QVERIFY(!d->warningTimer()->isActive());
        button(d, "Button4")->click();
    }

    // One size at every item, checked or not, and at every opening, showing each item's
    // explanation whole.
    void complexDialogKeepsOneSizeThatShowsEveryExplanation()
    {
        RenameApp t;
        t.action(cmd::kComplexRename)->trigger();
        TForm6 *d = t.complex();
        QTRY_VERIFY(d->isVisible());
        const QSize size = d->size();
        QLabel *explanation = d->explanation();
        for (const bool checked : {false, true}) {
            for (int row = 0; row < d->partList()->count(); ++row) {
                d->partList()->setCurrentRow(row);
                d->partList()->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
                QApplication::processEvents();
                QCOMPARE(d->size(), size);
                QVERIFY2(explanation->heightForWidth(explanation->width()) <= explanation->height(),
                         qPrintable(explanation->text()));
            }
        }
        button(d, "Button4")->click();
        QTRY_VERIFY(!d->isVisible());
        t.action(cmd::kComplexRename)->trigger();
        QTRY_VERIFY(d->isVisible());
        QApplication::processEvents();
        QCOMPARE(d->size(), size);
        button(d, "Button4")->click();
    }

    // Ticking an item chooses it; every activation, not only the first showing, starts at
    // the first position with no input shown.
    void complexDialogChoosesWhatIsTickedAndStartsAfreshAtEachActivation()
    {
        RenameApp t;
        t.action(cmd::kComplexRename)->trigger();
        TForm6 *d = t.complex();
        QTRY_VERIFY(d->isVisible());
        activate(d);
        QCOMPARE(d->partList()->currentRow(), 0);
        d->partList()->item(5)->setCheckState(Qt::Checked); // "Your string"
        QCOMPARE(d->partList()->currentRow(), 5);
        QCOMPARE(d->explanation()->text(),
                 fileops::partExplanation(fileops::ComplexPart::UserString));
        QVERIFY(d->userString()->isVisible() && d->userString()->isEnabled());

        // A click into the table, then the menu item again.
        activate(t.app.main);
        t.action(cmd::kComplexRename)->trigger();
        QTRY_VERIFY(d->isActiveWindow());
        QTRY_COMPARE(d->partList()->currentRow(), 0);
        QCOMPARE(d->explanation()->text(),
                 fileops::partExplanation(fileops::ComplexPart::InitialName));
        QVERIFY(!d->userString()->isVisible());
        button(d, "Button4")->click();
    }
};

QTEST_MAIN(TestRenameWindows)
#include "test_rename_windows.moc"
