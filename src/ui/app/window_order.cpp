// The windows of the program, in the order they are created at start-up. Each entry
// creates its window once; a window whose subsystem is not built yet has no entry.
#include "ui/app/app_shell.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_window.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/fileops/fileops_commands.h"
#include "ui/fileops/rename_commands.h"
#include "ui/help/help_commands.h"
#include "ui/lyrics/lyrics_commands.h"
#include "ui/search/search_commands.h"
#include "ui/settings/settings_commands.h"
#include "ui/textout/text_commands.h"

namespace songrove {

const std::vector<WindowFactory> &windowFactories()
{
    static const std::vector<WindowFactory> factories = {
        // 1. the main window (becomes the application's main window)
        {wnd::kMainWindow, [](AppShell &shell) -> QWidget * { return new TForm4(shell); }},
        // 2. the start assistant
        {wnd::kStartAssistant, [](AppShell &shell) -> QWidget * { return new TForm1(shell); }},
        // 3. About
        {wnd::kAbout, [](AppShell &shell) { return createAboutBox(shell); }},
        // 4. scan options
        {wnd::kScanOptions, [](AppShell &shell) -> QWidget * { return new TForm3(shell); }},
        // 5. complex rename
        {wnd::kComplexRename, [](AppShell &shell) { return createComplexRenameDialog(shell); }},
        // 6. information as text
        {wnd::kTextWindow, [](AppShell &shell) { return createTextWindow(shell); }},
        // 7. text format settings
        {wnd::kTextFormat, [](AppShell &shell) { return createTextFormatDialog(shell); }},
        // 8. general settings
        {wnd::kGeneralSettings, [](AppShell &shell) { return createGeneralSettings(shell); }},
        // 9. built-in help
        {wnd::kHelp, [](AppShell &shell) { return createHelpWindow(shell); }},
        // 10. Confirm
        {wnd::kConfirm,
         [](AppShell &shell) -> QWidget * { return new TConfirmForm(*shell.mainWindow()); }},
        // 11. clever renaming
        {wnd::kCleverRename, [](AppShell &shell) { return createCleverRenameDialog(shell); }},
        // 12. copy files
        {wnd::kCopyFiles, [](AppShell &shell) { return createCopyFilesDialog(shell); }},
        // 13. different songs
        {wnd::kDifferentSongs, createDifferentDialog},
        // 14. different-songs information
        {wnd::kDifferentSongsInfo, createDifferentInfoPopup},
        // 15. renaming chooser
        {wnd::kRenamingChooser, [](AppShell &shell) { return createRenamingChooser(shell); }},
        // 16. find text
        {wnd::kFindText, createFindDialog},
        // 17, 18. search again
        {wnd::kSearchAgain1, createFromBeginningQuestion},
        {wnd::kSearchAgain2, createFromEndQuestion},
        // 19. where to find karaoke files
        {wnd::kWhereToFind, [](AppShell &shell) { return createWhereToFindPopup(shell); }},
        // 20. find in lyrics
        {wnd::kFindInLyrics, createLyricsFindDialog},
    };
    return factories;
}

} // namespace songrove
