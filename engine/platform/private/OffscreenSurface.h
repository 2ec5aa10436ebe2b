#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include "SdlHandles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace yb {

class Renderer;

/// Pixels in memory that SDL's software renderer draws into, through the
/// same Renderer a window uses and in a desktop window's pixel format, so
/// that what lands here is what a player would see. The views without a
/// window of their own (headless, host-driven) draw into one.
class OffscreenSurface {
public:
    /// The largest side accepted, to keep a typo from allocating gigabytes.
    static constexpr int maxSide = 8192;

    /// A surface of `width` × `height` pixels; null (and one log line
    /// naming `owner`) when the size is out of range or the surface cannot
    /// be made. Caller owns it.
    [[nodiscard]] static std::unique_ptr<OffscreenSurface> create(int width, int height, const char* owner);

    /// Only create() can name the key, so only it constructs.
    class Key {
        friend class OffscreenSurface;
        Key() = default;
    };
    OffscreenSurface(Key, SdlSurfacePtr surface, SdlRendererPtr sdlRenderer);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    [[nodiscard]] int width() const { return m_surface->w; }
    [[nodiscard]] int height() const { return m_surface->h; }
    [[nodiscard]] Size size() const;
    /// Owned by the surface.
    [[nodiscard]] Renderer& renderer() { return *m_renderer; }

    /// The colour of pixel (x, y) as drawn so far, origin top-left; nothing
    /// outside the surface.
    [[nodiscard]] std::optional<Color4B> pixelAt(int x, int y) const;
    /// Copies what is drawn into `argb`, row after row from the top-left,
    /// each pixel as 0xAARRGGBB with alpha 255: Java's int colour. False,
    /// with `argb` untouched, when it holds fewer than width × height.
    [[nodiscard]] bool copyArgb(std::span<std::uint32_t> argb) const;

private:
    // Declared in the order they depend on each other; destroyed in reverse.
    SdlSurfacePtr m_surface;
    SdlRendererPtr m_sdlRenderer;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace yb
