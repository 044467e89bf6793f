#include "ui/common/desktop_opener.h"

#include "core/text/file_names.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace songrove {

namespace {

// Whether the desktop names a default application for the file's type. Without one,
// QDesktopServices hands the file to xdg-open, which then opens nothing and still counts
// as started: the caller would never learn that the file was not opened. Where xdg-mime
// cannot tell, the file is handed on as it is.
bool hasDefaultApplication(const QString &path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"),
                 QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0
        || !query.readAllStandardOutput().trimmed().isEmpty();
}

class SystemOpener final : public DesktopOpener
{
public:
    bool open(const QString &path) override
    {
        return hasDefaultApplication(path) && QDesktopServices::openUrl(fileUrl(path));
    }
};

DesktopOpener *g_installed = nullptr;

} // namespace

QUrl fileUrl(const QString &path)
{
    // Built from the path's bytes: QUrl::fromLocalFile would encode the escapes of bytes
    // that are not UTF-8 as the private-use characters they are held in.
    return QUrl::fromEncoded("file://" + filenames::nativePath(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

DesktopOpener &desktopOpener()
{
    static SystemOpener system;
    return g_installed ? *g_installed : system;
}

void setDesktopOpener(DesktopOpener *opener)
{
    g_installed = opener;
}

} // namespace songrove
