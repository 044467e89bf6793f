// The main window's result text (Label3): where it stands, and that it never tells what
// the status bar beside it contradicts, through renamings, an undo, a New scan and a list.
#include "ui_test_support.h"

#include "core/fileops/messages.h"
#include "core/fileops/rename_journal.h"
#include "core/listfile/list_commands.h"
#include "core/office/import_messages.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The program with a table of `rows` songs in a temporary folder, shown; each file holds
// the name it was made with, each row a long comment that ends in "note" and its number.
struct ResultApp {
    QTemporaryDir dir;
    QString songs = dir.path() + QStringLiteral("/songs/");
    TestApp app;

    explicit ResultApp(int rows) : app(dir.path() + QStringLiteral("/prop.dat"))
    {
        QDir().mkpath(songs);
        Catalogue &c = app.catalogue();
        c.setRowCount(rows);
        for (int r = 1; r <= rows; ++r) {
            const QString name = QStringLiteral("song%1.kar").arg(r);
            QFile file(songs + name);
            file.open(QIODevice::WriteOnly);
            file.write(name.toUtf8());
            c.setCell(Column::Number, r, QString::number(r));
            c.setCell(Column::Name, r, name);
            c.setCell(Column::Location, r, songs);
            c.setCell(Column::SongName, r, QStringLiteral("Title %1").arg(r));
            c.setCell(Column::Comments, r, QString(120, u'c') + QStringLiteral(" note%1").arg(r));
        }
        c.StoreTable();
        app.start();
        app.shell->startAssistant()->CancelClick();
        settleActivation(app.main);
        app.main->FormActivate();
    }

    QAction *action(QLatin1String id) const { return app.main->action(QString(id)); }
    QLabel *result() const { return app.main->resultLabel(); }
    // What Label3 shows: its text while it is shown, else nothing.
    QString shownResult() const
    {
        return result()->isVisibleTo(app.main) ? result()->text() : QString();
    }
    QString status() const { return app.main->statusText(); }

    // Rename from the name column after the name of `row` was edited, as from its menu.
    void renameRow(int row, const QString &name)
    {
        app.catalogue().setCell(Column::Name, row, name);
        emit app.main->actions()->menu(cmd::kRenameMenu)->aboutToShow();
        app.main->StoreTable();
        action(cmd::kRenameFromNameColumn)->trigger();
    }
};

QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestResultLabel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_data.path().toUtf8()); }
    void init() { QFile::remove(fileops::journalPath()); }

    // Label3 stands at the right end of the status bar, whole, beside the status text: no
    // row of the table and neither scroll bar is under it, whatever the window's size.
    void resultHidesNothingOfTheTable()
    {
        ResultApp t(40);
        TForm4 *main = t.app.main;
        CatalogueView *table = main->table();
        for (const QString &text :
             {importmsg::imported(12), fileopsmsg::renamedLabel(3), fileopsmsg::cleverRenamed(2)}) {
            main->showResultText(text);
            for (const int width : {520, 900, 380}) {
                main->resize(width, 360);
                QTRY_COMPARE(main->width(), width);
                QTRY_VERIFY(table->horizontalScrollBar()->isVisible());
                QVERIFY(table->verticalScrollBar()->isVisible());
                QLabel *label = t.result();
                QVERIFY(label->isVisible());
                QCOMPARE(label->text(), text);
                const QRect at = globalRect(label);
                QVERIFY2(!at.intersects(globalRect(table)),
                         qPrintable(QStringLiteral("width %1").arg(width)));
                QVERIFY(globalRect(main->statusBar()).contains(at));
                QVERIFY(!at.intersects(
                    globalRect(main->findChild<QLabel *>(QStringLiteral("StatusBar1")))));
                QVERIFY(label->contentsRect().width()
                        >= label->fontMetrics().horizontalAdvance(text));
                // At the window's right end, left of the size grip.
                const int fromRight = globalRect(main).right() - at.right();
                QVERIFY2(fromRight >= 0 && fromRight <= 32, qPrintable(QString::number(fromRight)));
            }
        }
        main->showResultText(QString());
        QVERIFY(!t.result()->isVisible());
    }

    // Each renaming and the undo leave Label3 and the status bar telling the same; a New
    // scan and a list opened drop a result that told of the table before them.
    void resultAgreesWithTheStatusBar()
    {
        ResultApp t(3);
        TForm4 *main = t.app.main;

        t.renameRow(1, QStringLiteral("first.kar"));
        QCOMPARE(t.shownResult(), fileopsmsg::renamedLabel(1));
        QCOMPARE(t.status(), appmsg::statusProcessed(3));

        // A complex renaming tells its count in the status bar only: the older result
        // goes.
        t.action(cmd::kComplexRename)->trigger();
        auto *complex = t.app.shell->complexRenameDialog();
        QTRY_VERIFY(complex->isVisible());
        for (int i = 0; i < complex->partList()->count(); ++i)
            complex->partList()->item(i)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
        button(complex, "Button3")->click();
        QTRY_VERIFY(!complex->isVisible());
        QTRY_COMPARE(t.status(), fileopsmsg::renamedStatus(3));
        QCOMPARE(t.shownResult(), QString());

        // The renamings share one counter: the status bar tells this run's count too.
        t.renameRow(2, QStringLiteral("second.kar"));
        QCOMPARE(t.shownResult(), fileopsmsg::renamedLabel(1));
        QCOMPARE(t.status(), fileopsmsg::renamedStatus(1));

        // The undo takes that run back: no renamed count stands any more.
        t.action(cmd::kUndoRenaming)->trigger();
        QCOMPARE(t.shownResult(), fileopsmsg::undoneLabel(1));
        QCOMPARE(t.status(), appmsg::statusProcessed(3));
        QVERIFY(QFile::exists(t.songs + QStringLiteral("Title 2.kar")));

        // A clever renaming tells its count in both.
        auto *clever = t.app.shell->cleverRenameDialog();
        clever->showCentred();
        QTRY_VERIFY(clever->isVisible());
        clever->wordEdit()->setText(QStringLiteral("note3"));
        clever->renameButton()->click();
        QTRY_VERIFY(!clever->isVisible());
        QTRY_COMPARE(t.status(), fileopsmsg::renamedStatus(1));
        QCOMPARE(t.shownResult(), fileopsmsg::cleverRenamed(1));
        // Windows coming and going keep both.
        main->FormActivate();
        QCOMPARE(t.status(), fileopsmsg::renamedStatus(1));
        QCOMPARE(t.shownResult(), fileopsmsg::cleverRenamed(1));

        // A New scan (the changes given up): the table and the count are others now.
        t.app.shell->app().discardChanges();
        t.app.dialogs.queueFile(samplesFolder());
        main->NewScan();
        t.app.dialogs.clear();
        QTRY_COMPARE(t.status(), appmsg::statusProcessed(t.app.catalogue().rowCount()));
        QCOMPARE(t.shownResult(), QString());

        // A list opened replaces the table an import told of.
        main->showResultText(importmsg::imported(12));
        QCOMPARE(t.shownResult(), importmsg::imported(12));
        const QString list = t.dir.filePath(QStringLiteral("list.sgl"));
        QVERIFY(listfile::writeListFile(t.app.catalogue(), list).ok());
        main->openList(list);
        main->FormActivate();
        QCOMPARE(t.shownResult(), QString());
    }
};

QTEST_MAIN(TestResultLabel)
#include "test_result_label.moc"
