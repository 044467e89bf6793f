#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm5;
class THelp;
class TForm22;

// The help's windows in the program's window list, and the main window's help commands:
// "&About..." (N5), "Songrove &Help" (N6, F1, the toolbar's help button) and the window
// pop-up's "&Help" (N33).

TForm5 *createAboutBox(AppShell &shell);
THelp *createHelpWindow(AppShell &shell);
TForm22 *createWhereToFindPopup(AppShell &shell);
// Attaches N5 to the About box, N6 (and its toolbar button) and N33 to the help window.
void wireHelpCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
