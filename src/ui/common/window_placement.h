#pragma once

#include <QWidget>

namespace songrove {

// Shows a window of ours centred on its owner (its parent widget), in front and active.
// Before its first showing the window takes the size it will show with.
inline void showCentredOnOwner(QWidget *window)
{
    if (!window->isVisible())
        window->adjustSize();
    if (QWidget *owner = window->parentWidget())
        window->move(owner->frameGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace songrove
