#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm8;
class TForm9;

// The text output's windows in the program's window list, and the main window's text
// commands: "&Export to text", "Text file", "O&pen list as text...", "Save list as
// &text..." and "&Print (text)".

// The text window TForm8, owned by the main window.
TForm8 *createTextWindow(AppShell &shell);
// The text format dialog TForm9, bound to the settings. Created after the text window.
TForm9 *createTextFormatDialog(AppShell &shell);
// Shows the text format dialog without blocking, centred on the window it is opened from
// (the general settings' "Settings...").
void showTextFormatDialog(AppShell &shell, QWidget *opener);
// Attaches the text commands of the main window to the text window (wireAllCommands).
void wireTextCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
