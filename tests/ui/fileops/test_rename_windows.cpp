// The renaming windows and commands of the main window, on real files.
#include "../app/ui_test_support.h"

#include "core/fileops/messages.h"
#include "core/fileops/rename_journal.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/window_names.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/rename_chooser.h"
#include "ui/settings/general_settings_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The program with a table of three songs in a temporary folder, shown.
struct RenameApp {
    QTemporaryDir dir;
    QString songs = dir.path() + QStringLiteral("/songs/");
    TestApp app{dir.path() + QStringLiteral("/prop.dat")};

    RenameApp()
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
    TForm6 *complex() { return app.window<TForm6>("TForm6"); }
    TForm18 *chooser() { return app.window<TForm18>("TForm18"); }
};

QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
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
        QCOMPARE(t.app.main->label3()->text(), QStringLiteral("Renamed 1 file(s)"));
        QVERIFY(t.app.main->label3()->isVisibleTo(t.app.main));
        QCOMPARE(
            t.app.dialogs.messages(),
            QStringList{fileopsmsg::nameColumnFailure(t.songs + QStringLiteral("b.kar"), false)});

        QVERIFY(t.action(cmd::kUndoRenaming)->isEnabled());
        t.action(cmd::kUndoRenaming)->trigger();
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("c.kar")}));
        QCOMPARE(t.app.catalogue().cell(Column::Name, 1), QStringLiteral("a.kar"));
        QCOMPARE(t.app.catalogue().rowStore()[1][0], QStringLiteral("b.kar")); // as on disk
        QVERIFY(!t.action(cmd::kUndoRenaming)->isEnabled());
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
        QCOMPARE(t.app.catalogue().rowStore()[2][0], QStringLiteral("Звезда.kar")); // stored
        button(t.chooser(), "Button1")->click();
        QVERIFY(!t.chooser()->isVisible());
        QCOMPARE(t.files(),
                 (QStringList{QStringLiteral("a.kar"), QStringLiteral("b.kar"),
                              QStringLiteral("Звезда.kar")}));
        QCOMPARE(t.app.main->label3()->text(), QStringLiteral("Renamed 1 file(s)"));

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
        auto *general = t.app.window<TForm10>("TForm10");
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
        QVERIFY(d->edit1()->isVisible());
        QVERIFY(!d->edit1()->isEnabled());
        d->partList()->item(5)->setCheckState(Qt::Checked);
        QVERIFY(d->edit1()->isEnabled());
        QCOMPARE(
            d->explanation()->text(),
            QStringLiteral(
                "The string  which you enter below will be added to names of all new files. "));

        QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
        d->edit1()->setText(QStringLiteral("abcd"));
        d->edit1()->setFocus();
        d->edit1()->setCursorPosition(2);
        QTest::keyClicks(d->edit1(), QStringLiteral("x?"));
        QCOMPARE(d->edit1()->text(), QStringLiteral("abxcd"));
        QCOMPARE(d->edit1()->cursorPosition(), 3);
        QCOMPARE(d->warning()->text(), fileopsmsg::kForbiddenCharacters);
        QVERIFY(d->timer1()->isActive());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
        QTRY_VERIFY_WITH_TIMEOUT(d->warning()->text().isEmpty(), 4000);
        QVERIFY(!d->timer1()->isActive());
        button(d, "Button4")->click();
    }
};

QTEST_MAIN(TestRenameWindows)
#include "test_rename_windows.moc"
