// The catalogue table: the model, marks, header clicks, keys, the cell hint, the pop-up
// menu's captions and the column widths.
#include "../app/ui_test_support.h"

#include "core/text/cp1251.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/hint_window.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// A program showing a table of n rows: names r.kar, sizes 100 * r, other cells "cC rR".
struct TableApp : TestApp {
    // Rows go straight into the catalogue, and only then does FormActivate bring them to the
    // window, so a test can ask for cell positions as soon as the constructor returns. The start
    // assistant is cancelled first and the activation settled, so that neither interferes with the
    // filling.
    TableApp(const QString &path, int rows) : TestApp(path)
    {
        start();
        shell->startAssistant()->CancelClick();
        settleActivation(main);
        Catalogue &cat = catalogue();
        for (int r = 1; r <= rows; ++r) {
            StoredRow row;
            // A stored row has no slot for column 0, the number column, so column c sits at index
            // c - 1. Name and Size are overwritten after the loop.
            for (int c = 1; c < kColumnCount; ++c)
                row[size_t(c - 1)] = QStringLiteral("c%1 r%2").arg(c).arg(r);
            row[size_t(col(Column::Name) - 1)] = QStringLiteral("%1.kar").arg(r);
            // Sizes fall as the rows go down: with 4 rows they are 400, 300, 200, 100. An
            // ascending sort by size therefore has to reverse the table, which makes it visible to
            // a test.
            row[size_t(col(Column::Size) - 1)] = QString::number(100 * (rows + 1 - r));
            cat.appendStoredRow(row);
        }
        main->FormActivate();
    }
    CatalogueView *table() { return main->table(); }
    // Takes the catalogue's numbering, which counts from 1, and turns it into the model's, which
    // counts from 0: cellCentre(3, 7) asks for index(6, 2). The point is in viewport coordinates,
    // so mouse events must go to the table's viewport and not to the table.
    QPoint cellCentre(int column, int row)
    {
        return table()->visualRect(main->model()->index(row - 1, column - 1)).center();
    }
    // The point is in the coordinates of the header's own viewport and allows for scrolling.
    // Column 7 is section 6.
    QPoint headerCentre(int column)
    {
        QHeaderView *h = table()->horizontalHeader();
        const int section = column - 1;
        return QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2,
                      h->height() / 2);
    }
    // The text of the number cell also shows the mark: "7" for a plain row 7, "V 7" for a marked
    // one. The tests read marks through it.
    QString number(int row) { return catalogue().cell(Column::Number, row); }
};

} // namespace

// Tests of the window build their own TableApp on a new settings path, so no test sees the rows,
// marks or widths another one left. Cells are named by column, then row, both from 1; row 0 holds
// the header captions and column 0 the row number.
class TestCatalogueView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    // The counter gives every call a path of its own, s1/prop.dat, then s2/prop.dat, all inside
    // the temporary folder that goes away with the test object.
    QString freshSettings()
    {
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }

