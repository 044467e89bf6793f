// The main window's table: marks, rows, header clicks, the pop-up menu and the cell keys.
#include "ui/app/main_window.h"

#include "core/catalogue/sort.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/long_work.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QAction>
#include <QMenu>

namespace songrove {

// Connects the view's signals to the model, the actions and the shell. It is meant to run once per
// table: connecting the lambdas a second time would run each handler twice per signal.
void TForm4::wireTable()
{
    m_table->viewport()->setToolTip(appmsg::kTableHint);
    connect(m_table, &CatalogueView::doubleClicked, this, [this] {
        // The button pops up, no row changes; then the cursor row is toggled.
        catalogue().setCheckAllState(false);
        action(cmd::kCheckAll)->setChecked(false);
        m_model->ToggleMark(m_table->cursorRow());
    });
    connect(m_table, &CatalogueView::headerClicked, this, [this](int column) {
        // The old sort marks go before the column is looked up, so a click on a column that has no
        // sort command still clears them.
        m_model->ClearSortMarks();
        if (const auto command = sortCommandForColumn(column))
            runSort(sortCommandName(*command));
    });
    connect(m_table, &CatalogueView::columnResizedByUser, this, [this](int column, int width) {
        // With the user's widths, a dragged divider stays where the user put it.
        Catalogue &cat = catalogue();
        // The new width is recorded in every mode but copied to userWidths only in
        // WidthMode::User, so a drag in another mode leaves the user's own widths untouched.
        cat.widths[static_cast<size_t>(column)] = width;
        if (cat.widthMode == WidthMode::User)
            cat.userWidths[static_cast<size_t>(column)] = width;
    });
    connect(m_table, &CatalogueView::keyReleased, this, [this] { m_model->ClearSortMarks(); });
    connect(m_table, &CatalogueView::characterTyped, this, [this] { m_shell.app().tableEdited(); });
    connect(m_table, &CatalogueView::focusEntered, this, [this] {
        m_shell.app().tableEdited();
        m_model->ClearSortMarks();
        // The activation step rebuilds the table from the stores: what was typed since
        // the last store goes there first.
        StoreTable();
        FormActivate();
    });
    connect(m_table, &CatalogueView::contextMenuAt, this,
            [this](int column, int row, const QPoint &global) {
                // The play item must be set up first: popup() shows the menu and returns without
                // waiting for a choice.
                prepareTablePopup(column, row);
                m_actions->tablePopup()->popup(global);
            });
}

void TForm4::prepareTablePopup(int column, int row)
{
    QAction *playFile = action(cmd::kPlayFile);
    const bool hasRows = catalogue().rowCount() > 0;
    m_actions->setCommandEnabled(cmd::kPlayFile, hasRows);
    m_actions->setCommandEnabled(cmd::kPlayAllFiles, hasRows);
    // Data cells start at 1 in both directions. With five rows, rows 1 to 5 count, while row 0,
    // row 6 and column 0 do not.
    const bool dataCell = column >= 1 && column < kColumnCount && row >= 1
        && row <= catalogue().rowCount();
    if (!dataCell) {
        // The action may still carry the file name from an earlier pop-up, so the plain text is
        // put back.
        playFile->setText(appmsg::kPlayFile);
        m_actions->setCommandEnabled(cmd::kPlayFile, false);
        return;
    }
    // Code that reads cursorRow() afterwards, such as AddRow(), then works on the row that was
    // clicked.
    m_table->setCursorCell(column, row);
    m_actions->setCommandEnabled(cmd::kPlayFile, true);
    playFile->setText(appmsg::playFileNamed(catalogue().cell(Column::Name, row)));
}

void TForm4::CheckAllClick()
{
    // The new state comes from the catalogue, not from the action, whose check mark is only set to
    // match at the end.
    const bool on = !catalogue().checkAll();
    m_model->SetCheckAll(on);
    action(cmd::kCheckAll)->setChecked(on);
}

void TForm4::InvertSelection()
{
    m_model->InvertMarks();
    // The check-all item goes off whatever the marks turn out to be, even if the inversion has
    // marked every row.
    action(cmd::kCheckAll)->setChecked(false);
}

void TForm4::AddRow()
{
    // An open cell edit is finished while its row still has the same number; the insertion may
    // shift it.
    m_table->commitPendingEdit();
    const int cursor = m_table->cursorRow();
    // A cursor outside the data rows falls back to the first one: cursor 0 inserts at 1, cursor 4
    // at 4.
    m_model->InsertRow(cursor >= 1 ? cursor : 1);
}

void TForm4::runSort(const QString &commandName)
{
    const auto command = sortCommandFromName(commandName);
    if (!command)
        return;
    // Text still being typed has to reach the table first, or the sort would work with the old
    // value.
    m_table->commitPendingEdit();
    app::Outcome sorted;
    {
        // Leaving this block ends the progress scope and then LongWork, in reverse order of
        // declaration, so both are finished before showOutcome() can put up a message.
        LongWork wait(*this);
        const app::ProgressScope busy(wait, 0);
        sorted = m_shell.app().sort(*command);
        m_model->headersChanged();
    }
    showOutcome(sorted);
}

} // namespace songrove
