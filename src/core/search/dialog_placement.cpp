#include "core/search/dialog_placement.h"

namespace songrove {

std::optional<QPoint> findDialogPlace(const QRect &cell, const QRect &dialog,
                                      const QPoint &screenCentre)
{
    if (!cell.intersects(dialog))
        return std::nullopt;
    // Right and bottom edges as the first pixel past the rectangle.
    const int x1 = cell.left();
    const int y1 = cell.top();
    const int x2 = cell.left() + cell.width();
    const int y2 = cell.top() + cell.height();
    const int w = dialog.width();
    const int h = dialog.height();
    const int cx = screenCentre.x();
    const int cy = screenCentre.y();

    const bool upperLeft = x1 < cx && y1 < cy;
    const bool lowerLeft = x1 < cx && y1 > cy;
    const bool lowerRight = x2 > cx && y1 > cy;
    const bool upperRight = x2 > cx && y1 < cy;

    // A cell above the centre sets no lower flag and the other way round, so after the two
    // pairs at most one flag is left.
    if (upperLeft && upperRight)
        return QPoint(x1, y2 + 3);
    if (lowerLeft && lowerRight)
        return QPoint(x1, y1 - h - 3);
    if (upperLeft)
        return QPoint(x2 + 5, y1);
    if (lowerLeft)
        return QPoint(x2 + 5, y1 - h);
    if (lowerRight)
        return QPoint(x1 - w - 3, y1 - h);
    if (upperRight)
        return QPoint(x1 - w - 3, y1);
    return std::nullopt;
}

QPoint infoPopupPlace(const QPoint &linkOnScreen, const QSize &popup, const QSize &limits)
{
    int top = linkOnScreen.y();
    if (top + popup.height() + 8 >= limits.height())
        top = limits.height() - popup.height() - 14;
    int left = linkOnScreen.x();
    if (left + popup.width() >= limits.width())
        left = limits.width() - popup.width() - 3;
    if (top <= 1)
        top = 5;
    if (left <= 1)
        left = 5;
    return {left, top};
}

} // namespace songrove
