/*
 * Registers the compiled-in pictures and builds icons from their resource paths.
 */
#include "ui/app/resources.h"

#include <QDir>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global helper.
static void initSongroveAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace songrove {

void initAppResources()
{
    // The static's initialiser runs on the first call only, so repeated calls cost nothing.
    static const bool done = [] {
        initSongroveAppResources();
        return true;
    }();
    (void)done;
}

QString appPicturePath(const QString &name)
{
    return QStringLiteral(":/songrove/icons/%1.svg").arg(name);
}

QIcon appIcon(const QString &name)
{
    initAppResources();
    return QIcon(appPicturePath(name));
}

} // namespace songrove
