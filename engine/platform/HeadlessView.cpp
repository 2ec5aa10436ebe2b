#include "platform/HeadlessView.h"

#include "base/Log.h"
#include "render/Renderer.h"

#include <cstring>

namespace yb {

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        logTagged(
            "platform", "headless view of %dx%d refused: each side must be 1 to %d pixels", width, height, maxSide);
        return nullptr;
    }
    // The same pixel format a desktop window surface has, so screenshots match.
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) {
        logTagged("platform", "headless surface of %dx%d not made: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SdlRendererPtr sdlRenderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdlRenderer) {
        logTagged("platform", "headless software renderer not made: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<HeadlessView>(Key(), std::move(surface), std::move(sdlRenderer));
}

HeadlessView::HeadlessView(Key, SdlSurfacePtr surface, SdlRendererPtr sdlRenderer)
    : m_surface(std::move(surface))
    , m_sdlRenderer(std::move(sdlRenderer))
    , m_renderer(std::make_unique<Renderer>(m_sdlRenderer.get()))
{
    // The offscreen surface keeps each frame: the next redraws what changed.
    m_renderer->setKeepsFrames(true);
}

HeadlessView::~HeadlessView() = default;

Size HeadlessView::frameSize() const
{
    return { static_cast<float>(m_surface->w), static_cast<float>(m_surface->h) };
}

std::optional<Color4B> HeadlessView::pixelAt(int x, int y) const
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

} // namespace yb
