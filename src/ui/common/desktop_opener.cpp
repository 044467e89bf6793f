#include "ui/common/desktop_opener.h"

#include "core/text/file_names.h"

#include <QCoreApplication>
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

// How long a hand-off is watched: an opener that cannot start the application (a launcher
// that names a missing program) ends with a failure well within it; one still running then
// has started the application, which may run on in it until the user closes it.
constexpr int kHandOffWatchMs = 1500;

// Hands the file to xdg-open and watches it for a moment. True when it ended well or is
// still running (the application started); false when it ended with a failure. Without
// xdg-open, QDesktopServices hands the file on as well as it can.
bool handOnThroughXdgOpen(const QString &path)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(fileUrl(path));
    auto *opener = new QProcess(qApp);
    opener->setProgram(xdgOpen);
    opener->setArguments({fileUrl(path).toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start();
    if (!opener->waitForStarted()) {
        opener->deleteLater();
        return false;
    }
    if (!opener->waitForFinished(kHandOffWatchMs))
        return true; // the application runs; the opener goes when it ends
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

class SystemOpener final : public DesktopOpener
{
public:
    bool open(const QString &path) override
    {
        return hasDefaultApplication(path) && handOnThroughXdgOpen(path);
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
