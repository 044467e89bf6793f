#include "ui/app/command_wiring.h"

#include "ui/app/app_commands.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/fileops/fileops_commands.h"
#include "ui/fileops/rename_commands.h"
#include "ui/help/help_commands.h"
#include "ui/lyrics/lyrics_commands.h"
#include "ui/office/office_commands.h"
#include "ui/search/search_commands.h"
#include "ui/settings/settings_commands.h"
#include "ui/textout/text_commands.h"

namespace songrove {

void wireAllCommands(AppShell &shell)
{
    TForm4 *main = shell.mainWindow();
    if (!main)
        return;
    MainActions &actions = *main->actions();
    wireAppCommands(shell, actions);      // ui/app: scan, list file, options, table, sort, exit
    wireTextCommands(shell, actions);     // ui/textout
    wireHelpCommands(shell, actions);     // ui/help
    wireFileopsCommands(shell, actions);  // ui/fileops: clever renaming, copying, playing
    wireSettingsCommands(shell, actions); // ui/settings
    wireSearchCommands(shell, actions);   // ui/search
    wireOfficeCommands(shell, actions);   // ui/office
    wireRenameCommands(shell, actions);   // ui/fileops: the renamings and their undo
    wireLyricsCommands(shell, actions);   // ui/lyrics: the lyrics pane, find in lyrics
}

} // namespace songrove
