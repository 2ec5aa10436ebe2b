#include "EventTestFixture.h"

#include "base/AutoreleasePool.h"

#include <functional>
#include <tuple>

namespace yb {
namespace {

using test::EventTest;
using test::ProbeNode;

enum class Callback { TouchBegan, TouchEnded, Key, Custom };
enum class Removes { Itself, Parent, Scene };

std::string caseName(const ::testing::TestParamInfo<std::tuple<Callback, Removes>>& info)
{
    static const char* callbacks[] = { "TouchBegan", "TouchEnded", "Key", "Custom" };
    static const char* removals[] = { "Itself", "Parent", "Scene" };
    return std::string(callbacks[static_cast<int>(std::get<0>(info.param))]) + "Removes"
        + removals[static_cast<int>(std::get<1>(info.param))];
}

/// A listener on `m_node` (a child of `m_parent`) removes its node, the
/// parent or the whole scene from inside its callback.
class ListenerCallbackOwnershipTest : public EventTest,
                                      public ::testing::WithParamInterface<std::tuple<Callback, Removes>> {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_parent = ProbeNode::create(&m_parentDestroyed);
        m_node = ProbeNode::create(&m_nodeDestroyed);
        m_scene->addChild(m_parent);
        m_parent->addChild(m_node);
    }

    void removeAndTouch()
    {
        ++m_calls;
        switch (std::get<1>(GetParam())) {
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

    void registerListener()
    {
        const std::function<void()> act = [this] { removeAndTouch(); };
        switch (std::get<0>(GetParam())) {
        case Callback::TouchBegan:
        case Callback::TouchEnded: {
            TouchListener* touch = TouchListener::create();
            const bool onEnd = std::get<0>(GetParam()) == Callback::TouchEnded;
            touch->onBegan = [act, onEnd](Touch&, Event&) {
                if (!onEnd) {
                    act();
                }
                return true;
            };
            touch->onEnded = [act](Touch&, Event&) { act(); };
            dispatcher().addListenerWithSceneGraphPriority(touch, m_node);
            break;
        }
        case Callback::Key: {
            KeyListener* key = KeyListener::create();
            key->onPressed = [act](KeyCode, Event&) { act(); };
            dispatcher().addListenerWithSceneGraphPriority(key, m_node);
            break;
        }
        case Callback::Custom:
            dispatcher().addListenerWithSceneGraphPriority(
                CustomListener::create("e", [act](CustomEvent&) { act(); }), m_node);
            break;
        }
    }

    static void deliver()
    {
        tap();
        dispatcher().dispatchKey(KeyCode::Back, true);
        dispatcher().dispatchCustomEvent("e");
    }

    ProbeNode* m_parent = nullptr;
    ProbeNode* m_node = nullptr;
    bool m_parentDestroyed = false;
    bool m_nodeDestroyed = false;
    bool m_aliveInside = false;
    int m_calls = 0;
};

TEST_P(ListenerCallbackOwnershipTest, RemovedNodesLiveUntilTheFrameEndsAndHearNoMore)
{
    registerListener();
    deliver();
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_aliveInside);
    EXPECT_FALSE(m_nodeDestroyed);
    deliver();
    EXPECT_EQ(m_calls, 1);
    stepFrames(1);
    EXPECT_TRUE(m_nodeDestroyed);
    EXPECT_EQ(m_parentDestroyed, std::get<1>(GetParam()) != Removes::Itself);
}

INSTANTIATE_TEST_SUITE_P(All, ListenerCallbackOwnershipTest,
    ::testing::Combine(::testing::Values(Callback::TouchBegan, Callback::TouchEnded, Callback::Key, Callback::Custom),
        ::testing::Values(Removes::Itself, Removes::Parent, Removes::Scene)),
    caseName);

TEST_F(EventTest, NodeIsHeldWhileItsListenerRuns)
{
    bool destroyed = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    m_scene->addChild(probe);
    bool aliveInside = false;
    dispatcher().addListenerWithSceneGraphPriority(CustomListener::create("e",
                                                       [&](CustomEvent&) {
                                                           probe->removeFromParent();
                                                           AutoreleasePool::current().drain();
                                                           probe->touch();
                                                           aliveInside = !destroyed;
                                                       }),
        probe);
    Director::instance().mainLoop(0);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(EventTest, ListenerRemovingItselfInItsCallbackIsSafe)
{
    CustomListener* listener = nullptr;
    int calls = 0;
    listener = CustomListener::create("e", [&](CustomEvent&) {
        ++calls;
        dispatcher().removeListener(listener);
        AutoreleasePool::current().drain();
    });
    dispatcher().addListenerWithFixedPriority(listener, 1);
    Director::instance().mainLoop(0); // only the dispatcher holds it now
    dispatcher().dispatchCustomEvent("e");
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace yb
