#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;

// The general settings window TForm10 in the program's window list, and its command
// "&General options".
QWidget *createGeneralSettings(AppShell &shell);
void wireSettingsCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
