/*
 * Decodes a PNG into one array of 0xRRGGBB values and compares pixels in it. load is the way in:
 * it converts the picture to a known pixel format, copies it row by row and hands the result to
 * the private constructor. near and sameIn both read through rgb, whose bounds check yields
 * nothing outside the picture, and they count that as a mismatch.
 */
#include "Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

namespace rankd::test {
namespace {

struct SurfaceRelease {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceRelease>;

// channel(0x336699, 8) is 0x66. The result is a signed int so that near can subtract two channels
// and get a negative difference.
int channel(std::uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xffU);
}

} // namespace

Screenshot::Screenshot(int width, int height, std::vector<std::uint32_t> pixels)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::move(pixels))
{
}

std::optional<Screenshot> Screenshot::load(const std::filesystem::path& png)
{
    const SurfacePtr loaded(IMG_Load(png.c_str()));
    if (!loaded) {
        return std::nullopt;
    }
    const SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, not by width times 4, because SDL may pad the end of a row.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t value = 0;
            SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
            // The mask drops the alpha byte, so transparency plays no part in comparisons.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)]
                = value & 0xffffffU;
        }
    }
    return Screenshot(argb->w, argb->h, std::move(pixels));
}

std::optional<std::uint32_t> Screenshot::rgb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return std::nullopt;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

bool Screenshot::near(int x, int y, std::uint32_t expected, int tolerance) const
{
    const std::optional<std::uint32_t> actual = rgb(x, y);
    if (!actual) {
        return false;
    }
    for (const int shift : { 16, 8, 0 }) {
        // With tolerance 3, 0x66 against 0x69 passes and 0x66 against 0x6a fails.
        if (std::abs(channel(*actual, shift) - channel(expected, shift)) > tolerance) {
            return false;
        }
    }
    return true;
}

bool Screenshot::sameIn(const Screenshot& other, const Area& area) const
{
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::optional<std::uint32_t> mine = rgb(x, y);
            // mine holds a value by now, so the comparison also fails when other has no such
            // pixel. An area of zero size compares as the same.
            if (!mine || mine != other.rgb(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace rankd::test
