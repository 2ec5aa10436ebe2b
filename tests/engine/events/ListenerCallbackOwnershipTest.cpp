/*
 * Checks that nodes and listeners stay alive while a callback of their own removes them. The
 * parameterised test crosses four callbacks with three removal targets: registerListener() puts
 * one listener on the family's node, and deliver() sends a tap, a key press and a custom event, of
 * which just the matching kind sets off the removal. Two further tests drain the autorelease pool
 * inside the callback, so that the dispatcher's own hold is what they measure.
 */
#include "EventTestFixture.h"

#include "base/AutoreleasePool.h"

#include <functional>
#include <tuple>

namespace yb {
namespace {

using test::EventTest;
using test::ProbeFamily;
using test::ProbeNode;
using test::Removes;

enum class Callback { TouchBegan, TouchEnded, Key, Custom };

std::string caseName(const ::testing::TestParamInfo<std::tuple<Callback, Removes>>& info)
{
    // Indexed by the enum's value, so the names must stay in the order of Callback.
    static const char* callbacks[] = { "TouchBegan", "TouchEnded", "Key", "Custom" };
    return std::string(callbacks[static_cast<int>(std::get<0>(info.param))]) + "Removes"
        + test::removesName(std::get<1>(info.param));
}

/// A listener on the family's node removes the node, its parent or the
/// whole scene from inside its callback.
class ListenerCallbackOwnershipTest : public EventTest,
                                      public ::testing::WithParamInterface<std::tuple<Callback, Removes>> {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // Must follow the base SetUp(), which creates m_scene.
        m_family.placeOn(*m_scene);
    }

    void registerListener()
    {
        const std::function<void()> act = [this] { m_family.removeAndTouch(std::get<1>(GetParam())); };
        switch (std::get<0>(GetParam())) {
        case Callback::TouchBegan:
        case Callback::TouchEnded: {
            TouchListener* touch = TouchListener::create();
            const bool onEnd = std::get<0>(GetParam()) == Callback::TouchEnded;
            // Returns true even when it doesn't act, because a listener that declines the began
            // never gets the end that TouchEnded waits for.
            touch->onBegan = [act, onEnd](Touch&, Event&) {
                if (!onEnd) {
                    act();
                }
                return true;
            };
            // Set for both touch cases: if an end still arrived after a removal in onBegan,
            // calls() would reach 2 and the test would fail.
            touch->onEnded = [act](Touch&, Event&) { act(); };
            dispatcher().addListenerWithSceneGraphPriority(touch, &m_family.node());
            break;
        }
        case Callback::Key: {
            KeyListener* key = KeyListener::create();
            key->onPressed = [act](KeyCode, Event&) { act(); };
            dispatcher().addListenerWithSceneGraphPriority(key, &m_family.node());
            break;
        }
        case Callback::Custom:
            dispatcher().addListenerWithSceneGraphPriority(
                CustomListener::create("e", [act](CustomEvent&) { act(); }), &m_family.node());
            break;
        }
    }

    static void deliver()
    {
        tap();
        dispatcher().dispatchKey(KeyCode::Back, true);
        dispatcher().dispatchCustomEvent("e");
    }

    ProbeFamily<> m_family;
};

TEST_P(ListenerCallbackOwnershipTest, RemovedNodesLiveUntilTheFrameEndsAndHearNoMore)
{
    registerListener();
    deliver();
    EXPECT_EQ(m_family.calls(), 1);
    EXPECT_TRUE(m_family.aliveInside());
    EXPECT_FALSE(m_family.nodeDestroyed());
    // The node has left the scene by now, so a second round of the same events must not raise the
    // count.
    deliver();
    EXPECT_EQ(m_family.calls(), 1);
    stepFrames(1);
    EXPECT_TRUE(m_family.nodeDestroyed());
    // The parent goes along when it or the scene was removed, but outlives a node that removed
    // just itself.
    EXPECT_EQ(m_family.parentDestroyed(), std::get<1>(GetParam()) != Removes::Itself);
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
    // Lets go of the autoreleased references, leaving the scene as the node's owner. Once the
    // callback has removed the node and drained the pool, the dispatcher's hold is all that keeps
    // touch() valid.
    Director::instance().mainLoop(0);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_TRUE(aliveInside);
    // No frame is stepped here: the node dies as soon as the dispatch lets go of it.
    EXPECT_TRUE(destroyed);
}

TEST_F(EventTest, ListenerRemovingItselfInItsCallbackIsSafe)
{
    CustomListener* listener = nullptr;
    int calls = 0;
    // Captures the listener variable by reference, since it is still null while the lambda is
    // being built.
    listener = CustomListener::create("e", [&](CustomEvent&) {
        ++calls;
        dispatcher().removeListener(listener);
        // Frees whatever the pool still holds, so the running callback depends on the dispatcher
        // keeping its listener until it returns.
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
