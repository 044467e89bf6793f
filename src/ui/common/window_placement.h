#pragma once

#include <QWidget>

namespace songrove {

// The flags of a fixed-size dialog: a title bar with a close box, neither minimise nor
// maximise (window managers that follow the Motif hints draw just that).
inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowCloseButtonHint;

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
