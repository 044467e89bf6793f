// What a user does with the keys and the mouse around the table: the questions that
// protect edits, the pop-ups of the headers, the start assistant's keys, keyboard sorts,
// and what a scan leaves in the window when it stops early.
#include "ui_test_support.h"

#include "ui/app/command_table.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_actions.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Saves the samples as a list file, in a program of its own.
void saveSamplesList(const QString &settings, const QString &list)
{
    TestApp app(settings);
    app.start();
    app.shell->startAssistant()->CancelClick();
    app.dialogs.queueFile(samplesFolder());
    app.main->NewScan();
    app.dialogs.queueFile(list);
    app.main->SaveList();
    QVERIFY(QFile::exists(list));
}

// A program with its assistant dismissed.
struct StartedApp : TestApp {
    explicit StartedApp(const QString &path) : TestApp(path)
    {
        start();
        shell->startAssistant()->CancelClick();
        settleActivation(main);
    }
};

} // namespace

class TestUserPaths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    QString freshSettings()
    {
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Edits of a table that came from a list file are asked about before a New scan, as
    // those of a scanned one are.
    void newScanAsksAboutEditsOfAnOpenedList()
    {
        const QString list = m_dir.filePath(QStringLiteral("opened.sgl"));
        saveSamplesList(freshSettings(), list);

        StartedApp app(freshSettings());
        app.dialogs.queueFile(list);
        app.main->OpenListFile();
        QVERIFY(app.main->tableShown());
        QCOMPARE(app.main->scanCounter(), 0);
        activate(app.main);
        CatalogueView *table = app.main->table();
        table->setCursorCell(3, 2);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_X);
        QVERIFY(table->isEditing());
        QTest::keyClick(table->indexWidget(table->currentIndex()), Qt::Key_Return);
        QTRY_COMPARE(app.catalogue().cell(Column::SongName, 2), QStringLiteral("x"));

        app.dialogs.clear();
        activate(app.main);
        QTest::keyClick(app.main, Qt::Key_N, Qt::ControlModifier);
        auto *confirm = app.shell->confirmDialog();
        QVERIFY(confirm->isVisible());
        QCOMPARE(app.main->confirmMode(), ConfirmMode::NewScanWaiting);
        QVERIFY(app.dialogs.calls().isEmpty()); // no folder dialog yet
        confirm->cancelButton()->click();
        QCOMPARE(app.catalogue().cell(Column::SongName, 2), QStringLiteral("x"));
    }

    // A right click on the header row, a number cell or the corner opens the table's
    // pop-up with "Play file" disabled, never the window's.
    void headersOpenTheTablePopup()
    {
        StartedApp app(freshSettings());
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        activate(app.main);
        CatalogueView *table = app.main->table();
        QHeaderView *header = table->horizontalHeader();
        QHeaderView *numbers = table->verticalHeader();
        QWidget *corner = table->findChild<QAbstractButton *>();
        QVERIFY(corner);
        struct Place {
            QWidget *widget;
            QPoint pos;
        };
        const Place places[] = {
            {header->viewport(),
             QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2)},
            {numbers->viewport(),
             QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + 5)},
            {corner, corner->rect().center()},
        };
        QMenu *tablePopup = app.main->actions()->tablePopup();
        QMenu *windowPopup = app.main->actions()->windowPopup();
        QAction *playFile = app.main->action(cmd::kPlayFile);
        for (const Place &place : places) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, place.pos,
                                    place.widget->mapToGlobal(place.pos));
            QApplication::sendEvent(place.widget, &event);
            QVERIFY(tablePopup->isVisible());
            QVERIFY(!windowPopup->isVisible());
            QVERIFY(!playFile->isEnabled());
            QCOMPARE(playFile->text(), QStringLiteral("Play file"));
            tablePopup->hide();
        }
    }

    // The assistant's first focus is on its choices: Down then Enter opens a list.
    void assistantArrowKeysChooseAndEnterConfirms()
    {
        TestApp app(freshSettings());
        app.start();
        auto *assistant = app.shell->startAssistant();
        QTRY_VERIFY(assistant->isVisible());
        activate(assistant);
        QWidget *focused = assistant->focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("RadioGroup1Item0"));
        QTest::keyClick(focused, Qt::Key_Down);
        QCOMPARE(assistant->choice(), TForm1::Choice::OpenListFile);
        QTest::keyClick(assistant->focusWidget(), Qt::Key_Return);
        QVERIFY(!assistant->isVisible());
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::OpenFile);
    }

    // The release of the key that chose a sort is no edit: the "*" stays.
    void keyboardSortKeepsItsMark()
    {
        StartedApp app(freshSettings());
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        activate(app.main);
        CatalogueView *table = app.main->table();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F11);
        QCOMPARE(app.catalogue().cell(Column::Size, 0), QStringLiteral("Size (bytes)*"));
        QTest::keyClick(table, Qt::Key_F12);
        QCOMPARE(app.catalogue().cell(Column::Date, 0), QStringLiteral("Date*"));
        // A key pressed and released in the table is an edit's: the marks go.
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(app.catalogue().cell(Column::Date, 0), QStringLiteral("Date"));
    }

    // A walk that stops at the folder limit keeps the rows it found, also after the
    // message box has taken and given back the window's activation.
    void scanStoppedAtTheFolderLimitKeepsItsRows()
    {
        QTemporaryDir tree;
        QDir root(tree.path());
        for (int i = 0; i < 17120; ++i)
            QVERIFY(root.mkdir(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0'))));
        QFile::copy(samplesFolder() + QStringLiteral("/pop/paper_boats.kar"),
                    root.filePath(QStringLiteral("f00000/only.kar")));
        QVERIFY(QFile::exists(root.filePath(QStringLiteral("f00000/only.kar"))));

        WindowedMessages windowed;
        TestApp app(freshSettings(), &windowed);
        windowed.answerWith(&app.dialogs);
        app.start();
        app.shell->startAssistant()->CancelClick();
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        QCOMPARE(app.catalogue().rowCount(), 12);
        app.catalogue().modified = false;
        activate(app.main);

        app.dialogs.clear();
        app.dialogs.queueFile(tree.path());
        app.main->NewScan();
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.dialogs.messages()[0].startsWith(QStringLiteral("Error!")));
        QCOMPARE(app.catalogue().rowCount(), 1);
        QCOMPARE(app.catalogue().cell(Column::Name, 1), QStringLiteral("only.kar"));
        QCOMPARE(app.catalogue().storedCount(), 1);
        QCOMPARE(app.main->statusText(), QStringLiteral("Processed and added to table 1 file(s)"));
    }

    // The read-error text stands whole above the status bar, at every width.
    void readErrorLabelIsSeenWhole()
    {
        StartedApp app(freshSettings());
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        QTemporaryDir folder;
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")),
                            folder.filePath(QStringLiteral("b.kar"))));
        app.catalogue().modified = false;
        app.dialogs.queueFile(folder.path());
        app.main->NewScan();
        QLabel *label = app.main->errorLabel();
        QVERIFY(label->isVisible());
        QApplication::processEvents();
        const auto bottomOf = [&] {
            return label->mapTo(app.main, QPoint(0, label->height() - 1)).y();
        };
        QVERIFY(bottomOf() < app.main->statusBar()->geometry().top());
        for (const int width : {1000, TForm4::kMinimumWidth}) {
            app.main->resize(width, 400);
            QTRY_COMPARE(app.main->width(), width);
            QApplication::processEvents();
            const QRect shown(label->mapTo(app.main, QPoint(0, 0)), label->size());
            QVERIFY2(shown.bottom() < app.main->statusBar()->geometry().top(),
                     qPrintable(QString::number(width)));
            QVERIFY(shown.right() < app.main->width());
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            QVERIFY(label->height() >= needed);
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width()
                    || label->wordWrap());
        }
    }
};

QTEST_MAIN(TestUserPaths)
#include "test_user_paths.moc"
