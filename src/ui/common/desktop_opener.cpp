#include "ui/common/desktop_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace songrove {

namespace {

class SystemOpener final : public DesktopOpener
{
public:
    bool open(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

DesktopOpener *g_installed = nullptr;

} // namespace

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
