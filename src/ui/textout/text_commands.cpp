#include "ui/textout/text_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/textout/text_format_dialog.h"
#include "ui/textout/text_window.h"

namespace songrove {

using textout::TextMode;

namespace {

const char *const kFromTextWindow = "songroveFromTextWindow";

} // namespace

QWidget *createTextWindow(AppShell &shell)
{
    TextWindowHost host;
    host.catalogue = &shell.catalogue();
    host.dialogs = &shell.dialogs();
    host.tableShown = [&shell] { return shell.mainWindow() && shell.mainWindow()->tableShown(); };
    host.formatOptions = [&shell] {
        if (auto *dialog = shell.window<TForm9>(QStringLiteral("TForm9")))
            return dialog->options();
        return shell.settings().textFormat;
    };
    host.showFormatDialog = [&shell] {
        if (auto *dialog = shell.window<TForm9>(QStringLiteral("TForm9"))) {
            dialog->setProperty(kFromTextWindow, true);
            dialog->showCentred();
        }
    };
    host.isProgramWindow = [&shell](QWidget *widget) {
        return widget == shell.mainWindow() || shell.isOwnWindow(widget);
    };
    return new TForm8(std::move(host), shell.mainWindow());
}

QWidget *createTextFormatDialog(AppShell &shell)
{
    auto *textWindow = shell.window<TForm8>(QStringLiteral("TForm8"));
    auto *dialog = new TForm9(textWindow ? static_cast<QWidget *>(textWindow) : shell.mainWindow());
    dialog->setTextWindow(textWindow);
    shell.bindSettings([dialog](const Settings &s) { dialog->setOptions(s.textFormat); },
                       [dialog](Settings &s) { s.textFormat = dialog->options(); });
    QObject::connect(dialog, &TForm9::hidden, dialog, [dialog, textWindow] {
        // Opened from the text window, the dialog hands activation back to it.
        const bool fromText = dialog->property(kFromTextWindow).toBool();
        dialog->setProperty(kFromTextWindow, false);
        if (fromText && textWindow)
            textWindow->activatedAgain();
    });
    if (textWindow && shell.mainWindow())
        wireTextCommands(*shell.mainWindow(), *textWindow);
    return dialog;
}

void showTextFormatDialog(AppShell &shell)
{
    if (auto *dialog = shell.window<TForm9>(QStringLiteral("TForm9"))) {
        dialog->setProperty(kFromTextWindow, false);
        dialog->showCentred();
    }
}

void wireTextCommands(TForm4 &mainWindow, TForm8 &textWindow)
{
    MainActions *actions = mainWindow.actions();
    TForm8 *text = &textWindow;
    const auto exportView = [text] { text->showInMode(TextMode::ExportView); };
    actions->wire(QStringLiteral("N20"), exportView); // "&Export to text"
    actions->wire(QStringLiteral("N26"), exportView); // "Text file" and its toolbar button
    actions->wire(QStringLiteral("N21"), [text] { text->showInMode(TextMode::OpenFile); });
    actions->wire(QStringLiteral("N22"), [text] { text->showInMode(TextMode::SaveLayout); });
    // "&Print (text)" and its toolbar button
    actions->wire(QStringLiteral("N51"), [text] { text->showAndPrint(); });
    // Items outside the command-state list are enabled from the start once attached (the
    // "&Table" menu itself follows the table).
    actions->setCommandEnabled(QStringLiteral("N20"), true);
    actions->setCommandEnabled(QStringLiteral("N21"), true);
}

} // namespace songrove
