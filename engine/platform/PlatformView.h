#pragma once

#include "base/Color.h"
#include "scene/View.h"

#include <string>
#include <vector>

namespace yb {

class InputRouter;
class Renderer;

/// A view the desktop runner drives: the SDL window or the headless
/// offscreen surface. Both draw the scene through the same Renderer; they
/// differ in where the pixels go and where input comes from.
class PlatformView : public View {
public:
    /// The colour behind everything the scene draws.
    static constexpr Color4B clearColor { 0, 0, 0, 255 };

    /// Clears, draws the scene's tree, writes the screenshots asked for and
    /// shows the frame.
    void render(Scene& scene, const ViewFit& fit) final;

    /// Reads pending platform input and hands it to `router`. The headless
    /// view has none.
    virtual void pumpEvents(InputRouter& router) = 0;

    /// Writes the next drawn frame to `path` as PNG. A frame that draws
    /// nothing (the app in the background) leaves it for the next one that
    /// does, until frameFinished() takes it from the target as it stands.
    void requestScreenshot(std::string path) { m_pendingShots.push_back(std::move(path)); }
    /// Called after each frame, drawn or not; writes the screenshots still asked for.
    void frameFinished();
    /// Screenshots that could not be written so far.
    [[nodiscard]] int failedScreenshots() const { return m_failedShots; }

    /// Writes what the target holds now to `path` as PNG; false (and one log
    /// line) when it cannot.
    [[nodiscard]] bool saveScreenshot(const std::string& path);

    /// The renderer the scene is drawn with. Owned by the view.
    [[nodiscard]] virtual Renderer& renderer() = 0;

protected:
    /// Shows the drawn frame (a window presents; an offscreen target need not).
    virtual void present() = 0;

private:
    void writePendingShots();

    std::vector<std::string> m_pendingShots;
    int m_failedShots = 0;
};

} // namespace yb
