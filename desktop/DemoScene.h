#pragma once

#include "scene/Scene.h"

#include <random>

namespace yb {

/// The engine's visual test: one screen with every kind of node the game
/// uses — tinted sprites and atlas frames, both kinds of label, a button, a
/// scroll view, a radial progress ring, a repeated particle burst and balls
/// bouncing among bricks in a physics world. Laid out from the visible size.
class DemoScene : public Scene {
public:
    /// Colours a test can look for in a screenshot.
    static constexpr Color4B backgroundColor { 24, 30, 58, 255 };
    static constexpr Color4B titleBarColor { 32, 160, 96, 255 };
    /// Height of the title bar at the top of the screen, design units.
    static constexpr float titleBarHeight = 160;
    /// Where the demo button's centre is on a screen of `visible` design units.
    [[nodiscard]] static Vec2 buttonPosition(Size visible) { return { visible.width / 2, 1430 }; }

    /// A new demo scene owned by the frame's pool; null if it cannot be built.
    [[nodiscard]] static DemoScene* create();

protected:
    friend class Node;
    DemoScene() = default;
    bool init() override;

private:
    void addBackground(Size visible);
    void addLabels(Size visible);
    void addSprites(Size visible);
    void addButton(Size visible);
    void addScrollView();
    void addProgressRing(Size visible);
    void addParticleBursts(Size visible);
    void burstAt(Vec2 place);
    void addBouncingBalls(Size visible);

    std::mt19937 m_random;
    std::uniform_real_distribution<float> m_unit { -1, 1 };
};

} // namespace yb
