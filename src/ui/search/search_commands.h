#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;

// The search's windows in the program's window list, and the main window's search commands:
// "&Find...", "Search &again", "Find and &check...", "Find and check a&gain" and "Find
// &different files...".

QWidget *createFindDialog(AppShell &shell);            // TForm19
QWidget *createFromBeginningQuestion(AppShell &shell); // TForm20
QWidget *createFromEndQuestion(AppShell &shell);       // TForm21
QWidget *createDifferentDialog(AppShell &shell);       // TForm16
QWidget *createDifferentInfoPopup(AppShell &shell);    // TForm17

void wireSearchCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