private slots:
    // A failure here makes QtTest skip the tests, which would otherwise run with settings paths
    // that lead nowhere.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void modelPassesTheTesterThroughEveryChange()
    {
        Catalogue cat;
        cat.setRowCount(3);
        CatalogueModel model(cat);
        // The tester listens to the model's signals and checks its consistency again at every
        // change below, reporting a breach as a test failure. It is declared after the model, so
        // it is destroyed first.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        // The row number is not among the nine columns: it is the vertical header, where section 2
        // reads "3".
        QCOMPARE(model.columnCount(), 9);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Index (1, 2) counts from 0, so the text lands in row 2, column 3 of the catalogue. One
        // edit must give exactly one signal.
        QVERIFY(model.setData(model.index(1, 2), QStringLiteral("song")));
        QCOMPARE(cat.cell(Column::SongName, 2), QStringLiteral("song"));
        QCOMPARE(changed.size(), 1);
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
        // Marks are drawn in the header, not in the cells, so the three ways of changing them are
        // each expected to announce a header change, once per call.
        model.ToggleMark(2);
        model.SetCheckAll(true);
        model.InvertMarks();
        QCOMPARE(headers.size(), 3);
        // InsertRow counts from 1 and puts the new row before row 2, so "song" moves from row 2 to
        // row 3, which is index (2, 2).
        model.InsertRow(2);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("song"));
        // This changes the catalogue without telling the model, so reload has to follow before the
        // model is asked for its row count.
        cat.setRowCount(1);
        model.reload();
        QCOMPARE(model.rowCount(), 1);
    }

    void doubleClickTogglesTheCursorRow()
    {
        TableApp app(freshSettings(), 8);
        QAction *checkAll = app.main->action(cmd::kCheckAll);
        checkAll->trigger(); // pressed: every row marked
        QVERIFY(checkAll->isChecked());
        QCOMPARE(app.number(7), QStringLiteral("V 7"));
        app.main->InvertSelection();
        QCOMPARE(app.number(7), QStringLiteral("7"));
        // Sets up the button down and the check-all state on while no row is marked. setChecked
        // does not emit triggered, so the action's command does not run, and the catalogue's state
        // has to be set by hand.
        checkAll->setChecked(true);
        app.catalogue().setCheckAllState(true);

        QWidget *viewport = app.table()->viewport();
        const QPoint cell = app.cellCentre(3, 7);
        // A double click arrives as a plain click followed by the double-click event, so both are
        // sent. Together they must flip the mark once, not twice: "7" becomes "V 7".
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
        QCOMPARE(app.number(7), QStringLiteral("V 7"));
        QVERIFY(!checkAll->isChecked()); // the button popped up, no other row changed
        QVERIFY(!app.catalogue().checkAll());
        QCOMPARE(app.number(6), QStringLiteral("6"));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
        QCOMPARE(app.number(7), QStringLiteral("7"));
    }

    void checkAllInvertAndSelectAll()
    {
        TableApp app(freshSettings(), 5);
        // Starting from a mixture of marked and plain rows shows that the button sets every mark
        // and does not flip them: rows 2 and 4 stay marked.
        app.catalogue().ToggleMark(2);
        app.catalogue().ToggleMark(4);
        QAction *checkAll = app.main->action(cmd::kCheckAll);
        checkAll->trigger();
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(app.number(r), QStringLiteral("V %1").arg(r));
        checkAll->trigger();
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(app.number(r), QString::number(r));
        QVERIFY(!checkAll->isChecked());

        checkAll->trigger();
        app.main->action(cmd::kInvertSelection)->trigger(); // invert after check all
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(app.number(r), QString::number(r));
        QVERIFY(!checkAll->isChecked());
        // Inverting released the button, so this press counts as pressing it down and marks the
        // rows again.
        checkAll->trigger();
        QCOMPARE(app.number(3), QStringLiteral("V 3"));

        // "Sellect All" is a click on the button: twice marks, then unmarks.
        checkAll->trigger();
        QAction *selectAll = app.main->action(cmd::kSelectAll);
        selectAll->trigger();
        QCOMPARE(app.number(5), QStringLiteral("V 5"));
        QVERIFY(checkAll->isChecked());
        selectAll->trigger();
        QCOMPARE(app.number(5), QStringLiteral("5"));
    }

    void addRowAtTheCursor()
    {
        TableApp app(freshSettings(), 3);
        app.catalogue().ToggleMark(3);
        // The mark was toggled in the catalogue directly, so the model has to be told.
        app.main->model()->marksChanged();
        app.table()->setCursorCell(2, 2);
        app.main->action(cmd::kAddRow)->trigger();
        QCOMPARE(app.catalogue().rowCount(), 4);
        QCOMPARE(app.main->model()->rowCount(), 4);
        // The empty row takes the cursor's place at row 2, and the old rows 2 and 3 move down to 3
        // and 4.
        QCOMPARE(app.catalogue().cell(Column::Name, 2), QString());
        QCOMPARE(app.catalogue().cell(Column::Name, 3), QStringLiteral("2.kar"));
        QCOMPARE(app.catalogue().cell(Column::Name, 4), QStringLiteral("3.kar"));
        // Marks stay with the row position and do not travel with the song. Row 3 was marked while
        // it held "3.kar"; it now holds "2.kar" and is still marked, while "3.kar" in row 4 is
        // not.
        QCOMPARE(app.number(3), QStringLiteral("V 3"));
        QCOMPARE(app.number(4), QStringLiteral("4"));
        // The inserted row survives switching windows (it is stored on the way out).
        app.main->StoreTable();
        app.main->FormActivate();
        QCOMPARE(app.catalogue().rowCount(), 4);
    }

    void headerClickClearsSortMarksAndSorts()
    {
        TableApp app(freshSettings(), 4);
        // A sort mark is an asterisk at the end of the caption in row 0. It is placed by hand
        // here, so that the click on another column has an old mark to remove.
        app.catalogue().setCell(Column::Name, 0, QStringLiteral("Name*"));
        app.main->model()->headersChanged();
        QWidget *header = app.table()->horizontalHeader()->viewport();
        QTest::mouseClick(header, Qt::LeftButton, {}, app.headerCentre(7));
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        QCOMPARE(app.catalogue().cell(Column::Size, 0), QStringLiteral("Size (bytes)*"));
        // Sizes were 400, 300, 200, 100: ascending now.
        QCOMPARE(app.catalogue().cell(Column::Size, 1), QStringLiteral("100"));
        QCOMPARE(app.main->model()->headerData(6, Qt::Horizontal).toString(),
                 QStringLiteral("Size (bytes)*"));

        // The corner "#" clears the marks and sorts nothing.
        auto *corner = app.table()->findChild<QAbstractButton *>();
        // The corner button's class is private to Qt, so it is looked up by its public base class.
        // findChild gives null when there is no such child, hence the check before the click.
        QVERIFY(corner);
        corner->click();
        QCOMPARE(app.catalogue().cell(Column::Size, 0), QStringLiteral("Size (bytes)"));
        // The order from the earlier sort stays, with 100 still on top: clearing the marks does
        // not bring back the former order.
        QCOMPARE(app.catalogue().cell(Column::Size, 1), QStringLiteral("100"));

        // Date and time: both headers carry the mark.
        QTest::mouseClick(header, Qt::LeftButton, {}, app.headerCentre(9));
        QCOMPARE(app.catalogue().cell(Column::Date, 0), QStringLiteral("Date*"));
        QCOMPARE(app.catalogue().cell(Column::Time, 0), QStringLiteral("Time*"));
    }

    void headerDoubleClickSortsTwiceThenToggles()
    {
        TableApp app(freshSettings(), 4);
        // In the table already (the first click into it runs the activation step).
        QTest::mouseClick(app.table()->viewport(), Qt::LeftButton, {}, app.cellCentre(1, 2));
        QCOMPARE(app.table()->cursorRow(), 2);
        int sorts = 0;
        // Counts sorts through the activated signal: the click and the double click on a header
        // raise it by one each, the corner by none. That is why the signal is connected only after
        // the first click into the table.
        connect(app.main, &TForm4::activated, this, [&] { ++sorts; });
        QWidget *header = app.table()->horizontalHeader()->viewport();
        const QPoint at = app.headerCentre(1);
        QTest::mouseClick(header, Qt::LeftButton, {}, at);
        QTest::mouseDClick(header, Qt::LeftButton, {}, at);
        QTest::mouseRelease(header, Qt::LeftButton, {}, at);
        QCOMPARE(sorts, 2);
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name*"));
        // The double click also toggles the cursor row, as it does over the cells, although the
        // pointer is on the header. The cursor is still in row 2 after both sorts.
        QCOMPARE(app.number(2), QStringLiteral("V 2"));
        // On the corner "#": the marks are cleared, nothing is sorted, the row toggles.
        auto *corner = app.table()->findChild<QAbstractButton *>();
        const QPoint middle = corner->rect().center();
        QTest::mouseClick(corner, Qt::LeftButton, {}, middle);
        QTest::mouseDClick(corner, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(corner, Qt::LeftButton, {}, middle);
        QCOMPARE(sorts, 2);
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        QCOMPARE(app.number(2), QStringLiteral("2"));
    }

    void dividerDragIsNoClick()
    {
        TableApp app(freshSettings(), 2);
        QHeaderView *h = app.table()->horizontalHeader();
        // The last pixel of the first section, within the strip where the header starts a resize
        // and does not take a press as a click.
        const int edge = h->sectionViewportPosition(0) + h->sectionSize(0) - 1;
        const int before = h->sectionSize(0);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
        // The move is built by hand because it must say that the left button is held, or the
        // header would not see a drag. The changed button is NoButton, as in any move event.
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, 5),
                         h->viewport()->mapToGlobal(QPointF(edge + 30, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &move);
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, 5));
        QVERIFY(h->sectionSize(0) > before);
        // A caption without an asterisk shows that the release at the end of the drag was not
        // taken for a sorting click.
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
    }

    void keysClearSortMarksAndTypingModifies()
    {
        TableApp app(freshSettings(), 3);
        app.catalogue().setCell(Column::Name, 0, QStringLiteral("Name*"));
        app.catalogue().modified = false;
        app.table()->setCursorCell(1, 1);
        app.table()->setFocus();
        // A cursor key removes the sort mark but leaves the catalogue unmodified. It also moves
        // the cursor to row 2, where the typing below takes place.
        QTest::keyClick(app.table(), Qt::Key_Down);
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        QVERIFY(!app.catalogue().modified);
        // The mark is put back before each further key, so that each key is shown to clear it by
        // itself.
        app.catalogue().setCell(Column::Name, 0, QStringLiteral("Name*"));
        QTest::keyClick(app.table(), Qt::Key_Q); // opens the editor with the letter
        QVERIFY(app.catalogue().modified);
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        app.catalogue().setCell(Column::Name, 0, QStringLiteral("Name*"));
        // indexWidget also returns the editor open on an index, which is how the test reaches the
        // line edit that the letter opened.
        QWidget *editor = app.table()->indexWidget(app.table()->currentIndex());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_W); // in the editor
        QCOMPARE(app.catalogue().cell(Column::Name, 0), QStringLiteral("Name"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The letter Q opened the editor with "q" in place of "2.kar", and W was added to it. The
        // commit goes through the event loop, so the value is waited for.
        QTRY_COMPARE(app.catalogue().cell(Column::Name, 2), QStringLiteral("qw")); // committed
    }

    // Row 0 stands for the header row, column 0 for the number cell, and -1 for a point outside
    // the cells. None of these names a song, so they keep the general caption, while row 3 gives
    // "3.kar".
    void popupCaptions_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::newRow("data cell") << 5 << 3 << "Play \"3.kar\"";
        QTest::newRow("header row") << 4 << 0 << "Play file";
        QTest::newRow("number cell") << 0 << 2 << "Play file";
        QTest::newRow("outside") << -1 << -1 << "Play file";
    }

    void popupCaptions()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, caption);
        TableApp app(freshSettings(), 4);
        // The cursor starts at cell (1, 1), which no test row points to, so it can be seen whether
        // preparing the menu moved it.
        app.table()->setCursorCell(1, 1);
        app.main->prepareTablePopup(column, row);
        QCOMPARE(app.main->action(cmd::kPlayFile)->text(), caption);
        // Only a data cell takes the cursor with it and enables playing one file: (5, 3) does, (4,
        // 0) leaves the cursor at (1, 1). Playing all files does not depend on the cell and stays
        // enabled.
        const bool dataCell = column >= 1 && row >= 1;
        QCOMPARE(app.table()->cursorRow(), dataCell ? row : 1);
        QCOMPARE(app.table()->currentIndex().column() + 1, dataCell ? column : 1);
        QCOMPARE(app.main->action(cmd::kPlayFile)->isEnabled(), dataCell);
        QVERIFY(app.main->action(cmd::kPlayAllFiles)->isEnabled());
    }

    void rightClickReportsTheCell()
    {
        TableApp app(freshSettings(), 4);
        QSignalSpy spy(app.table(), &CatalogueView::contextMenuAt);
        QWidget *viewport = app.table()->viewport();
        const QPoint at = app.cellCentre(5, 3);
        // The position is given twice, in viewport coordinates to find the cell and in screen
        // coordinates to place the menu. The signal must then carry column 5 and row 3, in that
        // order.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), 5);
        QCOMPARE(spy[0][1].toInt(), 3);
        QCOMPARE(app.table()->cursorRow(), 3);
        // An open pop-up menu holds the mouse and would get in the way of the tests that follow.
        app.main->actions()->tablePopup()->hide();
    }

    void cellHintOnlyForTextsThatDoNotFit()
    {
        TableApp app(freshSettings(), 3);
        app.catalogue().setCell(Column::Comments, 2,
                                QStringLiteral("a comment far too long for its narrow column"));
        // The text was set in the live cells. StoreTable saves them first, because FormActivate
        // fills the table again from the stored rows.
        app.main->StoreTable();
        app.main->FormActivate();
        // Section 5 is column 6, the comments. The resize has to come after FormActivate, which
        // sets the column widths itself.
        app.table()->horizontalHeader()->resizeSection(5, 60);
        QWidget *viewport = app.table()->viewport();
        HintWindow *hint = app.table()->cellHint();

        QTest::mouseMove(viewport, app.cellCentre(1, 1)); // "1.kar" fits
        QVERIFY(!hint->isVisible());
        QTest::mouseMove(viewport, app.cellCentre(6, 2));
        QTRY_VERIFY(hint->isVisible());
        const QRect cell = app.table()->visualRect(app.main->model()->index(1, 5));
        // The hint opens 2 pixels right of and below the cell's top left corner, in screen
        // coordinates, and shows the cell's full text.
        QCOMPARE(hint->pos(), viewport->mapToGlobal(cell.topLeft() + QPoint(2, 2)));
        QCOMPARE(hint->text(), app.catalogue().cell(Column::Comments, 2));
        // Another cell closes it (one the hint does not cover: under X, a pointer moved
        // onto the hint by the test does not reach the table).
        QTest::mouseMove(viewport, app.cellCentre(5, 3));
        QTRY_VERIFY(!hint->isVisible());
        QTest::mouseMove(viewport, app.cellCentre(6, 2));
        QTRY_VERIFY(hint->isVisible());
        // A leave while the pointer is still over the window (the hint popped up under it)
        // keeps it; leaving the window closes it.
        QCursor::setPos(viewport->mapToGlobal(app.cellCentre(6, 2)));
        QEvent leave(QEvent::Leave);
        // The same event is sent to the window twice, and only the real pointer position differs.
        // So the cursor has to be placed before each sending.
        QApplication::sendEvent(app.main, &leave);
        QVERIFY(hint->isVisible());
        QCursor::setPos(app.main->mapToGlobal(QPoint(-50, -50)));
        QApplication::sendEvent(app.main, &leave);
        QVERIFY(!hint->isVisible());
        // Leaving the cells for the header row closes it too.
        QTest::mouseMove(viewport, app.cellCentre(5, 3));
        QTest::mouseMove(viewport, app.cellCentre(6, 2));
        QTRY_VERIFY(hint->isVisible());
        QHeaderView *header = app.table()->horizontalHeader();
        QCursor::setPos(header->mapToGlobal(header->rect().center()));
        // This time the leave goes to the viewport, not the window: the pointer is over the
        // header, still inside the window, and the hint must close all the same.
        QEvent leaveCells(QEvent::Leave);
        QApplication::sendEvent(viewport, &leaveCells);
        QVERIFY(!hint->isVisible());
    }

    void widestModeMeasuresEveryColumn()
    {
        TableApp app(freshSettings(), 3);
        app.catalogue().widthMode = WidthMode::Widest;
        // With the comments empty in all three rows, only the caption is left to decide that
        // column's width.
        for (int r = 1; r <= 3; ++r)
            app.catalogue().setStoredCell(Column::Comments, r, QString());
        app.catalogue().setStoredCell(Column::SongName, 2,
                                      QStringLiteral("a much longer song name"));
        app.main->FormActivate();
        const QFontMetrics fm(app.table()->font());
        // An empty column is as wide as its header text plus 4 pixels.
        QCOMPARE(app.catalogue().widths[col(Column::Comments)],
                 fm.horizontalAdvance(QStringLiteral("Comments")) + 4);
        QCOMPARE(app.catalogue().widths[col(Column::SongName)],
                 fm.horizontalAdvance(QStringLiteral("a much longer song name")) + 4);
        // The length is counted in characters, 23 for the song name above. The lengths have no
        // entry for the number column, hence the - 1, while the widths do have one.
        QCOMPARE(app.catalogue().widestLengths[col(Column::SongName) - 1], 23);
        // Measured widths are reused only while a text stays as it is.
        QAbstractItemModel *model = app.main->model();
        const QString longer = QStringLiteral("a song name longer than any before it");
        // Row 2 again, edited through the model as a user would do it. The longer text must
        // replace the width remembered from the activation before.
        model->setData(model->index(1, col(Column::SongName) - 1), longer);
        app.main->StoreTable();
        app.main->FormActivate();
        QCOMPARE(app.catalogue().widths[col(Column::SongName)], fm.horizontalAdvance(longer) + 4);
        for (const QString &text : {QStringLiteral("short"), QStringLiteral("shorter")}) {
            model->setData(model->index(1, col(Column::SongName) - 1), text);
            app.main->StoreTable();
            app.main->FormActivate();
            // Row 2 held the widest text and now gets a short one, so the remembered width no
            // longer holds. The column must shrink to the widest of the new text, the caption and
            // the untouched rows 1 and 3, plus the 4 pixels.
            int widest = fm.horizontalAdvance(text);
            for (const QString &other :
                 {QStringLiteral("Name of song"), QStringLiteral("c3 r1"), QStringLiteral("c3 r3")})
                widest = std::max(widest, fm.horizontalAdvance(other));
            QCOMPARE(app.catalogue().widths[col(Column::SongName)], widest + 4);
        }
        // Fixed mode.
        app.catalogue().widthMode = WidthMode::Fixed;
        app.main->FormActivate();
        QCOMPARE(app.table()->currentWidths(), kFixedWidths);
    }

    void fontBoundsFindTheWidestCellsOfTrickyTexts()
    {
        // Kerning and ligatures, equally wide digits, marks, controls, invisible formatting,
        // right-to-left and joining scripts, characters beyond the first plane.
        const QStringList texts = {QStringLiteral("AVAVAVAV"),
                                   QStringLiteral("Te To Ty"),
                                   QStringLiteral("\u00abÆ\u00ab"),
                                   QStringLiteral("office affine"),
                                   QStringLiteral("Группа Ж"),
                                   QStringLiteral("0000"),
                                   QStringLiteral("1111"),
                                   QStringLiteral("e\u0301e\u0301e\u0301"),
                                   QStringLiteral("a\tb"),
                                   QStringLiteral("soft\u00adhyphen"),
                                   QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
                                   QStringLiteral("\u0633\u0644\u0627\u0645"),
                                   QStringLiteral("\U0001F3B5 song"),
                                   QStringLiteral("WWWWWWWW"),
                                   QStringLiteral("iiiiiiiiiiii"),
                                   QStringLiteral("Song title number 4999"),
                                   QStringLiteral("Song title number 4998")};
        Catalogue cat;
        CatalogueModel model(cat);
        CatalogueView view(&model);
        // The measure belongs to the view and its font, so the reference widths are taken from the
        // metrics of that same font.
        TextMeasure &measure = view.textMeasure();
        const QFontMetrics fm(view.font());
        for (const QString &text : texts) {
            // The bound of the text in either of the forms the catalogue holds texts in.
            const CellText units(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
            // The bound may be too large but never too small: a search that relies on it would
            // otherwise pass over the widest cell.
            QVERIFY2(measure.upperBound(units) >= fm.horizontalAdvance(text), qPrintable(text));
            // Texts with characters outside the code page, such as the Hebrew one, are checked in
            // the UTF-16 form only. Where both forms exist they must give the same bound.
            if (cp1251::canEncode(text)) {
                const QByteArray codes = cp1251::encode(text);
                QCOMPARE(measure.upperBound(CellText(codes.constData(), codes.size())),
                         measure.upperBound(units));
            }
        }
        // Every text in turn the widest of its column, the others around it in every order.
        cat.setRowCount(int(texts.size()));
        cat.widthMode = WidthMode::Widest;
        for (int shift = 0; shift < int(texts.size()); ++shift) {
            for (int r = 1; r <= cat.rowCount(); ++r) {
                // There are 17 texts and as many rows. As 17 is prime, r * c modulo 17 brings each
                // text once into every column, in another order for each. With shift 0, row 2 of
                // column 3 gets text 6, "1111".
                for (int c = 1; c < kColumnCount; ++c)
                    cat.setCell(c, r, texts[(r * c + shift) % texts.size()]);
            }
            // The reference run measures with the font metrics alone. Its results are copied,
            // because the second run, with the view's own measure, writes to the same fields and
            // must arrive at equal widths and lengths.
            cat.applyWidthsAndRecordWidest(
                [&](const QString &text) { return fm.horizontalAdvance(text); });
            const ColumnWidths widths = cat.widths;
            const auto lengths = cat.widestLengths;
            cat.applyWidthsAndRecordWidest(measure);
            QCOMPARE(cat.widths, widths);
            QCOMPARE(cat.widestLengths, lengths);
        }
    }

    void numberCellsStayReadable()
    {
        // 10000 rows give five-digit numbers, and a marked row needs room for "V " as well.
        TableApp app(freshSettings(), 10000);
        app.catalogue().widthMode = WidthMode::Fixed;
        app.main->FormActivate();
        QHeaderView *numbers = app.table()->verticalHeader();
        QVERIFY(numbers->width()
                > numbers->fontMetrics().horizontalAdvance(QStringLiteral("V 10000")));
        // The header on the screen is wider than this, yet currentWidths still reports 40 for the
        // number column, so the widening does not get into the catalogue's widths.
        QCOMPARE(app.table()->currentWidths()[0], 40); // the catalogue's width is kept
    }
};

// Supplies a main that creates the application object and runs the private slots. The .moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCatalogueView)
#include "test_catalogue_view.moc"
