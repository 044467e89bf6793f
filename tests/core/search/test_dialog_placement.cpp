// Where the find dialog goes after a match, and where the filter's information pop-up goes.
#include "core/search/dialog_placement.h"

#include <gtest/gtest.h>

using namespace songrove;

TEST(FindDialogPlace, SidesAwayFromTheScreenCentre)
{
    const QPoint centre(640, 512);
    const QSize dialog(333, 230);
    struct Case {
        const char *name;
        QRect cell;
        std::optional<QPoint> expected;
    } cases[] = {
        // cell left x1, top y1, right x2 = x1 + 100, bottom y2 = y1 + 18
        {"upper left: to the right", {100, 100, 100, 18}, QPoint(205, 100)},
        {"lower left: right, above the cell's top", {100, 700, 100, 18}, QPoint(205, 470)},
        {"lower right: left, above", {900, 700, 100, 18}, QPoint(900 - 333 - 3, 470)},
        {"upper right: left", {900, 100, 100, 18}, QPoint(900 - 333 - 3, 100)},
        {"upper, across the centre line: below", {600, 100, 100, 18}, QPoint(600, 121)},
        {"lower, across the centre line: above", {600, 700, 100, 18}, QPoint(600, 700 - 230 - 3)},
        {"on the centre's height: stays", {100, 512, 100, 18}, std::nullopt},
    };
    for (const Case &c : cases) {
        // The dialog covers the cell's top-left corner.
        const QRect over(c.cell.topLeft() - QPoint(10, 10), dialog);
        const auto place = findDialogPlace(c.cell, over, centre);
        EXPECT_EQ(place, c.expected) << c.name;
        if (place) {
            EXPECT_FALSE(QRect(*place, dialog).intersects(c.cell)) << c.name;
        }
    }
    // A dialog clear of the cell stays where it is.
    EXPECT_EQ(findDialogPlace({100, 100, 100, 18}, QRect(QPoint(400, 400), dialog), centre),
              std::nullopt);
}

TEST(InfoPopupPlace, AtTheLinkKeptInsideTheLimits)
{
    const QSize popup(466, 97);
    const QSize limits(1280, 1024);
    EXPECT_EQ(infoPopupPlace({300, 400}, popup, limits), QPoint(300, 400));
    EXPECT_EQ(infoPopupPlace({1000, 950}, popup, limits), QPoint(1280 - 466 - 3, 1024 - 97 - 14));
    EXPECT_EQ(infoPopupPlace({-20, 0}, popup, limits), QPoint(5, 5));
}
