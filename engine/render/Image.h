#pragma once

#include "base/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

struct SDL_Surface;

namespace yb {

/// A decoded picture in memory: 32-bit ARGB pixels in an SDL surface.
///
/// Only PNG and JPEG are accepted, and only up to maxSide pixels a side and
/// maxBytes of pixels; the size is read from the file's header before any
/// decoding, so a hostile header cannot make us allocate a huge surface.
class Image {
public:
    static constexpr int maxSide = 4096;
    static constexpr std::size_t maxBytes = 64u * 1024 * 1024;

    /// Decodes PNG or JPEG bytes; `name` only labels the log line. Nothing
    /// (and one "image:" log line) for anything else, broken or oversized.
    [[nodiscard]] static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string_view name);
    /// Reads and decodes a package file found through FileLookup.
    [[nodiscard]] static std::optional<Image> load(std::string_view file);
    /// Takes ownership of `surface` (freed even on failure) and converts it to
    /// the engine's pixel format; nothing for null or oversized surfaces.
    [[nodiscard]] static std::optional<Image> adopt(SDL_Surface* surface, std::string_view name);

    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    ~Image();

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    /// The pixel at (x, y), origin top-left; transparent black outside.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    /// Every pixel is fully opaque, so the picture may be drawn without blending.
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    /// Owned by the image; valid while it lives.
    [[nodiscard]] SDL_Surface* surface() const { return m_surface.get(); }

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    explicit Image(std::unique_ptr<SDL_Surface, SurfaceDeleter> surface) : m_surface(std::move(surface)) {}
    [[nodiscard]] std::uint32_t rawPixel(int x, int y) const;
    [[nodiscard]] bool scanOpaque() const;

    std::unique_ptr<SDL_Surface, SurfaceDeleter> m_surface;
    bool m_opaque = false;
};

} // namespace yb
