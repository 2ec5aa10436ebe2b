#pragma once

#include "base/Geometry.h"

#include <string>

namespace yb {

class Scene;

/// How a scene has the screen filled.
enum class FitPolicy {
    /// The design height fills the screen; the visible width follows its aspect.
    FixedHeight,
    /// The same layout as FixedHeight, but a screen narrower than the design
    /// shows the design's whole width, fitted into the screen's width, with
    /// bands above and below.
    WholeWidth,
};

/// How design units map to the screen.
struct ViewFit {
    /// The narrowest and the widest screens the layout is made for (width /
    /// height): a frame beyond them shows the game letterboxed in its middle.
    static constexpr float tallestAspect = 9.0f / 21.0f;
    static constexpr float widestAspect = 3.0f / 4.0f;

    /// Pixels per design unit, the same on both axes.
    float scale = 1;
    /// The design-unit area the screen shows; its height is the design height.
    Size visibleSize;
    /// The part of the frame the game is drawn in, in pixels from the
    /// frame's top-left corner; all of it unless letterboxed. Empty: the whole frame.
    Rect viewport = {};
    /// The design point drawn at the viewport's bottom-left corner: (0, 0)
    /// unless the viewport shows more than the visible size.
    Vec2 origin = {};

    /// The viewport's height / design height for both axes; the visible width
    /// is ceil(viewport width / scale). The viewport is the whole frame, or
    /// its centre part of the tallest or widest aspect.
    static ViewFit fixedHeight(Size framePixels, Size design);
    /// The fixed-height fit where it shows the design's whole width. On a
    /// narrower screen the design width fills the viewport's width and the
    /// design height its centre part; the visible size stays that of the
    /// fixed-height fit, centred in the design, so layouts are unchanged.
    static ViewFit wholeWidth(Size framePixels, Size design);
    static ViewFit of(FitPolicy policy, Size framePixels, Size design);

    /// The design-unit area the viewport shows: the visible area, and with
    /// the whole-width fit the design's whole width around it.
    [[nodiscard]] Rect shownArea() const;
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
