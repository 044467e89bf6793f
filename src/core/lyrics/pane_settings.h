#pragma once

#include <QString>

// The lyrics pane's own settings, kept across runs in lyrics.ini beside prop.dat (whose
// fields stay as they are): whether the pane is shown, and its width.
namespace songrove::lyrics {

struct PaneSettings {
    bool shown = false;
    int width = 0; // 0: the pane's own default
};

// The file beside the settings file at settingsPath.
QString paneSettingsPath(const QString &settingsPath);

// A missing or unreadable file gives the defaults.
PaneSettings loadPaneSettings(const QString &path);
// False when the file could not be written (the old one then stays).
bool savePaneSettings(const QString &path, const PaneSettings &settings);

} // namespace songrove::lyrics
