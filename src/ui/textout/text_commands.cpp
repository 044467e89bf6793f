/*
 * Connects the text window and the text format dialog to the shell: TForm8 gets its services as
 * callbacks in a host structure, TForm9 is bound to the settings model. The callbacks look the
 * windows up in the shell when they run, so the text window can be created before the dialog.
 * Wiring the commands comes after that, since they need an existing text window.
 */
#include "ui/textout/text_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/textout/text_format_dialog.h"
#include "ui/textout/text_window.h"

namespace songrove {

using textout::TextMode;

TForm8 *createTextWindow(AppShell &shell)
{
    TextWindowHost host;
    host.catalogue = &shell.catalogue();
    host.dialogs = &shell.dialogs();
    host.tableShown = [&shell] { return shell.mainWindow() && shell.mainWindow()->tableShown(); };
    host.formatOptions = [&shell] {
        // The dialog's controls win over the model, so a change made there counts in a rendering
        // even before the model has taken it over.
        if (auto *dialog = shell.textFormatDialog())
            return dialog->options();
        return shell.settings().textFormat;
    };
    host.showFormatDialog = [&shell] {
        if (auto *dialog = shell.textFormatDialog())
            dialog->showCentred(TForm9::Opener::TextWindow, shell.textWindow());
    };
    host.isProgramWindow = [&shell](QWidget *widget) {
        return widget == shell.mainWindow() || shell.isOwnWindow(widget);
    };
    return new TForm8(std::move(host), shell.mainWindow());
}

TForm9 *createTextFormatDialog(AppShell &shell)
{
    auto *textWindow = shell.textWindow();
    auto *dialog = new TForm9(textWindow ? static_cast<QWidget *>(textWindow) : shell.mainWindow());
    dialog->setTextWindow(textWindow);
    // The first function fills the dialog from the model, the second reads its controls back into
    // the model.
    shell.bindSettings([dialog](const Settings &s) { dialog->setOptions(s.textFormat); },
                       [dialog](Settings &s) { s.textFormat = dialog->options(); });
    QObject::connect(dialog, &TForm9::hidden, dialog, [textWindow](TForm9::Opener opener) {
        // Opened from the text window, the dialog hands activation back to it.
        if (opener == TForm9::Opener::TextWindow && textWindow)
            textWindow->activatedAgain();
    });
    return dialog;
}

void showTextFormatDialog(AppShell &shell, QWidget *opener)
{
    if (auto *dialog = shell.textFormatDialog())
        dialog->showCentred(TForm9::Opener::Elsewhere, opener);
}

void wireTextCommands(AppShell &shell, MainActions &actions)
{
    TForm8 *text = shell.textWindow();
    // Without a text window the commands stay unwired, so the pointer captured below is not null.
    if (!text)
        return;
    const auto exportView = [text] { text->showInMode(TextMode::ExportView); };
    actions.wire(cmd::kExportToTextView, exportView);
    actions.wire(cmd::kExportTextFile, exportView); // and its toolbar button
    actions.wire(cmd::kOpenListAsText, [text] { text->showInMode(TextMode::OpenFile); });
    actions.wire(cmd::kSaveListAsText, [text] { text->showInMode(TextMode::SaveLayout); });
    actions.wire(cmd::kPrintText, [text] { text->showAndPrint(); }); // and its toolbar button
}

} // namespace songrove
