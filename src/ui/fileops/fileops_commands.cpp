/*
 * Creates two of the file dialogs and connects the commands for showing them and for playing
 * files. The lambdas look up the dialog or the row when they are triggered, not when they are
 * wired. The play commands all end in playRow(), which checks the row first and then gives the
 * resolved path to the desktop.
 */
#include "ui/fileops/fileops_commands.h"

#include "core/app/songrove_app.h"
#include "core/fileops/clever_rename.h"
#include "core/fileops/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/desktop_opener.h"
#include "ui/common/dialogs.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"

namespace songrove {

TForm14 *createCleverRenameDialog(AppShell &shell)
{
    return new TForm14(shell);
}

TForm15 *createCopyFilesDialog(AppShell &shell)
{
    return new TForm15(shell);
}

void showCleverRenameDialog(AppShell &shell)
{
    if (auto *dialog = shell.cleverRenameDialog())
        dialog->showCentred();
}

// Needs a main window, which owns the messages. A row that fails the check shows its outcome and
// is not opened.
void playRow(AppShell &shell, int row)
{
    TForm4 *main = shell.mainWindow();
    const app::PlayOutcome checked = shell.app().playCheck(row);
    if (!checked.ok()) {
        main->showOutcome(checked);
        return;
    }
    // Handed on, but no program of the desktop took it.
    if (!desktopOpener().open(checked.check.resolvedPath))
        shell.dialogs().message(main, fileopsmsg::cannotOpenFile(checked.path), main->windowTitle(),
                                QMessageBox::Ok, MessageIcon::Critical);
}

// The lambdas keep pointers to the shell and the main window, so both must outlive the wired
// actions.
void wireFileopsCommands(AppShell &shell, MainActions &actions)
{
    TForm4 *main = shell.mainWindow();
    AppShell *app = &shell;
    actions.wire(cmd::kCleverRename, [app] { showCleverRenameDialog(*app); });
    actions.wire(cmd::kCopyFiles, [app] {
        if (auto *dialog = app->copyFilesDialog())
            dialog->showCentred();
    });

    // "Play file": the current row.
    const auto playCurrent = [app, main] {
        // Ends a cell edit still in progress before the row is read and played.
        main->table()->commitPendingEdit();
        const int row = main->table()->cursorRow();
        // Rows count from 1: with three rows, 1 to 3 play, while 0 and 4 do nothing.
        if (row >= 1 && row <= app->catalogue().rowCount())
            playRow(*app, row);
    };
    actions.wire(cmd::kPlayFile, playCurrent);
    actions.wire(cmd::kPlayAllFiles, [app, main] {
        main->table()->commitPendingEdit();
        // A row that cannot be played shows its own message, and the loop goes on with the next.
        for (int r = 1; r <= app->catalogue().rowCount(); ++r)
            playRow(*app, r);
    });
    // The toolbar button runs "Play file" only for a shown table whose current row is a
    // data row; the Table menu's item runs the button.
    const auto playButton = [app, main, playCurrent] {
        // Only decides whether to start: playCurrent() reads the row again after committing the
        // edit.
        const int row = main->table()->cursorRow();
        if (main->tableShown() && app->catalogue().rowCount() > 0 && row >= 1
            && row <= app->catalogue().rowCount())
            playCurrent();
    };
    actions.wire(cmd::kPlaySelectedFile, playButton);
    actions.wire(cmd::kTablePlayFile, playButton);
}

} // namespace songrove
