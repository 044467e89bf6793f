/*
 * Checks how column widths pass between the settings and the catalogue when the program closes and
 * starts again. One test runs takeCloseWidths over width modes and the visible flag; the other
 * carries dragged widths through writeSettings and readSettings into a fresh Catalogue. Both apply
 * the settings to a catalogue first and overwrite its widths afterwards, as a drag would.
 */
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

using namespace songrove;

namespace {

int measure(const QString &text)
{
    return 7 * static_cast<int>(text.size());
}

// Differs from kStored in every column, so a result that mixes the two sets equals neither.
constexpr ColumnWidths kDragged = {33, 120, 80, 210, 90, 90, 150, 64, 70, 71};
constexpr ColumnWidths kStored = {60, 60, 75, 60, 60, 60, 60, 0, 0, 0};

} // namespace

TEST(SettingsModel, CloseWidthsFollowTheWidthMode)
{
    struct Case {
        WidthMode mode;
        bool visible;
        ColumnWidths expected;
    };
    const Case cases[] = {
        {WidthMode::User, true, kDragged},
        {WidthMode::User, false, kStored},
        {WidthMode::Fixed, true, kStored},
        {WidthMode::Widest, true, kStored},
    };
    for (const Case &c : cases) {
        // The last digit is the visible flag, the digits before it the mode.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.visible);
        Settings s;
        s.general.widthMode = c.mode;
        s.userWidths = kStored;
        Catalogue catalogue;
        applySettingsToCatalogue(s, catalogue);
        catalogue.widths = kDragged;
        takeCloseWidths(s, catalogue, c.visible);
        EXPECT_EQ(s.userWidths, c.expected);
    }
}

// Widths dragged in "User settings" are stored at close and applied at the next start.
TEST(SettingsModel, DraggedWidthsSurviveARestart)
{
    Settings s;
    s.general.widthMode = WidthMode::User;
    Catalogue before;
    applySettingsToCatalogue(s, before);
    before.ApplyColumnWidths(measure);
    before.widths = kDragged; // the user drags the dividers
    takeCloseWidths(s, before, true);
    const QByteArray file = settingsfile::writeSettings(s, QDateTime::currentDateTime());

    const settingsfile::ReadResult next = settingsfile::readSettings(file,
                                                                     QStringLiteral("prop.dat"));
    ASSERT_TRUE(next.complete());
    Catalogue after;
    applySettingsToCatalogue(next.settings, after);
    EXPECT_EQ(after.widthMode, WidthMode::User);
    // 33 is not a multiple of 7, so widths taken from measure could not pass for the dragged ones.
    after.ApplyColumnWidths(measure);
    EXPECT_EQ(after.widths, kDragged);
}
