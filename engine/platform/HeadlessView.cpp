#include "platform/HeadlessView.h"

namespace yb {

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

} // namespace yb
