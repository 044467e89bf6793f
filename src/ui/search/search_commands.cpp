#include "ui/search/search_commands.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/app/window_names.h"
#include "ui/search/different_dialog.h"
#include "ui/search/different_info_popup.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_again_dialogs.h"

namespace songrove {

QWidget *createFindDialog(AppShell &shell)
{
    return new TForm19(*shell.mainWindow(), shell.dialogs());
}

QWidget *createFromBeginningQuestion(AppShell &shell)
{
    return new TForm20(shell.mainWindow());
}

QWidget *createFromEndQuestion(AppShell &shell)
{
    return new TForm21(shell.mainWindow());
}

QWidget *createDifferentDialog(AppShell &shell)
{
    return new TForm16(shell);
}

QWidget *createDifferentInfoPopup(AppShell &shell)
{
    return new TForm17(shell.window(wnd::kDifferentSongs));
}

void wireSearchCommands(AppShell &shell, MainActions &actions)
{
    auto *find = shell.window<TForm19>(wnd::kFindText);
    auto *fromBeginning = shell.window<TForm20>(wnd::kSearchAgain1);
    auto *fromEnd = shell.window<TForm21>(wnd::kSearchAgain2);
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
    auto *different = shell.window<TForm16>(wnd::kDifferentSongs);
    if (different) {
        different->setInfoPopup(shell.window<TForm17>(wnd::kDifferentSongsInfo));
        actions.wire(cmd::kFindDifferent, [different] { different->showCentred(); });
    }
}

} // namespace songrove
