#include "platform/HeadlessView.h"

#include "OffscreenSurface.h"

namespace yb {

static_assert(HeadlessView::maxSide == OffscreenSurface::maxSide);

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height)
{
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(width, height, "headless");
    return surface ? std::make_unique<HeadlessView>(Key(), std::move(surface)) : nullptr;
}

HeadlessView::HeadlessView(Key, std::unique_ptr<OffscreenSurface> surface)
    : m_surface(std::move(surface))
{
}

HeadlessView::~HeadlessView() = default;

Size HeadlessView::frameSize() const
{
    return m_surface->size();
}

Renderer& HeadlessView::renderer()
{
    return m_surface->renderer();
}

std::optional<Color4B> HeadlessView::pixelAt(int x, int y) const
{
    return m_surface->pixelAt(x, y);
}

} // namespace yb
