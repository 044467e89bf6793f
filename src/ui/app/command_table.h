#pragma once

// The commands of the main window: every menu, menu item, pop-up item and toolbar button,
// in one table. MainActions builds the menu bar, the pop-up menus and the toolbar from this
// table alone.
//
// To add a command: give it an id constant below (the id is its object name, which tests
// and the accessibility bus use), and an entry in commandTable() at its place in its menu
// (toolbar buttons also go into toolBarLayout()). Until its work exists, list its id in
// notBuiltYet(): it then stays disabled.
//
// To wire a command: delete its line from notBuiltYet() and call
//     actions.wire(cmd::kYourCommand, [..] { ... });
// in your subsystem's wire...Commands() function, which wireAllCommands()
// (ui/app/command_wiring.cpp) calls once all windows exist. Wiring an id that is not in
// the table, that is still listed as not built, or that is wired already stops the program
// at start-up with the id. Enabling follows the entry: a command that follows the table is
// enabled while the table is shown, the others from the moment they are wired.

#include <QKeyCombination>
#include <QLatin1String>

#include <span>

namespace songrove {

namespace cmd {

// Menus of the menu bar and their submenus
inline constexpr QLatin1String kFileMenu{"N2"};
inline constexpr QLatin1String kExportMenu{"N23"};
inline constexpr QLatin1String kRenameMenu{"N11"};
inline constexpr QLatin1String kSearchMenu{"N48"};
inline constexpr QLatin1String kOptionsMenu{"N14"};
inline constexpr QLatin1String kTableMenu{"N17"};
inline constexpr QLatin1String kSortMenu{"N37"};
inline constexpr QLatin1String kHelpMenu{"N18"};
// Pop-up menus: the window's and the table's
inline constexpr QLatin1String kWindowPopup{"PopupMenu1"};
inline constexpr QLatin1String kTablePopup{"PopupMenu2"};

// "&File"
inline constexpr QLatin1String kNewScan{"N4"};
inline constexpr QLatin1String kOpenList{"N8"};
inline constexpr QLatin1String kOpenListAsText{"N21"};
inline constexpr QLatin1String kSaveList{"N29"};
inline constexpr QLatin1String kSaveListAs{"N9"};
inline constexpr QLatin1String kSaveListAsText{"N22"};
inline constexpr QLatin1String kSaveAsWordDocument{"N27"};
inline constexpr QLatin1String kPrintText{"N51"};
inline constexpr QLatin1String kPrintThroughWord{"N28"};
inline constexpr QLatin1String kExportExcel{"Excel3"};
inline constexpr QLatin1String kExportWord{"Word1"};
inline constexpr QLatin1String kExportTextFile{"N26"};
inline constexpr QLatin1String kImportExcel{"Excel2"};
inline constexpr QLatin1String kRenameFromNameColumn{"N12"};
inline constexpr QLatin1String kComplexRename{"N13"};
inline constexpr QLatin1String kCleverRename{"N46"};
inline constexpr QLatin1String kUndoRenaming{"UndoRenaming"}; // added: no item of the old program
inline constexpr QLatin1String kCopyFiles{"N47"};
inline constexpr QLatin1String kExit{"N10"};
// "S&earch"
inline constexpr QLatin1String kFind{"N52"};
inline constexpr QLatin1String kSearchAgain{"N53"};
inline constexpr QLatin1String kFindAndCheck{"N54"};
inline constexpr QLatin1String kFindAndCheckAgain{"N55"};
inline constexpr QLatin1String kFindInLyrics{"FindInLyrics"}; // added: no item of the old program
inline constexpr QLatin1String kFindDifferent{"N49"};
// "&Options"
inline constexpr QLatin1String kScanOptions{"N15"};
inline constexpr QLatin1String kGeneralOptions{"N16"};
// "&Table"
inline constexpr QLatin1String kSelectAll{"N25"};
inline constexpr QLatin1String kInvertSelection{"N56"};
inline constexpr QLatin1String kAddRow{"N19"};
inline constexpr QLatin1String kExportToTextView{"N20"};
inline constexpr QLatin1String kTablePlayFile{"N58"};
inline constexpr QLatin1String kShowLyrics{"ShowLyrics"}; // added: no item of the old program
// "&Sort"
inline constexpr QLatin1String kSortName{"N38"};
inline constexpr QLatin1String kSortLocation{"N39"};
inline constexpr QLatin1String kSortSongOrSinger{"N45"};
inline constexpr QLatin1String kSortAuthor{"N40"};
inline constexpr QLatin1String kSortComposer{"N41"};
inline constexpr QLatin1String kSortMadeBy{"N42"};
inline constexpr QLatin1String kSortSize{"N43"};
inline constexpr QLatin1String kSortDateTime{"N44"};
// "&Help"
inline constexpr QLatin1String kAbout{"N5"};
inline constexpr QLatin1String kHelp{"N6"};
// The window's pop-up menu
inline constexpr QLatin1String kPopupNewScan{"N34"};
inline constexpr QLatin1String kPopupHelp{"N33"};
// The table's pop-up menu
inline constexpr QLatin1String kPlayFile{"N35"};
inline constexpr QLatin1String kPlayAllFiles{"N36"};
// Toolbar buttons of their own (the other buttons share their menu item's action)
inline constexpr QLatin1String kRenameChooser{"ToolButton10"};
inline constexpr QLatin1String kPlaySelectedFile{"ToolButton17"};
inline constexpr QLatin1String kCheckAll{"ToolButton25"};

} // namespace cmd

enum class CommandKind {
    Menu,   // a menu of the menu bar (no parent) or a submenu (parent: its menu)
    Popup,  // a pop-up menu
    Item,   // a menu item (parent: its menu or pop-up)
    Button, // a toolbar button with an action of its own (no parent)
};

struct CommandSpec {
    QLatin1String id = {};
    CommandKind kind = CommandKind::Item;
    QLatin1String parent = {};     // the menu that holds it; empty for none
    const char *caption = "";      // UTF-8, as shown
    QKeyCombination key = {};      // Qt::Key_unknown: no key
    QLatin1String showsKeyOf = {}; // shows the key text of that command, which owns the key
    const char *icon = nullptr;    // picture on the toolbar: icons/<icon>.svg
    const char *hint = nullptr;    // the toolbar button's hint
    bool followsTable = false;     // enabled while the table is shown, disabled otherwise
    bool startsDisabled = false;   // disabled until its own subsystem enables it
    bool checkable = false;
    bool separatorBefore = false; // a separator above it in its menu
};

// Every command in menu order (menus before their items).
std::span<const CommandSpec> commandTable();
// The toolbar from left to right, by command id; an empty id is a separator.
std::span<const QLatin1String> toolBarLayout();
// Commands whose work is not built yet: they stay disabled.
std::span<const QLatin1String> notBuiltYet();
// The entry of an id; null when the table has none.
const CommandSpec *findCommand(QLatin1String id);
const CommandSpec *findCommand(const QString &id);
// Menu items and buttons: what has to be wired (menus and pop-ups are not).
bool isRunnable(const CommandSpec &spec);

} // namespace songrove
