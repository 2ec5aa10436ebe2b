#pragma once

#include "base/Geometry.h"
#include "scene/View.h"

namespace yb {

/// Conversions between window units, screen pixels and design units under
/// a view fit. Design (0, 0) is the screen's bottom-left corner unless the
/// fit shows more than the visible size (the whole-width fit).
class ScreenMapping {
public:
    /// A pixel (origin top-left, y down) of a frame `framePixels` high, as
    /// a design-unit point (origin bottom-left, y up).
    [[nodiscard]] static Vec2 designFromPixel(Vec2 pixel, Size framePixels, const ViewFit& fit);
    /// The inverse of designFromPixel.
    [[nodiscard]] static Vec2 pixelFromDesign(Vec2 design, Size framePixels, const ViewFit& fit);
    /// A window point as a pixel, for windows whose drawable has more pixels
    /// than window units (high-density screens).
    [[nodiscard]] static Vec2 pixelFromWindow(Vec2 windowPoint, Size windowUnits, Size framePixels);
};

} // namespace yb
