/*
 * Reads and writes the pane's two values as an INI file through QSettings; a stored width is
 * checked on loading but written as given on saving.
 */
#include "core/lyrics/pane_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace songrove::lyrics {

namespace {

const QString kShown = QStringLiteral("pane/shown");
const QString kWidth = QStringLiteral("pane/width");
// No pane is wider than this; a larger stored width is taken as damage.
constexpr int kMaxWidth = 100000;

} // namespace

QString paneSettingsPath(const QString &settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/lyrics.ini");
}

PaneSettings loadPaneSettings(const QString &path)
{
    PaneSettings out;
    const QSettings file(path, QSettings::IniFormat);
    out.shown = file.value(kShown, false).toBool();
    bool ok = false;
    const int width = file.value(kWidth, 0).toInt(&ok);
    // Text that is not a number, 0, -5 and 100001 all end as 0, the default width; 100000 is still
    // taken.
    out.width = ok && width > 0 && width <= kMaxWidth ? width : 0;
    return out;
}

bool savePaneSettings(const QString &path, const PaneSettings &settings)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kShown, settings.shown);
    file.setValue(kWidth, settings.width);
    // Writes the file now, so that status() tells how the writing went.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace songrove::lyrics
