#pragma once

#include "scene/Application.h"

namespace yb {

/// The engine's visual test as an application: starts like the game does
/// (search path, screen, design resolution, frame rate) and runs DemoScene.
class DemoApp final : public Application {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};

} // namespace yb
