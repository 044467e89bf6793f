#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace songrove {

// Where the find dialog moves after a match of "Again", so that it leaves the found cell
// free: beside the cell, or above or below it, on the side away from the screen's centre.
// Rectangles are in screen coordinates, the dialog's with its frame. Empty when the dialog
// is not in the way of the cell, or when the cell lies so that no rule applies: it stays.
std::optional<QPoint> findDialogPlace(const QRect &cell, const QRect &dialog,
                                      const QPoint &screenCentre);

// Where the different-files filter's information pop-up goes: at the dialog's "More in
// detail..." link, kept inside the limits (about the screen's width and height) and off
// the screen's top-left edge.
QPoint infoPopupPlace(const QPoint &linkOnScreen, const QSize &popup, const QSize &limits);

} // namespace songrove
