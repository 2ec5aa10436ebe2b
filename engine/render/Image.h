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

/// A decoded picture in memory: 32-bit ARGB pixels (SDL's ARGB8888, the
/// format the renderer's textures take), rows one width of pixels apart.
///
/// Only PNG and JPEG are accepted, and only up to maxSide pixels a side and
/// maxBytes of pixels; the size is read from the file's header before any
/// decoding, so a hostile header cannot make us allocate a huge picture.
class Image {
public:
    static constexpr int maxSide = 4096;
    static constexpr std::size_t maxBytes = 64u * 1024 * 1024;

    /// A picture's size, from its header.
    struct Extent {
        int width = 0;
        int height = 0;
    };

    /// The size of PNG or JPEG bytes, read from their header without
    /// decoding; `name` only labels the log line. Nothing (and one "image:"
    /// log line) for anything else or a size beyond the limits.
    [[nodiscard]] static std::optional<Extent> probe(std::span<const std::uint8_t> bytes, std::string_view name);
    /// Decodes PNG or JPEG bytes straight into the engine's format. Nothing
    /// (and one "image:" log line) for anything else, broken or oversized.
    /// Safe to call from any thread.
    [[nodiscard]] static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string_view name);
    /// Reads and decodes a package file found through FileLookup.
    [[nodiscard]] static std::optional<Image> load(std::string_view file);
    /// Takes ownership of `surface` (freed even on failure) and converts it to
    /// the engine's pixel format; nothing for null or oversized surfaces.
    [[nodiscard]] static std::optional<Image> adopt(SDL_Surface* surface, std::string_view name);
    /// A copy of `width` × `height` pixels in the engine's format at `pixels`,
    /// rows `pitch` bytes apart, known to be opaque or not.
    [[nodiscard]] static Image copyOf(const void* pixels, std::size_t pitch, int width, int height, bool opaque);

    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    ~Image() = default;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /// Bytes from one row to the next.
    [[nodiscard]] std::size_t pitch() const { return static_cast<std::size_t>(m_width) * 4; }
    /// Owned by the image; valid while it lives.
    [[nodiscard]] const std::uint8_t* pixels() const { return m_pixels.get(); }
    /// The pixel at (x, y), origin top-left; transparent black outside.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    /// Every pixel is fully opaque, so the picture may be drawn without blending.
    [[nodiscard]] bool isOpaque() const { return m_opaque; }

private:
    /// Room for `width` × `height` pixels, not yet written.
    Image(int width, int height);
    [[nodiscard]] std::uint8_t* row(int y) { return m_pixels.get() + static_cast<std::size_t>(y) * pitch(); }
    [[nodiscard]] bool scanOpaque() const;

    int m_width;
    int m_height;
    std::unique_ptr<std::uint8_t[]> m_pixels;
    bool m_opaque = false;
};

} // namespace yb
