#pragma once

#include "scene/Application.h"

namespace yb {
class Scene;
}

/// The game's application object: sets up the screen and runs the first
/// scene. Exactly one exists, made by the platform's start-up code; it holds
/// no data of its own.
class GameApp final : public yb::Application {
public:
    /// The design resolution; the fit keeps its height on every screen.
    static constexpr float designWidth = 1242;
    static constexpr float designHeight = 2208;

    GameApp() = default;
    ~GameApp() override;

    /// 8 bits per colour channel and alpha, 24 depth, 8 stencil.
    [[nodiscard]] yb::SurfaceAttributes surfaceAttributes() const override;
    /// Search path, text table, screen, frame rate, first scene; always true.
    bool didFinishLaunching() override;
    /// Stops the frame loop; nothing else.
    void didEnterBackground() override;
    /// Starts the frame loop again.
    void willEnterForeground() override;

private:
    /// The main menu, or the recorded game the command line asked to play back.
    [[nodiscard]] static yb::Scene* firstScene();
    /// The atlases whose frames the screens use (the coin icon, the ball skins).
    static void loadAtlases();
};
