#pragma once

#include "actions/Actions.h"
#include "support/EngineTestSupport.h"

#include <cmath>

namespace yb::test {

/// A running scene with one plain node on it.
class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_scene = runNewScene();
        m_node = Node::create();
        m_scene->addChild(m_node);
    }

    /// Steps whole 1/60 s frames until at least `seconds` have passed.
    static void runFor(double seconds) { stepFrames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

    Scene* m_scene = nullptr;
    Node* m_node = nullptr;
};

} // namespace yb::test
