#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm19;
class TForm20;
class TForm21;
class TForm16;
class TForm17;

// The search's windows in the program's window list, and the main window's search commands:
// "&Find...", "Search &again", "Find and &check...", "Find and check a&gain" and "Find
// &different files...".

TForm19 *createFindDialog(AppShell &shell);
TForm20 *createFromBeginningQuestion(AppShell &shell);
TForm21 *createFromEndQuestion(AppShell &shell);
TForm16 *createDifferentDialog(AppShell &shell);
TForm17 *createDifferentInfoPopup(AppShell &shell);

void wireSearchCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
