// The windows of the program, in the order they are created at start-up. Each entry
// creates its window once; a window whose subsystem is not built yet has no entry.
#include "ui/app/app_shell.h"
#include "ui/app/confirm_dialog.h"
#include "ui/app/main_window.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"
#include "ui/fileops/fileops_commands.h"
#include "ui/fileops/rename_chooser.h"
#include "ui/fileops/rename_commands.h"
#include "ui/help/about_box.h"
#include "ui/help/help_commands.h"
#include "ui/help/help_window.h"
#include "ui/help/where_to_find_popup.h"
#include "ui/lyrics/lyrics_commands.h"
#include "ui/lyrics/lyrics_find_dialog.h"
#include "ui/search/different_dialog.h"
#include "ui/search/different_info_popup.h"
#include "ui/search/find_dialog.h"
#include "ui/search/search_again_dialogs.h"
#include "ui/search/search_commands.h"
#include "ui/settings/general_settings_dialog.h"
#include "ui/settings/settings_commands.h"
#include "ui/textout/text_commands.h"
#include "ui/textout/text_format_dialog.h"
#include "ui/textout/text_window.h"

namespace songrove {

namespace {

// Keeps the new window in its place among the program's windows.
template <class T>
QWidget *keep(T *&slot, T *window)
{
    slot = window;
    return window;
}

} // namespace

const std::vector<WindowFactory> &windowFactories()
{
    using S = AppShell;
    static const std::vector<WindowFactory> factories = {
        // 1. the main window (becomes the application's main window)
        {wnd::kMainWindow, [](S &s) { return keep(s.windowSlots().main, new TForm4(s)); }},
        // 2. the start assistant
        {wnd::kStartAssistant,
         [](S &s) { return keep(s.windowSlots().startAssistant, new TForm1(s)); }},
        // 3. About
        {wnd::kAbout, [](S &s) { return keep(s.windowSlots().about, createAboutBox(s)); }},
        // 4. scan options
        {wnd::kScanOptions, [](S &s) { return keep(s.windowSlots().scanOptions, new TForm3(s)); }},
        // 5. complex rename
        {wnd::kComplexRename,
         [](S &s) { return keep(s.windowSlots().complexRename, createComplexRenameDialog(s)); }},
        // 6. information as text
        {wnd::kTextWindow,
         [](S &s) { return keep(s.windowSlots().textWindow, createTextWindow(s)); }},
        // 7. text format settings
        {wnd::kTextFormat,
         [](S &s) { return keep(s.windowSlots().textFormat, createTextFormatDialog(s)); }},
        // 8. general settings
        {wnd::kGeneralSettings,
         [](S &s) { return keep(s.windowSlots().generalSettings, createGeneralSettings(s)); }},
        // 9. built-in help
        {wnd::kHelp, [](S &s) { return keep(s.windowSlots().help, createHelpWindow(s)); }},
        // 10. Confirm
        {wnd::kConfirm,
         [](S &s) { return keep(s.windowSlots().confirm, new TConfirmForm(*s.mainWindow())); }},
        // 11. clever renaming
        {wnd::kCleverRename,
         [](S &s) { return keep(s.windowSlots().cleverRename, createCleverRenameDialog(s)); }},
        // 12. copy files
        {wnd::kCopyFiles,
         [](S &s) { return keep(s.windowSlots().copyFiles, createCopyFilesDialog(s)); }},
        // 13. different songs
        {wnd::kDifferentSongs,
         [](S &s) { return keep(s.windowSlots().differentSongs, createDifferentDialog(s)); }},
        // 14. different-songs information
        {wnd::kDifferentSongsInfo,
         [](S &s) {
             return keep(s.windowSlots().differentSongsInfo, createDifferentInfoPopup(s));
         }},
        // 15. renaming chooser
        {wnd::kRenamingChooser,
         [](S &s) { return keep(s.windowSlots().renamingChooser, createRenamingChooser(s)); }},
        // 16. find text
        {wnd::kFindText, [](S &s) { return keep(s.windowSlots().findText, createFindDialog(s)); }},
        // 17, 18. search again
        {wnd::kSearchAgain1,
         [](S &s) {
             return keep(s.windowSlots().searchFromBeginning, createFromBeginningQuestion(s));
         }},
        {wnd::kSearchAgain2,
         [](S &s) { return keep(s.windowSlots().searchFromEnd, createFromEndQuestion(s)); }},
        // 19. where to find karaoke files
        {wnd::kWhereToFind,
         [](S &s) { return keep(s.windowSlots().whereToFind, createWhereToFindPopup(s)); }},
        // 20. find in lyrics
        {wnd::kFindInLyrics,
         [](S &s) { return keep(s.windowSlots().findInLyrics, createLyricsFindDialog(s)); }},
    };
    return factories;
}

} // namespace songrove
