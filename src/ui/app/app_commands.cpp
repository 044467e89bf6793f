/*
 * Connects the ids of the main window's commands to its methods, so that triggering an action
 * calls straight into the window. The handlers keep a plain pointer to the main window, which must
 * therefore exist before the wiring and outlive any triggering of the actions.
 */
#include "ui/app/app_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"

namespace songrove {

void wireAppCommands(AppShell &shell, MainActions &actions)
{
    TForm4 *main = shell.mainWindow();
    // The confirm window may not have been created; the commands are wired all the same.
    if (auto *confirm = shell.confirmDialog())
        main->attachConfirm(*confirm);
    actions.wire(cmd::kNewScan, [main] { main->NewScan(); });
    actions.wire(cmd::kPopupNewScan, [main] { main->NewScan(); });
    actions.wire(cmd::kOpenList, [main] { main->OpenListFile(); });
    actions.wire(cmd::kSaveList, [main] { main->SaveList(); });
    actions.wire(cmd::kSaveListAs, [main] { main->SaveListAs(); });
    actions.wire(cmd::kExit, [main] { main->Exit(); });
    actions.wire(cmd::kScanOptions, [main] { main->OfScan(); });
    actions.wire(cmd::kCheckAll, [main] { main->CheckAllClick(); });
    actions.wire(cmd::kSelectAll, [main] { main->CheckAllClick(); });
    actions.wire(cmd::kInvertSelection, [main] { main->InvertSelection(); });
    actions.wire(cmd::kAddRow, [main] { main->AddRow(); });
    for (QLatin1String id :
         {cmd::kSortName, cmd::kSortLocation, cmd::kSortSongOrSinger, cmd::kSortAuthor,
          cmd::kSortComposer, cmd::kSortMadeBy, cmd::kSortSize, cmd::kSortDateTime}) {
        // Each handler holds its own copy of the id, which tells runSort() which sort to run.
        const QString command = id;
        actions.wire(command, [main, command] { main->runSort(command); });
    }
}

} // namespace songrove
