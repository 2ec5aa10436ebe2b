#pragma once

#include "base/Assert.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace yb::test {

/// A node that reports its destruction. touch() reads and writes its own
/// state, so calling it on a dead node is a use after free the address
/// sanitizer reports.
class ProbeNode : public Node {
public:
    /// Owned by the frame's pool.
    static ProbeNode* create(bool* destroyed = nullptr) { return createWith<ProbeNode>(destroyed); }
    int touch() { return ++m_touches; }

protected:
    friend class Node;
    explicit ProbeNode(bool* destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~ProbeNode() override
    {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }

private:
    bool* m_destroyed;
    int m_touches = 0;
};

/// A fixture on the real scene driver: it is reset before and after every
/// test, and failed engine assertions are recorded instead of aborting. A
/// test that expects assertions takes them; any left over fail the test.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float frameTime = 1.0f / 60;

    void SetUp() override
    {
        Director::instance().reset();
        setAssertHandler(
            [this](const char*, const char* message, const char*, int) { m_assertions.emplace_back(message); });
    }

    void TearDown() override
    {
        Director::instance().reset();
        setAssertHandler({});
        EXPECT_TRUE(m_assertions.empty()) << "unexpected engine assertion: " << m_assertions.front();
    }

    /// Runs `count` frames of `dt` seconds through the scene driver.
    static void stepFrames(int count, float dt = frameTime)
    {
        for (int i = 0; i < count; ++i) {
            Director::instance().mainLoop(dt);
        }
    }

    /// A new scene, running. Owned by the scene driver.
    static Scene* runNewScene()
    {
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        return scene;
    }

    /// The assertion messages recorded so far; they no longer count as unexpected.
    std::vector<std::string> takeAssertions() { return std::exchange(m_assertions, {}); }

private:
    std::vector<std::string> m_assertions;
};

} // namespace yb::test
