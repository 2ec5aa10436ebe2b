#pragma once

#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsWorld.h"
#include "scene/Scene.h"

#include "support/EngineFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace yb::test {

/// A running scene with a physics world as the game sets it up (speed 2,
/// gravity (0, -98)) on an engine of the test's own, driven frame by frame
/// through the scene driver.
class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override;

    /// Makes a new running scene with a world; the old one is retired.
    void startScene();
    /// Runs `count` frames of `dt` seconds through the scene driver.
    static void runFrames(int count, float dt = 1.0f / 60);
    /// Registers a contact listener on the scene that records every contact
    /// as a (lower tag, higher tag) pair, then calls `callback` if given.
    void listen(std::function<bool(PhysicsContact&)> callback = {});

    [[nodiscard]] int contactsBetween(int tagA, int tagB) const;
    [[nodiscard]] int contactsOf(int tag) const;

    Scene* m_scene = nullptr;
    PhysicsWorld* m_world = nullptr;
    std::vector<std::pair<int, int>> m_contacts;
};

} // namespace yb::test
