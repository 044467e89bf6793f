/*
 * Holds the main window's menus, items, pop-ups and toolbar buttons as constant data, with
 * functions that hand it out or search it. MainActions::build() walks the command array from top
 * to bottom and makes one action per entry, so the order here is the order on the screen. Entries
 * refer to each other by id: parent names the containing menu, showsKeyOf the command whose key
 * text is shown, and the toolbar list picks its commands the same way. MainActions comes back
 * through findCommand() when it wires or enables a command. Nothing here changes at run time.
 */
#include "ui/app/command_table.h"

#include <QString>

#include <algorithm>
#include <array>

namespace songrove {

namespace {

using K = CommandKind;
using namespace cmd;

// clang-format off
constexpr CommandSpec kCommands[] = {
    // "&File"
    {.id = kFileMenu, .kind = K::Menu, .caption = "&File"},
    {.id = kNewScan, .parent = kFileMenu, .caption = "&New scan...", .key = Qt::CTRL | Qt::Key_N,
     .icon = "new_scan", .hint = "New scan"},
    {.id = kOpenList, .parent = kFileMenu, .caption = "&Open list file...",
     .key = Qt::CTRL | Qt::Key_O, .icon = "open_list", .hint = "Open list file"},
    {.id = kOpenListAsText, .parent = kFileMenu, .caption = "O&pen list as text..."},
    {.id = kSaveList, .parent = kFileMenu, .caption = "&Save list", .key = Qt::CTRL | Qt::Key_S,
     .icon = "save_list", .hint = "Save list file", .followsTable = true, .separatorBefore = true},
    {.id = kSaveListAs, .parent = kFileMenu, .caption = "Save list &as...", .followsTable = true},
    {.id = kSaveListAsText, .parent = kFileMenu, .caption = "Save list as &text...",
     .followsTable = true},
    {.id = kSaveAsWordDocument, .parent = kFileMenu, .caption = "Save as &Ms Word document...",
     .followsTable = true},
    {.id = kPrintText, .parent = kFileMenu, .caption = "&Print (text)", .key = Qt::CTRL | Qt::Key_P,
     .icon = "print", .hint = "Print (text)", .followsTable = true, .separatorBefore = true},
    {.id = kPrintThroughWord, .parent = kFileMenu, .caption = "П&ечать из Ms Word (текст)",
     .followsTable = true},
    {.id = kExportMenu, .kind = K::Menu, .parent = kFileMenu, .caption = "&Export to",
     .followsTable = true, .separatorBefore = true},
    {.id = kExportExcel, .parent = kExportMenu, .caption = "Ms &Excel",
     .key = Qt::CTRL | Qt::ALT | Qt::Key_E, .icon = "export_excel", .hint = "Export to Ms Excel",
     .followsTable = true},
    {.id = kExportWord, .parent = kExportMenu, .caption = "Ms &Word",
     .key = Qt::CTRL | Qt::ALT | Qt::Key_W, .icon = "export_word", .hint = "Export to Ms Word",
     .followsTable = true},
    {.id = kExportTextFile, .parent = kExportMenu, .caption = "Text file",
     .key = Qt::CTRL | Qt::ALT | Qt::Key_T, .icon = "export_text", .hint = "Export to text",
     .followsTable = true},
    {.id = kImportExcel, .parent = kFileMenu, .caption = "&Import from MS Excel file",
     .key = Qt::CTRL | Qt::Key_E, .icon = "import_excel",
     .hint = "Import information from Ms Excel file (*.xls)"},
    {.id = kRenameMenu, .kind = K::Menu, .parent = kFileMenu, .caption = "&Rename files",
     .followsTable = true, .separatorBefore = true},
    // The submenu is also reachable with the table hidden while there is a renaming to
    // undo (ui/fileops/rename_commands.cpp), so its renamings follow the table themselves.
    {.id = kRenameFromNameColumn, .parent = kRenameMenu, .caption = "From column of &name of file",
     .followsTable = true},
    {.id = kComplexRename, .parent = kRenameMenu, .caption = "&Complex renaming...",
     .followsTable = true},
    {.id = kCleverRename, .parent = kRenameMenu, .caption = "&Clever renaming...",
     .followsTable = true},
    {.id = kUndoRenaming, .parent = kRenameMenu, .caption = "&Undo last renaming",
     .startsDisabled = true, .separatorBefore = true},
    {.id = kCopyFiles, .parent = kFileMenu, .caption = "Copy files to &another folder...",
     .key = Qt::Key_F5, .icon = "copy_files", .hint = "Move to another folder",
     .followsTable = true},
    {.id = kExit, .parent = kFileMenu, .caption = "&Exit", .separatorBefore = true},

    // "S&earch"
    {.id = kSearchMenu, .kind = K::Menu, .caption = "S&earch", .followsTable = true},
    {.id = kFind, .parent = kSearchMenu, .caption = "&Find...", .key = Qt::CTRL | Qt::Key_F,
     .icon = "find", .hint = "Find", .followsTable = true},
    {.id = kSearchAgain, .parent = kSearchMenu, .caption = "Search &again", .key = Qt::Key_F3,
     .startsDisabled = true},
    {.id = kFindAndCheck, .parent = kSearchMenu, .caption = "Find and &check...",
     .key = Qt::CTRL | Qt::Key_C, .icon = "find_check", .hint = "Find and check",
     .followsTable = true},
    {.id = kFindAndCheckAgain, .parent = kSearchMenu, .caption = "Find and check a&gain",
     .key = Qt::CTRL | Qt::Key_F3, .startsDisabled = true},
    {.id = kFindInLyrics, .parent = kSearchMenu, .caption = "Find in lyrics...",
     .key = Qt::CTRL | Qt::SHIFT | Qt::Key_F, .followsTable = true},
    {.id = kFindDifferent, .parent = kSearchMenu, .caption = "Find &different files...",
     .key = Qt::CTRL | Qt::Key_R, .icon = "different",
     .hint = "Find different (not the same) files in your collection", .followsTable = true,
     .separatorBefore = true},

    // "&Options"
    {.id = kOptionsMenu, .kind = K::Menu, .caption = "&Options"},
    {.id = kScanOptions, .parent = kOptionsMenu, .caption = "Of &scan"},
    {.id = kGeneralOptions, .parent = kOptionsMenu, .caption = "&General options",
     .key = Qt::SHIFT | Qt::CTRL | Qt::Key_F11},

    // "&Table"
    {.id = kTableMenu, .kind = K::Menu, .caption = "&Table", .followsTable = true},
    {.id = kSelectAll, .parent = kTableMenu, .caption = "Sellect &All", .key = Qt::CTRL | Qt::Key_A},
    {.id = kInvertSelection, .parent = kTableMenu, .caption = "&Invert selection",
     .key = Qt::CTRL | Qt::Key_I},
    {.id = kAddRow, .parent = kTableMenu, .caption = "&Add row"},
    // The shared keys belong to the File menu's items (Qt fires neither action on an
    // ambiguous shortcut); these two only show them.
    {.id = kExportToTextView, .parent = kTableMenu, .caption = "&Export to text",
     .showsKeyOf = kExportTextFile, .separatorBefore = true},
    {.id = kTablePlayFile, .parent = kTableMenu, .caption = "&Play file", .showsKeyOf = kPrintText},
    {.id = kShowLyrics, .parent = kTableMenu, .caption = "Lyrics", .key = Qt::CTRL | Qt::Key_L,
     .checkable = true, .separatorBefore = true},

    // "&Sort"
    {.id = kSortMenu, .kind = K::Menu, .caption = "&Sort", .followsTable = true},
    {.id = kSortName, .parent = kSortMenu, .caption = "&Name", .icon = "sort_name",
     .hint = "Sort by name", .followsTable = true},
    {.id = kSortLocation, .parent = kSortMenu, .caption = "&Location"},
    {.id = kSortSongOrSinger, .parent = kSortMenu, .caption = "Name of &song or singer"},
    {.id = kSortAuthor, .parent = kSortMenu, .caption = "Column \"&Author of words\""},
    {.id = kSortComposer, .parent = kSortMenu, .caption = "Column \"&Composer\""},
    {.id = kSortMadeBy, .parent = kSortMenu, .caption = "Column \"&Made by...\""},
    {.id = kSortSize, .parent = kSortMenu, .caption = "&Size", .key = Qt::Key_F11},
    {.id = kSortDateTime, .parent = kSortMenu, .caption = "&Date and time", .key = Qt::Key_F12},

    // "&Help"
    {.id = kHelpMenu, .kind = K::Menu, .caption = "&Help"},
    {.id = kAbout, .parent = kHelpMenu, .caption = "&About..."},
    {.id = kHelp, .parent = kHelpMenu, .caption = "Songrove &Help", .key = Qt::Key_F1,
     .icon = "help", .hint = "Help"},

    // The window's pop-up menu
    {.id = kWindowPopup, .kind = K::Popup},
    {.id = kPopupNewScan, .parent = kWindowPopup, .caption = "&New scan"},
    {.id = kPopupHelp, .parent = kWindowPopup, .caption = "&Help"},

    // The table's pop-up menu (its items' state is set as it opens)
    {.id = kTablePopup, .kind = K::Popup},
    {.id = kPlayFile, .parent = kTablePopup, .caption = "Play file"},
    {.id = kPlayAllFiles, .parent = kTablePopup, .caption = "Play all files"},

    // Toolbar buttons with actions of their own
    {.id = kRenameChooser, .kind = K::Button, .caption = "Rename...", .icon = "rename",
     .hint = "Rename...", .followsTable = true},
    {.id = kPlaySelectedFile, .kind = K::Button, .caption = "Play select file", .icon = "play",
     .hint = "Play select file", .followsTable = true},
    {.id = kCheckAll, .kind = K::Button, .caption = "Check all", .icon = "check_all",
     .hint = "Check all", .followsTable = true, .checkable = true},
};

// buildToolBar() tests an id with isEmpty() before looking it up, so this value becomes a dividing
// line and does not reach spec(), which stops the program over an id the table lacks.
constexpr QLatin1String kSeparator{};

// An id named here must be in kCommands, or spec() ends the program while the toolbar is built. A
// button shares the one action of its command, so kSaveList is greyed here together with its item
// in the File menu. The entry needs an icon and a hint, which buildToolBar() reads as Latin-1,
// whereas captions are read as UTF-8.
constexpr QLatin1String kToolBar[] = {
    kNewScan, kOpenList, kSaveList, kImportExcel, kSeparator,
    kPrintText, kSeparator,
    kExportExcel, kExportWord, kExportTextFile, kSeparator,
    kRenameChooser, kCopyFiles, kSeparator,
    kFind, kFindAndCheck, kFindDifferent, kSeparator,
    kPlaySelectedFile, kSeparator,
    kCheckAll, kSeparator,
    kSortName, kSeparator,
    kHelp,
};

// One id a line: wiring a command takes its line out. Every command is built now.
constexpr std::array<QLatin1String, 0> kNotBuiltYet{};
// clang-format on

} // namespace

// A parent has to stand before its children, because build() looks it up among the menus made so
// far: kExportExcel finds kExportMenu, and kExportMenu in turn finds kFileMenu. unwired() and
// applyCommandState() walk the same span, so they cover a new entry without further code.
std::span<const CommandSpec> commandTable()
{
    // The span points at the array and copies nothing; kCommands has static storage, so the span
    // outlives this call.
    return kCommands;
}

// Separators count as elements, so the size is not the number of buttons: the first five elements
// give four buttons and one dividing line.
std::span<const QLatin1String> toolBarLayout()
{
    return kToolBar;
}

// MainActions::wire() stops the program for an id in this list, so a command has to leave it in
// the same change that wires it. unwired() does not consult the list and still reports an id that
// stands here.
std::span<const QLatin1String> notBuiltYet()
{
    // While the array has no elements, begin() equals end() and a search finds nothing; there is
    // no first element to read.
    return kNotBuiltYet;
}

// Searches from the top and stops at the first match, so ids have to be unique: a second entry
// with the same id could not be found here. The pointer leads into the static table, so the caller
// may keep it and must not delete it.
const CommandSpec *findCommand(QLatin1String id)
{
    // Whole ids are compared, case included: "N2" gives the File menu, not "N21" or "N23", which
    // only begin alike.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandSpec &spec) { return spec.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// The same search for ids held as QString, the form MainActions takes them in. It gives the same
// entry as the other overload, or null.
const CommandSpec *findCommand(const QString &id)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&id](const CommandSpec &spec) { return spec.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Divides the table for MainActions: wire() refuses an entry for which this is false, unwired()
// skips it, and setCommandEnabled() may enable it without wiring, as it does kTableMenu when the
// table appears. A kind added to CommandKind counts as not runnable until it is named here.
bool isRunnable(const CommandSpec &spec)
{
    return spec.kind == CommandKind::Item || spec.kind == CommandKind::Button;
}

} // namespace songrove
