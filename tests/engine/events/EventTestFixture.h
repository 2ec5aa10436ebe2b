#pragma once

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "support/EngineTestSupport.h"

#include <string>
#include <vector>

namespace yb::test {

/// A running scene and a log of what each listener heard, as "name phase".
class EventTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_scene = runNewScene();
    }

    static EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

    /// A touch listener that logs every phase; it claims the touch if asked.
    TouchListener* touchListener(const std::string& name, bool claim = true, bool swallow = false)
    {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onBegan = [this, name, claim](Touch&, Event&) {
            m_heard.push_back(name + " began");
            return claim;
        };
        listener->onMoved = [this, name](Touch&, Event&) { m_heard.push_back(name + " moved"); };
        listener->onEnded = [this, name](Touch&, Event&) { m_heard.push_back(name + " ended"); };
        listener->onCancelled = [this, name](Touch&, Event&) { m_heard.push_back(name + " cancelled"); };
        return listener;
    }

    /// Registers a logging touch listener on `node` under `name`.
    TouchListener* listenOn(Node* node, const std::string& name, bool claim = true, bool swallow = false)
    {
        TouchListener* listener = touchListener(name, claim, swallow);
        dispatcher().addListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    /// A named child node added to `parent`.
    static Node* child(Node* parent, int localZ = 0)
    {
        Node* node = Node::create();
        parent->addChild(node, localZ);
        return node;
    }

    static void tap(Vec2 at = { 10, 10 })
    {
        dispatcher().dispatchTouch(TouchPhase::Began, at);
        dispatcher().dispatchTouch(TouchPhase::Ended, at);
    }

    std::vector<std::string> takeHeard() { return std::exchange(m_heard, {}); }

    Scene* m_scene = nullptr;
    std::vector<std::string> m_heard;
};

} // namespace yb::test
