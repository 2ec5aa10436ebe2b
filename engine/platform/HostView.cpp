#include "platform/HostView.h"

#include "OffscreenSurface.h"

namespace yb {

std::unique_ptr<HostView> HostView::create(int width, int height, KeepScreenOn keepScreenOn)
{
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(width, height, "host");
    return surface ? std::make_unique<HostView>(Key(), std::move(surface), std::move(keepScreenOn)) : nullptr;
}

HostView::HostView(Key, std::unique_ptr<OffscreenSurface> surface, KeepScreenOn keepScreenOn)
    : m_surface(std::move(surface))
    , m_keepScreenOn(std::move(keepScreenOn))
{
}

HostView::~HostView() = default;

Size HostView::frameSize() const
{
    return m_surface->size();
}

Renderer& HostView::renderer()
{
    return m_surface->renderer();
}

int HostView::width() const
{
    return m_surface->width();
}

int HostView::height() const
{
    return m_surface->height();
}

bool HostView::copyFrame(std::span<std::uint32_t> argb) const
{
    return m_surface->copyArgb(argb);
}

void HostView::setKeepScreenOn(bool on)
{
    const bool changed = on != keepScreenOn();
    View::setKeepScreenOn(on);
    if (changed && m_keepScreenOn) {
        m_keepScreenOn(on);
    }
}

} // namespace yb
