#pragma once

class QWidget;

namespace songrove {

class AppShell;
class MainActions;
class TForm10;

// The general settings window TForm10 in the program's window list, and its command
// "&General options".
TForm10 *createGeneralSettings(AppShell &shell);
void wireSettingsCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
