// The find dialog in the program: both modes, the wrap questions and their answers, marking,
// "Check all", the again-commands, and the table's own edits kept through a search.
#include "search_test_support.h"

#include "core/search/messages.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_again_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

struct FindApp : SearchApp {
    explicit FindApp(const QString &path) : SearchApp(path)
    {
        fill({rowOf({"a.kar", "/k/", "alpha", "", "", "", "100"}),
              rowOf({"b.kar", "/k/", "beta", "Word", "", "", "200"}),
              rowOf({"c.kar", "/k/", "gamma", "", "", "a word or two", "300"})});
        find = shell->findDialog();
        fromBeginning = shell->searchFromBeginningQuestion();
        fromEnd = shell->searchFromEndQuestion();
    }

    // Opens the dialog by its command and types the text.
    void open(QLatin1String command, const QString &text)
    {
        main->action(command)->trigger();
        QVERIFY(find->isVisible());
        find->textEdit()->clear();
        QTest::keyClicks(find->textEdit(), text);
    }
    TableCell cursor() const
    {
        const QModelIndex i = main->table()->currentIndex();
        return {CatalogueModel::tableRow(i.row()), CatalogueModel::tableColumn(i.column())};
    }
    void again() { QTest::mouseClick(find->againButton(), Qt::LeftButton); }

    TForm19 *find = nullptr;
    TForm20 *fromBeginning = nullptr;
    TForm21 *fromEnd = nullptr;
};

} // namespace

