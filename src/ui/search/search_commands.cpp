/*
 * Creates the search windows and connects them to the main window's commands. The create functions
 * each return a new object whose parent is another window of the program, so Qt deletes it with
 * that parent. wireSearchCommands fetches the finished windows from the shell and therefore has to
 * run after they were created.
 */
#include "ui/search/search_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/search/different_dialog.h"
#include "ui/search/different_info_popup.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_again_dialogs.h"

namespace songrove {

TForm19 *createFindDialog(AppShell &shell)
{
    // The main window is dereferenced here, so it has to exist before the find dialog.
    return new TForm19(*shell.mainWindow(), shell.dialogs());
}

TForm20 *createFromBeginningQuestion(AppShell &shell)
{
    return new TForm20(shell.mainWindow());
}

TForm21 *createFromEndQuestion(AppShell &shell)
{
    return new TForm21(shell.mainWindow());
}

TForm16 *createDifferentDialog(AppShell &shell)
{
    return new TForm16(shell);
}

TForm17 *createDifferentInfoPopup(AppShell &shell)
{
    // The pop-up becomes a child of the different-files dialog, so that dialog has to be created
    // first.
    return new TForm17(shell.differentDialog());
}

void wireSearchCommands(AppShell &shell, MainActions &actions)
{
    auto *find = shell.findDialog();
    auto *fromBeginning = shell.searchFromBeginningQuestion();
    auto *fromEnd = shell.searchFromEndQuestion();
    // The find commands are wired as a group: if one of the three windows is absent, none of the
    // four is.
    if (find && fromBeginning && fromEnd) {
        find->setQuestions(fromBeginning, fromEnd);
        actions.wire(cmd::kFind, [find] { find->showInMode(FindMode::Find); });
        actions.wire(cmd::kFindAndCheck, [find] { find->showInMode(FindMode::FindAndCheck); });
        actions.wire(cmd::kSearchAgain, [find] { find->againInMode(FindMode::Find); });
        actions.wire(cmd::kFindAndCheckAgain,
                     [find] { find->againInMode(FindMode::FindAndCheck); });
        // "Search again" and "Find and check again" follow the find dialog's "OK".
        QObject::connect(find, &TForm19::searchEnabled, &actions, [&actions](bool on) {
            actions.setCommandEnabled(cmd::kSearchAgain, on);
            actions.setCommandEnabled(cmd::kFindAndCheckAgain, on);
        });
    }
    auto *different = shell.differentDialog();
    if (different) {
        // Passed before the command is wired, so the dialog has its pop-up by the first showing.
        different->setInfoPopup(shell.differentInfoPopup());
        actions.wire(cmd::kFindDifferent, [different] { different->showCentred(); });
    }
}

} // namespace songrove
