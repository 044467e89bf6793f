/*
 * Creates the help windows for the shell and ties the help commands to the windows that exist.
 */
#include "ui/help/help_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/where_to_find_popup.h"

namespace songrove {

TForm5 *createAboutBox(AppShell &shell)
{
    return new TForm5(shell);
}

THelp *createHelpWindow(AppShell &shell)
{
    return new THelp(shell);
}

TForm22 *createWhereToFindPopup(AppShell &shell)
{
    return new TForm22(shell);
}

void wireHelpCommands(AppShell &shell, MainActions &actions)
{
    // A window that the shell does not have leaves its commands unwired. The lambdas keep plain
    // pointers, so the windows must live as long as the commands can be triggered.
    if (auto *about = shell.aboutBox())
        actions.wire(cmd::kAbout, [about] { about->showAbout(); });
    if (auto *help = shell.helpWindow()) {
        actions.wire(cmd::kHelp, [help] { help->showHelp(); }); // and its toolbar button
        actions.wire(cmd::kPopupHelp, [help] { help->showHelp(); });
    }
}

} // namespace songrove
