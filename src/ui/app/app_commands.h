#pragma once

namespace songrove {

class AppShell;
class MainActions;

// The main window's own commands: New scan, the list file, the scan options, the table's
// marks and rows, the sorts and Exit.
void wireAppCommands(AppShell &shell, MainActions &actions);

} // namespace songrove
