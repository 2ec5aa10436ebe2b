#include "scene/View.h"

#include <cmath>

namespace yb {

ViewFit ViewFit::fixedHeight(Size framePixels, Size design)
{
    if (framePixels.width <= 0 || framePixels.height <= 0 || design.width <= 0 || design.height <= 0) {
        return { 1, design };
    }
    ViewFit fit;
    const double aspect = static_cast<double>(framePixels.width) / framePixels.height;
    Size content = framePixels;
    if (aspect < tallestAspect) {
        content.height = std::round(framePixels.width / tallestAspect);
    } else if (aspect > widestAspect) {
        content.width = std::round(framePixels.height * widestAspect);
    }
    fit.viewport = Rect(std::floor((framePixels.width - content.width) / 2),
        std::floor((framePixels.height - content.height) / 2), content.width, content.height);
    fit.scale = content.height / design.height;
    // Computed from the pixel counts in double precision so that an exact
    // fit (1080 x 1920 onto 2208 high) is not pushed one unit wider by rounding.
    const double width = std::ceil(static_cast<double>(content.width) * design.height / content.height);
    fit.visibleSize = Size(static_cast<float>(width), design.height);
    return fit;
}

ViewFit ViewFit::wholeWidth(Size framePixels, Size design)
{
    ViewFit fit = fixedHeight(framePixels, design);
    if (fit.visibleSize.width >= design.width || fit.viewport.size.width <= 0) {
        return fit;
    }
    const Rect content = fit.viewport;
    fit.scale = content.size.width / design.width;
    const float height = std::round(design.height * fit.scale);
    fit.viewport = Rect(content.minX(), content.minY() + std::floor((content.size.height - height) / 2),
        content.size.width, height);
    fit.origin = Vec2((fit.visibleSize.width - design.width) / 2, 0);
    return fit;
}

ViewFit ViewFit::of(FitPolicy policy, Size framePixels, Size design)
{
    return policy == FitPolicy::WholeWidth ? wholeWidth(framePixels, design) : fixedHeight(framePixels, design);
}

Rect ViewFit::shownArea() const
{
    return Rect(origin, Size(visibleSize.width - 2 * origin.x, visibleSize.height - 2 * origin.y));
}

} // namespace yb
