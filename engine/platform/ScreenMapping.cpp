/*
 * Converts points between window units, frame pixels and design units, flipping y because pixels
 * count down and design units up.
 */
#include "platform/ScreenMapping.h"

namespace yb {

Vec2 ScreenMapping::designFromPixel(Vec2 pixel, Size framePixels, const ViewFit& fit)
{
    // A zero scale comes from a zero-height frame (a minimised window).
    if (fit.scale <= 0) {
        return {};
    }
    return { pixel.x / fit.scale, (framePixels.height - pixel.y) / fit.scale };
}

Vec2 ScreenMapping::pixelFromDesign(Vec2 design, Size framePixels, const ViewFit& fit)
{
    // At scale 2 in a frame 960 high, design (10, 20) becomes pixel (20, 920).
    return { design.x * fit.scale, framePixels.height - design.y * fit.scale };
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
