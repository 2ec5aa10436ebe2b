#include "platform/ScreenMapping.h"

namespace yb {

namespace {

/// The fit's viewport, or the whole frame when it has none.
Rect viewportOf(Size framePixels, const ViewFit& fit)
{
    return fit.viewport.size.height > 0 ? fit.viewport : Rect(Vec2(), framePixels);
}

} // namespace

Vec2 ScreenMapping::designFromPixel(Vec2 pixel, Size framePixels, const ViewFit& fit)
{
    // A zero scale comes from a zero-height frame (a minimised window).
    if (fit.scale <= 0) {
        return {};
    }
    const Rect viewport = viewportOf(framePixels, fit);
    return fit.origin + Vec2((pixel.x - viewport.minX()) / fit.scale, (viewport.maxY() - pixel.y) / fit.scale);
}

Vec2 ScreenMapping::pixelFromDesign(Vec2 design, Size framePixels, const ViewFit& fit)
{
    const Rect viewport = viewportOf(framePixels, fit);
    const Vec2 shown = design - fit.origin;
    return { viewport.minX() + shown.x * fit.scale, viewport.maxY() - shown.y * fit.scale };
}

Vec2 ScreenMapping::pixelFromWindow(Vec2 windowPoint, Size windowUnits, Size framePixels)
{
    if (windowUnits.width <= 0 || windowUnits.height <= 0) {
        // Avoids dividing by a zero window size.
        return windowPoint;
    }
    return { windowPoint.x * framePixels.width / windowUnits.width,
        windowPoint.y * framePixels.height / windowUnits.height };
}

} // namespace yb
