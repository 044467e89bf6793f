#include "ui/settings/settings_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/window_names.h"
#include "ui/settings/general_settings_dialog.h"

namespace songrove {

QWidget *createGeneralSettings(AppShell &shell)
{
    return new TForm10(shell);
}

void wireSettingsCommands(AppShell &shell, MainActions &actions)
{
    if (auto *settings = shell.window<TForm10>(wnd::kGeneralSettings))
        actions.wire(cmd::kGeneralOptions, [settings] { settings->showCentred(); });
}

} // namespace songrove
