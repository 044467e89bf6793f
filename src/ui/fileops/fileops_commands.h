#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm14;
class TForm15;

// The file operations' windows in the program's window list, and the main window's
// commands for clever renaming, copying and playing.

// TForm14, bound to the settings; it renames through the program's safe rename.
TForm14 *createCleverRenameDialog(AppShell &shell);
// TForm15, bound to the settings.
TForm15 *createCopyFilesDialog(AppShell &shell);
// Shows TForm14: "&Clever renaming..." and the renaming chooser's third item.
void showCleverRenameDialog(AppShell &shell);

// "&Clever renaming...", "Copy files to &another folder..." and its toolbar button, "Play
// file", "Play all files", the toolbar's play button and the Table menu's "&Play file".
void wireFileopsCommands(AppShell &shell, MainActions &actions);

// Hands the file of a row (location cell + name cell) to the desktop, when it may be
// played; otherwise, or when the desktop refuses it, shows "Can't open file ...".
void playRow(AppShell &shell, int row);

} // namespace songrove
