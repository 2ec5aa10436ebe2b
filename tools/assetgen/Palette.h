#pragma once

#include <cstdint>
#include <string>

namespace yb::assetgen {

/// A colour with channels in 0 … 1, the way Cairo takes them.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    static constexpr Rgb bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }
    /// "rrggbb" in hex; black when the text is not six hex digits.
    static Rgb hex(const std::string& text);
    constexpr Rgb scaled(double factor) const { return {clamp(r * factor), clamp(g * factor), clamp(b * factor)}; }
    constexpr Rgb mixed(Rgb other, double t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }

private:
    static constexpr double clamp(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
};

/// The game's flat palette; every picture draws from it.
namespace palette {
inline constexpr Rgb kBackdrop = Rgb::bytes(44, 48, 55);
inline constexpr Rgb kBoard = Rgb::bytes(30, 35, 44);
inline constexpr Rgb kBlueGrey = Rgb::bytes(67, 103, 166);
inline constexpr Rgb kDeepBlue = Rgb::bytes(50, 87, 152);
inline constexpr Rgb kGold = Rgb::bytes(255, 212, 24);
inline constexpr Rgb kGoldDark = Rgb::bytes(196, 150, 8);
inline constexpr Rgb kBrown = Rgb::bytes(92, 54, 8);
inline constexpr Rgb kGreen = Rgb::bytes(41, 192, 36);
inline constexpr Rgb kGreenDark = Rgb::bytes(26, 132, 24);
inline constexpr Rgb kRed = Rgb::bytes(224, 72, 72);
inline constexpr Rgb kCyan = Rgb::bytes(64, 214, 240);
inline constexpr Rgb kMagenta = Rgb::bytes(214, 84, 232);
inline constexpr Rgb kWhite = Rgb::bytes(255, 255, 255);
inline constexpr Rgb kPaper = Rgb::bytes(232, 237, 245);
inline constexpr Rgb kGrey = Rgb::bytes(120, 128, 140);
inline constexpr Rgb kBlack = Rgb::bytes(0, 0, 0);

/// A named palette colour ("gold", "blue", …) or "rrggbb"; fallback when empty.
Rgb named(const std::string& name, Rgb fallback);
} // namespace palette

} // namespace yb::assetgen
