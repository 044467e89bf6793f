#pragma once

namespace songrove {

class AppShell;

// Wires the main window's commands to their work, once every window of the program exists
// (AppShell::createWindows ends with it). Each subsystem has one wire...Commands()
// function, called from here.
void wireAllCommands(AppShell &shell);

} // namespace songrove
