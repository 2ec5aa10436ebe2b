#include "platform/Window.h"

#include "SdlWindowView.h"

namespace yb {

std::unique_ptr<PlatformView> openWindow(const WindowOptions& options)
{
    return SdlWindowView::create(options);
}

std::optional<WindowPlacement> windowPlacement(const PlatformView& view)
{
    const auto* window = dynamic_cast<const SdlWindowView*>(&view);
    if (window == nullptr) {
        return std::nullopt;
    }
    return window->placement();
}

} // namespace yb
