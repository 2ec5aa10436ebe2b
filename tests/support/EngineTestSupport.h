#pragma once

#include "base/Assert.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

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

/// What a callback under test takes off the stage.
enum class Removes { Itself, Parent, Scene };

/// "Itself", "Parent" or "Scene", for test case names.
[[nodiscard]] inline std::string removesName(Removes removes)
{
    static const char* names[] = { "Itself", "Parent", "Scene" };
    return names[static_cast<int>(removes)];
}

/// A probe node of type Child under a probe parent: the pair a callback
/// bound to the node takes off the stage from inside its run and then goes
/// on using.
template <typename Child = ProbeNode> class ProbeFamily {
public:
    ProbeFamily() = default;
    ProbeFamily(const ProbeFamily&) = delete;
    ProbeFamily& operator=(const ProbeFamily&) = delete;

    /// Adds the parent to `stage` and the node under the parent.
    void placeOn(Node& stage)
    {
        m_parent = ProbeNode::create(&m_parentDestroyed);
        m_node = Child::create(&m_nodeDestroyed);
        stage.addChild(m_parent);
        m_parent->addChild(m_node);
    }

    /// Counts a call, takes the node, its parent or the running scene away,
    /// then touches both: a use after free if either already died.
    void removeAndTouch(Removes removes)
    {
        ++m_calls;
        switch (removes) {
        case Removes::Itself:
            m_node->removeFromParent();
            break;
        case Removes::Parent:
            m_parent->removeFromParent();
            break;
        case Removes::Scene:
            Director::instance().replaceScene(Scene::create());
            break;
        }
        m_node->touch();
        m_parent->touch();
        m_aliveInside = !m_nodeDestroyed && !m_parentDestroyed;
    }

    /// Non-owning; the node may be dead once removed and a frame has ended.
    [[nodiscard]] Child& node() const { return *m_node; }
    [[nodiscard]] bool nodeDestroyed() const { return m_nodeDestroyed; }
    [[nodiscard]] bool parentDestroyed() const { return m_parentDestroyed; }
    /// Whether both were alive right after the last removal.
    [[nodiscard]] bool aliveInside() const { return m_aliveInside; }
    [[nodiscard]] int calls() const { return m_calls; }

private:
    ProbeNode* m_parent = nullptr;
    Child* m_node = nullptr;
    bool m_parentDestroyed = false;
    bool m_nodeDestroyed = false;
    bool m_aliveInside = false;
    int m_calls = 0;
};

/// A fixture on an engine of the test's own, whose failed assertions are
/// recorded instead of aborting. A test that expects assertions takes them;
/// any left over fail the test.
class EngineTest : public EngineFixture {
protected:
    static constexpr float frameTime = 1.0f / 60;

    void SetUp() override
    {
        setAssertHandler(
            [this](const char*, const char* message, const char*, int) { m_assertions.emplace_back(message); });
        EngineFixture::SetUp();
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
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
