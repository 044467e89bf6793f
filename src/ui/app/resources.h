#pragma once

#include <QIcon>
#include <QString>

namespace songrove {

// Makes the pictures of the windows available (the resources live in a static library).
void initAppResources();
// A picture of the program: icons/<name>.svg.
QIcon appIcon(const QString &name);
QString appPicturePath(const QString &name);

} // namespace songrove
