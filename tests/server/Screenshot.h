#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rankd::test {

/// A PNG the runner wrote, read into memory, for checks of what a player sees.
class Screenshot {
public:
    /// A rectangle in screen pixels, from the top left corner.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    /// Nothing when the file is missing or no PNG.
    [[nodiscard]] static std::optional<Screenshot> load(const std::filesystem::path& png);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /// The colour at (x, y) as 0xRRGGBB; nothing outside the picture.
    [[nodiscard]] std::optional<std::uint32_t> rgb(int x, int y) const;
    /// Each channel at (x, y) within `tolerance` of `expected` (0xRRGGBB).
    [[nodiscard]] bool near(int x, int y, std::uint32_t expected, int tolerance = 3) const;
    /// Every pixel of `area` the same in `other`; false when either lacks it.
    [[nodiscard]] bool sameIn(const Screenshot& other, const Area& area) const;

private:
    Screenshot(int width, int height, std::vector<std::uint32_t> pixels);

    int m_width;
    int m_height;
    /// 0xRRGGBB, row after row.
    std::vector<std::uint32_t> m_pixels;
};

} // namespace rankd::test
