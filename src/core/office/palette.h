#pragma once

#include <cstdint>
#include <optional>

// Colours as a spreadsheet names them: indexes into the default 56-colour palette, and
// colour values packed red + 256 * green + 65536 * blue.
namespace songrove {

// An RGB colour as 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr int kPaletteSize = 56;
// Colour index constants of the spreadsheet's object model.
inline constexpr int kColorIndexAutomatic = -4105;
inline constexpr int kColorIndexNone = -4142;

// The colour behind a palette index of the default palette (1 to 56); none for any
// other index (automatic, none, out of range).
std::optional<Rgb> paletteColor(int index);

// A colour value (red + 256 * green + 65536 * blue) as RGB, and back.
constexpr Rgb rgbFromColorValue(std::uint32_t value)
{
    const std::uint32_t red = value & 0xFF;
    const std::uint32_t green = (value >> 8) & 0xFF;
    const std::uint32_t blue = (value >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}
constexpr std::uint32_t colorValueFromRgb(Rgb rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

} // namespace songrove
