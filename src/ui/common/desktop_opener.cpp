#include "ui/common/desktop_opener.h"

#include "core/text/file_names.h"

#include <QDesktopServices>
#include <QUrl>

namespace songrove {

namespace {

class SystemOpener final : public DesktopOpener
{
public:
    bool open(const QString &path) override
    {
        return QDesktopServices::openUrl(fileUrl(path));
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
