// The main window's list-file commands: Open list file, Save list, Save list as.
#include "ui/app/main_window.h"

#include "core/listfile/list_commands.h"
#include "core/listfile/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/window_names.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QApplication>

namespace songrove {

namespace {

QString askSaveName(Dialogs &dialogs, QWidget *parent, const QString &proposed)
{
    const QString name = dialogs.saveFileName(parent, QStringLiteral("Save list as"), proposed,
                                              listfile::kSaveFilter, nullptr,
                                              listfile::kDefaultSuffix);
    return name.isEmpty() ? name : listfile::withDefaultSuffix(name);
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
    StoreTable();
    const listfile::Outcome outcome = listfile::openListFile(catalogue(), name);
    if (outcome.status == listfile::Outcome::Status::Failed) {
        // A damaged or foreign file loses nothing: the catalogue comes back from the
        // stores, which the load has not touched, before the message tells why.
        FormActivate();
        dialogs().message(this, outcome.failure.message, windowTitle(), QMessageBox::Ok,
                          MessageIcon::Critical);
        return;
    }
    // The table as loaded, with the list's own widths and headers; the next activation
    // step rebuilds it from the stores.
    m_table->reloadKeepingCursor();
    if (catalogue().rowCount() > 0)
        m_table->setCursorCell(1, 1);
    m_table->showWidths(catalogue().widths);
    applyStatusAndVisibility();
}

void TForm4::SaveListAs()
{
    m_table->commitPendingEdit();
    const QString proposed = catalogue().listFileName.value_or(QString());
    const listfile::Outcome outcome = listfile::saveListAs(
        catalogue(), [&] { return askSaveName(dialogs(), this, proposed); });
    if (outcome.status == listfile::Outcome::Status::Failed)
        dialogs().message(this, outcome.failure.message, windowTitle(), QMessageBox::Ok,
                          MessageIcon::Critical);
}

void TForm4::SaveList()
{
    m_table->commitPendingEdit();
    const QString proposed = catalogue().listFileName.value_or(QString());
    const listfile::Outcome outcome = listfile::saveList(
        catalogue(), [&] { return askSaveName(dialogs(), this, proposed); });
    if (outcome.status == listfile::Outcome::Status::Failed)
        dialogs().message(this, outcome.failure.message, windowTitle(), QMessageBox::Ok,
                          MessageIcon::Critical);
    // Then what the Confirm dialog left waiting (nothing after a failed save).
    carryOn(
        m_pending.afterSave(outcome.ok(), outcome.status == listfile::Outcome::Status::Cancelled));
}

void TForm4::OfScan()
{
    if (auto *options = m_shell.window<TForm3>(wnd::kScanOptions))
        options->showCentred();
}

} // namespace songrove
