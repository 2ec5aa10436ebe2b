#include "OffscreenSurface.h"

#include "base/Log.h"
#include "render/Renderer.h"

#include <cstring>

namespace yb {
namespace {

/// Copies `count` pixels, each with its top byte set. In runs of a fixed
/// length over buffers that cannot overlap, so that compilers vectorise it
/// at their everyday optimisation level: the copy then costs about what a
/// memcpy of the frame does.
void copyRowOpaque(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, std::size_t count)
{
    constexpr std::size_t run = 8;
    std::size_t at = 0;
    for (; at + run <= count; at += run) {
        for (std::size_t i = 0; i < run; ++i) {
            to[at + i] = from[at + i] | 0xFF000000u;
        }
    }
    for (; at < count; ++at) {
        to[at] = from[at] | 0xFF000000u;
    }
}

} // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height, const char* owner)
{
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        logTagged(
            "platform", "%s view of %dx%d refused: each side must be 1 to %d pixels", owner, width, height, maxSide);
        return nullptr;
    }
    // The same pixel format a desktop window surface has, so screenshots match.
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) {
        logTagged("platform", "%s surface of %dx%d not made: %s", owner, width, height, SDL_GetError());
        return nullptr;
    }
    SdlRendererPtr sdlRenderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdlRenderer) {
        logTagged("platform", "%s software renderer not made: %s", owner, SDL_GetError());
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(Key(), std::move(surface), std::move(sdlRenderer));
}

OffscreenSurface::OffscreenSurface(Key, SdlSurfacePtr surface, SdlRendererPtr sdlRenderer)
    : m_surface(std::move(surface))
    , m_sdlRenderer(std::move(sdlRenderer))
    , m_renderer(std::make_unique<Renderer>(m_sdlRenderer.get()))
{
    // Pixels in memory stay from one frame to the next: only what changed is drawn again.
    m_renderer->setKeepsFrames(true);
}

OffscreenSurface::~OffscreenSurface() = default;

Size OffscreenSurface::size() const
{
    return { static_cast<float>(m_surface->w), static_cast<float>(m_surface->h) };
}

std::optional<Color4B> OffscreenSurface::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return std::nullopt;
    }
    SDL_RenderFlush(m_sdlRenderer.get());
    const auto* row
        = static_cast<const std::uint8_t*>(m_surface->pixels) + static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Color4B color;
    SDL_GetRGBA(value, m_surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

bool OffscreenSurface::copyArgb(std::span<std::uint32_t> argb) const
{
    const auto width = static_cast<std::size_t>(m_surface->w);
    const auto height = static_cast<std::size_t>(m_surface->h);
    if (argb.size() < width * height) {
        return false;
    }
    SDL_RenderFlush(m_sdlRenderer.get());
    // RGB888 is 0x00RRGGBB in a 32-bit word whose top byte SDL leaves as it
    // likes: setting it gives Java's ARGB in the same pass as the copy.
    const auto* source = static_cast<const std::uint8_t*>(m_surface->pixels);
    for (std::size_t y = 0; y < height; ++y) {
        const auto* row
            = reinterpret_cast<const std::uint32_t*>(source + y * static_cast<std::size_t>(m_surface->pitch));
        copyRowOpaque(row, argb.data() + y * width, width);
    }
    return true;
}

} // namespace yb
