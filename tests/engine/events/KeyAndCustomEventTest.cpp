/*
 * Checks how key and custom events travel through the dispatcher: who hears them, in what order,
 * and what holds them back. The listeners built here append a line to the fixture's m_heard, and
 * takeHeard() hands that log over and empties it, so an expectation covers just the events since
 * the one before. Priorities and stopping come first, then the tests that follow a registration
 * through its node's removal, cleanup and destruction.
 */
#include "EventTestFixture.h"

namespace yb {
namespace {

using test::EventTest;
using Heard = std::vector<std::string>;

class KeyAndCustomEventTest : public EventTest {
protected:
    KeyListener* keyListener(const std::string& name)
    {
        KeyListener* listener = KeyListener::create();
        // The name is captured by value because the callback runs after this call has returned.
        // Keys besides Back all log as "other".
        listener->onPressed = [this, name](KeyCode key, Event&) {
            m_heard.push_back(name + (key == KeyCode::Back ? " back down" : " other down"));
        };
        listener->onReleased = [this, name](KeyCode key, Event&) {
            m_heard.push_back(name + (key == KeyCode::Back ? " back up" : " other up"));
        };
        return listener;
    }

    CustomListener* customListener(const std::string& eventName, const std::string& name)
    {
        return CustomListener::create(eventName, [this, name](CustomEvent& event) {
            // User data is an untyped pointer read here as an int, so a test that passes any must
            // pass the address of an int. Null leaves the number out: "login FBLoginSucc" against
            // "coins CoinChange 25".
            const int* value = static_cast<const int*>(event.getUserData());
            m_heard.push_back(name + " " + event.getName() + (value ? " " + std::to_string(*value) : ""));
        });
    }
};

TEST_F(KeyAndCustomEventTest, BackKeyReachesKeyListeners)
{
    dispatcher().addListenerWithSceneGraphPriority(keyListener("layer"), child(m_scene));
    dispatcher().addListenerWithFixedPriority(keyListener("fixed"), 1);
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    // The scene-graph listener hears each key before the one at fixed priority 1.
    EXPECT_EQ(takeHeard(), (Heard { "layer back down", "fixed back down", "layer back up", "fixed back up" }));
}

TEST_F(KeyAndCustomEventTest, CustomEventsGoByNameWithUserData)
{
    dispatcher().addListenerWithFixedPriority(customListener("CoinChange", "coins"), 1);
    dispatcher().addListenerWithFixedPriority(customListener("FBLoginSucc", "login"), 1);
    int amount = 25;
    dispatcher().dispatchCustomEvent("CoinChange", &amount);
    dispatcher().dispatchCustomEvent("Unheard");
    dispatcher().dispatchCustomEvent("FBLoginSucc");
    EXPECT_EQ(takeHeard(), (Heard { "coins CoinChange 25", "login FBLoginSucc" }));
}

TEST_F(KeyAndCustomEventTest, FixedPrioritiesGoInOrderAndStopPropagationEndsTheRound)
{
    dispatcher().addListenerWithFixedPriority(customListener("e", "10"), 10);
    dispatcher().addListenerWithFixedPriority(customListener("e", "1"), 1);
    dispatcher().addListenerWithFixedPriority(customListener("e", "1 later"), 1);
    dispatcher().addListenerWithSceneGraphPriority(customListener("e", "graph"), m_scene);
    dispatcher().addListenerWithFixedPriority(customListener("e", "-3"), -3);
    dispatcher().dispatchCustomEvent("e");
    // Negative priorities run before the scene graph and positive ones after it, whatever the
    // order of registration; the two at 1 keep the order they were added in.
    EXPECT_EQ(takeHeard(), (Heard { "-3 e", "graph e", "1 e", "1 later e", "10 e" }));

    // Priority 5 falls between 1 and 10, so "10" is the one listener that loses the event.
    dispatcher().addListenerWithFixedPriority(
        CustomListener::create("e", [](CustomEvent& event) { event.stopPropagation(); }), 5);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(takeHeard(), (Heard { "-3 e", "graph e", "1 e", "1 later e" }));
}

TEST_F(KeyAndCustomEventTest, CustomEventsStillFlowWhileInputIsDisabled)
{
    dispatcher().addListenerWithFixedPriority(customListener("e", "l"), 1);
    dispatcher().setEnabled(false);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(takeHeard(), Heard { "l e" });
}

TEST_F(KeyAndCustomEventTest, TouchesThroughDispatchEventAreRefused)
{
    listenOn(m_scene, "s");
    Event touch(Event::Type::Touch);
    dispatcher().dispatchEvent(touch);
    // The refusal shows as one recorded assertion, and the listener on the scene stays silent.
    EXPECT_EQ(takeAssertions().size(), 1u);
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(KeyAndCustomEventTest, NodeCleanupDropsItsListenersAndRemovalWithoutPausesThem)
{
    RefPtr<Node> kept = child(m_scene);
    RefPtr<Node> cleaned = child(m_scene);
    CustomListener* keptListener = customListener("e", "kept");
    CustomListener* cleanedListener = customListener("e", "cleaned");
    dispatcher().addListenerWithSceneGraphPriority(keptListener, kept.get());
    dispatcher().addListenerWithSceneGraphPriority(cleanedListener, cleaned.get());
    // Cleanup ends the dispatcher's registration, so this reference keeps the listener readable
    // for the checks below.
    const RefPtr<CustomListener> heldCleaned(cleanedListener);
    // Passing false skips cleanup: the listener stays registered but is silent while its node is
    // off the scene, and hears again once the node is back. Passing true unregisters it for good,
    // so adding the node again doesn't revive it.
    kept->removeFromParent(false);
    cleaned->removeFromParent(true);
    EXPECT_TRUE(keptListener->isRegistered());
    EXPECT_FALSE(cleanedListener->isRegistered());
    EXPECT_EQ(cleanedListener->getSceneGraphNode(), nullptr);
    dispatcher().dispatchCustomEvent("e");
    EXPECT_TRUE(takeHeard().empty());
    m_scene->addChild(kept.get());
    m_scene->addChild(cleaned.get());
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(takeHeard(), Heard { "kept e" });
}

TEST_F(KeyAndCustomEventTest, DestroyedNodeTakesItsListenersAlong)
{
    CustomListener* listener = customListener("e", "gone");
    const RefPtr<CustomListener> held(listener);
    {
        RefPtr<Node> node = Node::create();
        dispatcher().addListenerWithSceneGraphPriority(listener, node.get());
        // Releases the autoreleased reference from create(), so the closing brace drops the last
        // one and destroys the node.
        Director::instance().mainLoop(0);
    }
    EXPECT_FALSE(listener->isRegistered());
    dispatcher().dispatchCustomEvent("e");
    EXPECT_TRUE(takeHeard().empty());
}

} // namespace
} // namespace yb
