#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm6;
class TForm18;

// The renaming windows in the program's window list, and the main window's renaming
// commands: "From column of &name of file" (N12), "&Complex renaming..." (N13), the
// toolbar's "Rename..." chooser (ToolButton10) and "&Undo last renaming".

// The complex rename dialog TForm6, bound to the settings.
TForm6 *createComplexRenameDialog(AppShell &shell);
// The renaming chooser TForm18.
TForm18 *createRenamingChooser(AppShell &shell);
// Attaches the renaming commands (wireAllCommands).
void wireRenameCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