class TestFindDialog : public QObject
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
    void searchCommandsFollowTheTable()
    {
        FindApp app(freshSettings());
        const QLatin1String commands[] = {cmd::kSearchMenu, cmd::kFind, cmd::kFindAndCheck,
                                          cmd::kFindDifferent};
        for (QLatin1String c : commands)
            QVERIFY2(app.main->action(c)->isEnabled(), c.data());
        app.catalogue().setRowCount(0);
        app.fill({});
        for (QLatin1String c : commands)
            QVERIFY2(!app.main->action(c)->isEnabled(), c.data());
        // "&Find..." from the toolbar button is the same command.
        QVERIFY(app.main->actions()->toolBar()->actions().contains(app.main->action(cmd::kFind)));
    }

    void modesShowTheirControls()
    {
        FindApp app(freshSettings());
        QVERIFY(!app.main->action(cmd::kSearchAgain)->isEnabled());
        app.open(cmd::kFind, "x");
        QCOMPARE(app.find->windowTitle(), QStringLiteral("Find"));
        QVERIFY(app.find->checkAllButton()->isHidden());
        QVERIFY(app.find->cleanMarks()->isHidden());
        // Each mode has its own fixed size, and its controls fit into it.
        QCOMPARE(app.find->size(), TForm19::kFindSize);
        QVERIFY(app.find->layout()->minimumSize().height() <= TForm19::kFindSize.height());
        // "Search again" and "Find and check again" follow "OK", which follows the text.
        QVERIFY(app.main->action(cmd::kSearchAgain)->isEnabled());
        QVERIFY(app.main->action(cmd::kFindAndCheckAgain)->isEnabled());
        app.find->textEdit()->clear();
        QVERIFY(!app.find->okButton()->isEnabled());
        QVERIFY(!app.main->action(cmd::kSearchAgain)->isEnabled());
        QVERIFY(!app.main->action(cmd::kFindAndCheckAgain)->isEnabled());

        app.open(cmd::kFindAndCheck, "x");
        QCOMPARE(app.find->windowTitle(), QStringLiteral("Find and check"));
        QVERIFY(!app.find->checkAllButton()->isHidden());
        QVERIFY(!app.find->cleanMarks()->isHidden());
        QCOMPARE(app.find->size(), TForm19::kFindAndCheckSize);
        QVERIFY(app.find->layout()->minimumSize().width() <= TForm19::kFindAndCheckSize.width());
        // "Again" is the wide one of the four buttons, all in one row.
        for (QPushButton *b :
             {app.find->okButton(), app.find->checkAllButton(), app.find->cancelButton()}) {
            QVERIFY(app.find->againButton()->width() > b->width());
            QCOMPARE(b->y(), app.find->againButton()->y());
            QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text().remove('&')));
        }
        // Back in the find mode, the three buttons share the row again.
        app.open(cmd::kFind, "x");
        QCOMPARE(app.find->size(), TForm19::kFindSize);
        QVERIFY(qAbs(app.find->againButton()->width() - app.find->okButton()->width()) <= 1);
        app.open(cmd::kFindAndCheck, "x");
        QTest::mouseClick(app.find->cancelButton(), Qt::LeftButton);
        QVERIFY(!app.find->isVisible());
    }

    void forwardWrapsOnYesAndStopsAtTheStart()
    {
        FindApp app(freshSettings());
        app.main->table()->setCursorCell(1, 2);
        app.open(cmd::kFind, "WORD");
        app.again();
        QCOMPARE(app.cursor(), (TableCell{2, 4}));
        app.again();
        QCOMPARE(app.cursor(), (TableCell{3, 6}));
        QVERIFY(app.find->isVisible());
        app.again();
        QVERIFY(app.fromBeginning->isVisible());
        QTest::mouseClick(app.fromBeginning->yesButton(), Qt::LeftButton);
        QVERIFY(!app.fromBeginning->isVisible());
        // From the top, nothing before the start cell (2, 1): back there, the search ends.
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::kNotFound});
        QCOMPARE(app.cursor(), (TableCell{2, 1}));
        QVERIFY(!app.find->isVisible());
    }

    void backwardAsksAtTheTopAndNoEndsTheSearch()
    {
        FindApp app(freshSettings());
        app.main->table()->setCursorCell(5, 2);
        app.open(cmd::kFind, "alpha");
        app.find->direction(FindDirection::Backward)->click();
        app.again();
        QCOMPARE(app.cursor(), (TableCell{1, 3}));
        app.again();
        QVERIFY(app.fromEnd->isVisible());
        QTest::mouseClick(app.fromEnd->noButton(), Qt::LeftButton);
        QVERIFY(!app.fromEnd->isVisible());
        QVERIFY(!app.find->isVisible());
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::kNotFoundRussian});

        // "Yes" goes on from the last cell, back up to the start cell (2, 5).
        app.dialogs.clear();
        app.main->table()->setCursorCell(1, 1);
        app.main->action(cmd::kSearchAgain)->trigger();
        QVERIFY(app.fromEnd->isVisible());
        QTest::mouseClick(app.fromEnd->yesButton(), Qt::LeftButton);
        QCOMPARE(app.cursor(), (TableCell{2, 5}));
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::kNotFound});
    }

    void fromTheBeginningStartsAtTheFirstCell()
    {
        FindApp app(freshSettings());
        app.main->table()->setCursorCell(5, 2);
        app.open(cmd::kFind, "alpha");
        app.find->direction(FindDirection::FromBeginning)->click();
        QTest::mouseClick(app.find->okButton(), Qt::LeftButton);
        QCOMPARE(app.cursor(), (TableCell{1, 3}));
        // A text that is nowhere: the walk from the first cell runs off the end, and the first
        // cell stays current.
        app.main->table()->setCursorCell(5, 2);
        app.open(cmd::kFind, "nowhere");
        app.find->direction(FindDirection::FromBeginning)->click();
        app.again();
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::kNotFound});
        QCOMPARE(app.cursor(), (TableCell{1, 1}));
        QVERIFY(app.find->isVisible());
    }

    void findAndCheckMarksOnceAndCleans()
    {
        FindApp app(freshSettings());
        app.fill({rowOf({"la.kar", "/k/", "la"}), rowOf({"x.kar", "/k/"}),
                  rowOf({"z.kar", "/k/", "", "la"})});
        app.catalogue().setCell(Column::Number, 3, "V 3");
        app.main->table()->setCursorCell(1, 1);
        app.open(cmd::kFindAndCheck, "la");
        QTest::mouseClick(app.find->cleanMarks(), Qt::LeftButton);
        app.again();
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "2", "V 3"}));
        app.again(); // the same row again: marked once
        QCOMPARE(app.cursor(), (TableCell{1, 3}));
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "2", "V 3"}));
        app.again(); // an already marked row, with the clean-mark box
        QCOMPARE(app.cursor(), (TableCell{3, 4}));
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "2", "3"}));
        // OK marks and closes; the marks are in the table and in the stores.
        QTest::mouseClick(app.find->cleanMarks(), Qt::LeftButton);
        app.main->table()->setCursorCell(1, 2);
        app.find->textEdit()->setText("x.k");
        QTest::mouseClick(app.find->okButton(), Qt::LeftButton);
        QVERIFY(!app.find->isVisible());
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "V 2", "3"}));
        app.main->StoreTable();
        QCOMPARE(app.catalogue().markEntry(2), QStringLiteral("V 2"));
    }

    void checkAllCountsAndMarks()
    {
        FindApp app(freshSettings());
        app.open(cmd::kFindAndCheck, "A");
        QTest::mouseClick(app.find->checkAllButton(), Qt::LeftButton);
        QVERIFY(!app.find->isVisible());
        // "a.kar"/"alpha", "beta", "gamma": every row holds an "a".
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::foundAndMarked(3)});
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "V 2", "V 3"}));
        app.dialogs.clear();
        app.open(cmd::kFindAndCheck, "word");
        QTest::mouseClick(app.find->cleanMarks(), Qt::LeftButton);
        QTest::mouseClick(app.find->checkAllButton(), Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{searchmsg::foundAndMarked(2)});
        QCOMPARE(app.numberCells(), (QStringList{"V 1", "2", "3"}));
    }

    void againCommandKeepsWhatWasTypedIntoTheTable()
    {
        FindApp app(freshSettings());
        app.open(cmd::kFind, "gamma");
        QTest::mouseClick(app.find->cancelButton(), Qt::LeftButton);
        // An edit in the table that no store has taken yet, then "Search again" from the
        // main window: the step's activation must not rebuild the table over it.
        CatalogueModel *model = app.main->model();
        QVERIFY(model->setData(model->index(0, 4), QStringLiteral("typed")));
        app.main->table()->setCursorCell(1, 1);
        app.main->action(cmd::kSearchAgain)->trigger();
        QCOMPARE(app.cursor(), (TableCell{3, 3}));
        QCOMPARE(app.catalogue().cell(Column::MadeBy, 1), QStringLiteral("typed"));
    }

    void againPlacesTheDialogClearOfTheFoundCell()
    {
        FindApp app(freshSettings());
        app.main->table()->setCursorCell(1, 1);
        app.open(cmd::kFind, "gamma");
        CatalogueView *table = app.main->table();
        const QModelIndex cell = table->model()->index(2, 2);
        QRect onScreen = table->visualRect(cell);
        onScreen.moveTopLeft(table->viewport()->mapToGlobal(onScreen.topLeft()));
        app.find->move(onScreen.topLeft() - QPoint(20, 20));
        QTRY_VERIFY(app.find->frameGeometry().intersects(onScreen));
        app.again();
        QCOMPARE(app.cursor(), (TableCell{3, 3}));
        QTRY_VERIFY(!app.find->frameGeometry().intersects(onScreen));
    }
};

QTEST_MAIN(TestFindDialog)
#include "test_find_dialog.moc"
