#pragma once

#include "base/Geometry.h"

#include <string>

namespace yb {

class Scene;

/// How design units map to the screen: the fixed-height fit.
struct ViewFit {
    /// Pixels per design unit, the same on both axes.
    float scale = 1;
    /// The design-unit area the screen shows; its height is the design height.
    Size visibleSize;

    /// Screen height / design height for both axes; the visible width is
    /// ceil(screen width / scale).
    static ViewFit fixedHeight(Size framePixels, Size design);
};

/// Where frames are drawn and input comes from: a window or an offscreen
/// surface. The scene driver owns its view.
class View {
public:
    virtual ~View() = default;
    /// The drawing surface's size in pixels.
    [[nodiscard]] virtual Size frameSize() const = 0;
    /// Draws one frame of `scene` with the given fit.
    virtual void render(Scene& scene, const ViewFit& fit) = 0;
    virtual void setKeepScreenOn(bool on) { m_keepScreenOn = on; }
    [[nodiscard]] bool keepScreenOn() const { return m_keepScreenOn; }
    [[nodiscard]] virtual std::string name() const = 0;

private:
    bool m_keepScreenOn = false;
};

} // namespace yb
