#pragma once

// Hands a file to the desktop's default application for its type (a workbook to the
// spreadsheet program, a song to the player). Windows open files only through here, so
// tests can install an opener of their own and see what would have been opened.

#include <QString>
#include <QUrl>

namespace songrove {

class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // Opens the local file `path` with the desktop's application for it; false when
    // nothing took it or the application could not be started.
    virtual bool open(const QString &path) = 0;
};

// The file: URL of a local path as the scan stores it (bytes that are not UTF-8 included).
QUrl fileUrl(const QString &path);

// The opener windows use: the real one (the desktop's opener, xdg-open, whose outcome is
// watched), unless a test has installed its own.
DesktopOpener &desktopOpener();
// Installs `opener` (not owned) for tests; nullptr puts the real one back.
void setDesktopOpener(DesktopOpener *opener);

} // namespace songrove
