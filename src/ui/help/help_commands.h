#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;

// The help's windows in the program's window list, and the main window's help commands:
// "&About..." (N5), "Songrove &Help" (N6, F1, the toolbar's help button) and the window
// pop-up's "&Help" (N33).

QWidget *createAboutBox(AppShell &shell);         // TForm5
QWidget *createHelpWindow(AppShell &shell);       // THelp
QWidget *createWhereToFindPopup(AppShell &shell); // TForm22
// Attaches N5 to the About box, N6 (and its toolbar button) and N33 to the help window.
void wireHelpCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
