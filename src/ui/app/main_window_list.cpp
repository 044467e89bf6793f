// The main window's list-file commands: Open list file, Save list, Save list as.
#include "ui/app/main_window.h"

#include "core/listfile/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/long_work.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QApplication>

#include <optional>

namespace songrove {

namespace {

QString askSaveName(Dialogs &dialogs, QWidget *parent, const QString &proposed)
{
    const LongWork::AskingUser asking; // the save waits, not the dialog
    return dialogs.saveFileName(parent, QStringLiteral("Save list as"), proposed,
                                listfile::kSaveFilter, nullptr, listfile::kDefaultSuffix);
}

} // namespace

void TForm4::OpenListFile()
{
    const QString name = dialogs().openFileName(this, QStringLiteral("Open list file"), QString(),
                                                listfile::kOpenFilter);
    if (!name.isEmpty())
        openList(name);
}

void TForm4::openList(const QString &name)
{
    // What was typed since the last store is kept if the file cannot be loaded.
    m_table->commitPendingEdit();
    LongWork wait(*this);
    std::optional<app::ProgressScope> busy(std::in_place, wait, 0); // to the table shown
    const app::ListOutcome outcome = m_shell.app().openList(name, wait);
    if (!outcome.ok()) {
        busy.reset();
        showOutcome(outcome);
        return;
    }
    // The table as loaded, with the list's own widths and headers; the next activation
    // step rebuilds it from the stores.
    m_table->reloadKeepingCursor();
    if (catalogue().rowCount() > 0)
        m_table->setCursorCell(1, 1);
    m_table->showWidths(catalogue().widths);
    applyStatusAndVisibility();
    emit catalogueReplaced();
}

void TForm4::SaveListAs()
{
    m_table->commitPendingEdit();
    app::ListOutcome outcome;
    {
        LongWork wait(*this);
        const app::ProgressScope busy(wait, 0);
        outcome = m_shell.app().saveListAs(
            [this](const QString &proposed) { return askSaveName(dialogs(), this, proposed); });
    }
    showOutcome(outcome);
}

void TForm4::SaveList()
{
    m_table->commitPendingEdit();
    app::ListOutcome outcome;
    {
        LongWork wait(*this);
        const app::ProgressScope busy(wait, 0);
        outcome = m_shell.app().saveList(
            [this](const QString &proposed) { return askSaveName(dialogs(), this, proposed); });
    }
    showOutcome(outcome);
    // Then what the Confirm dialog left waiting (nothing after a failed save).
    carryOn(m_pending.afterSave(outcome.ok(), outcome.status == app::Status::Cancelled));
}

void TForm4::OfScan()
{
    if (auto *options = m_shell.scanOptions())
        options->showCentred();
}

} // namespace songrove
