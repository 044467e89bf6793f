/*
 * Creates the general settings window for the shell and connects its command, which stays
 * unattached when the shell has no such window.
 */
#include "ui/settings/settings_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/settings/general_settings_dialog.h"

namespace songrove {

TForm10 *createGeneralSettings(AppShell &shell)
{
    return new TForm10(shell);
}

void wireSettingsCommands(AppShell &shell, MainActions &actions)
{
    if (auto *settings = shell.generalSettings())
        actions.wire(cmd::kGeneralOptions, [settings] { settings->showCentred(); });
}

} // namespace songrove
