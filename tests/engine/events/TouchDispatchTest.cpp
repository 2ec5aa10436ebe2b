/*
 * Checks who is offered a touch, in what order, and who hears the rest of it. A began goes from
 * listener to listener until one swallows or stops it; those that claimed it by returning true
 * then get the moves and the end. TouchOrderTest builds a small tree for the ordering tests, while
 * the others register what they need on the plain fixture. Log lines name the listener and the
 * phase, and takeHeard() empties the log between steps.
 */
#include "EventTestFixture.h"

namespace yb {
namespace {

using test::EventTest;
using Heard = std::vector<std::string>;

/// scene
///  +- a (z 0)      +- d (z -1, drawn under a)
///  |               +- e (z 0)
///  +- b (z 0, added after a)
///                  +- c (z 0)
/// with fixed-priority listeners at -5, -1 and +2 registered in between.
class TouchOrderTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // Siblings of equal z are drawn in the order they were added, so a must come before b for
        // b to lie on top.
        m_a = child(m_scene);
        m_b = child(m_scene);
        m_c = child(m_b);
        m_d = child(m_a, -1);
        m_e = child(m_a);
        // The registrations follow neither priority nor drawing order, so the sequences expected
        // below can't come from registration order.
        dispatcher().addListenerWithFixedPriority(touchListener("+2"), 2);
        listenOn(m_scene, "scene");
        listenOn(m_d, "d");
        dispatcher().addListenerWithFixedPriority(touchListener("-1"), -1);
        listenOn(m_a, "a");
        listenOn(m_c, "c");
        listenOn(m_e, "e");
        listenOn(m_b, "b");
        dispatcher().addListenerWithFixedPriority(touchListener("-5"), -5);
    }

    /// Who was offered the began of one tap, in order.
    Heard offeredBegan()
    {
        // These listeners claim without swallowing, so the tap reaches them all and logs ends as
        // well; the filter keeps the began lines.
        tap();
        Heard began;
        for (const std::string& line : takeHeard()) {
            if (line.ends_with(" began")) {
                // Six is the length of " began", so "scene began" becomes "scene".
                began.push_back(line.substr(0, line.size() - 6));
            }
        }
        return began;
    }

    Node* m_a = nullptr;
    Node* m_b = nullptr;
    Node* m_c = nullptr;
    Node* m_d = nullptr;
    Node* m_e = nullptr;
};

TEST_F(TouchOrderTest, OfferedTopMostFirstBetweenTheFixedPriorities)
{
    // Within the scene graph a child comes before its parent, as c before b, unless its z is
    // negative: d at -1 is drawn under a and so comes after it.
    EXPECT_EQ(offeredBegan(), (Heard { "-5", "-1", "c", "b", "e", "a", "d", "scene", "+2" }));
}

TEST_F(TouchOrderTest, ReorderedChildArrivesLastAmongEqualZ)
{
    // Raising a lifts its whole subtree over b. Setting it back to 0 doesn't restore the old
    // place: a now counts as the last to arrive among equals and stays on top.
    m_a->setLocalZOrder(1);
    EXPECT_EQ(offeredBegan(), (Heard { "-5", "-1", "e", "a", "d", "c", "b", "scene", "+2" }));
    m_a->setLocalZOrder(0);
    EXPECT_EQ(offeredBegan(), (Heard { "-5", "-1", "e", "a", "d", "c", "b", "scene", "+2" }));
}

TEST_F(TouchOrderTest, SwallowingClaimerHidesTheTouchFromEveryoneBelow)
{
    // A second listener on b, offered the touch after b's first one. It hides the touch from e, a,
    // d, the scene and "+2", while those who claimed earlier still get their end.
    listenOn(m_b, "b swallows", true, true);
    tap();
    EXPECT_EQ(takeHeard(),
        (Heard { "-5 began", "-1 began", "c began", "b began", "b swallows began", "-5 ended", "-1 ended", "c ended",
            "b ended", "b swallows ended" }));
}

TEST_F(TouchOrderTest, StoppedBeganGoesNoFurther)
{
    TouchListener* stopper = TouchListener::create();
    stopper->onBegan = [](Touch&, Event& event) {
        // Stops the round even though the listener declines the touch. The logging listener on c
        // was registered first and is still heard; b and everything after it are not.
        event.stopPropagation();
        return false;
    };
    dispatcher().addListenerWithSceneGraphPriority(stopper, m_c);
    EXPECT_EQ(offeredBegan(), (Heard { "-5", "-1", "c" }));
}

TEST_F(EventTest, OnlyClaimersGetTheMovesAndTheEnd)
{
    Node* top = child(m_scene);
    listenOn(m_scene, "claims");
    // Sits on top and is asked first. Declining costs it the move and the end but doesn't keep the
    // began from the scene below.
    listenOn(top, "declines", false);
    dispatcher().dispatchTouch(TouchPhase::Began, { 1, 1 });
    dispatcher().dispatchTouch(TouchPhase::Moved, { 2, 2 });
    dispatcher().dispatchTouch(TouchPhase::Ended, { 3, 3 });
    EXPECT_EQ(takeHeard(), (Heard { "declines began", "claims began", "claims moved", "claims ended" }));
}

TEST_F(EventTest, TouchCarriesItsLocations)
{
    TouchListener* listener = TouchListener::create();
    // Holds copies, so each entry keeps the locations as they were in its own phase.
    std::vector<Touch> seen;
    listener->onBegan = [&](Touch& touch, Event&) {
        seen.push_back(touch);
        return true;
    };
    listener->onMoved = [&](Touch& touch, Event&) { seen.push_back(touch); };
    listener->onEnded = [&](Touch& touch, Event&) { seen.push_back(touch); };
    dispatcher().addListenerWithSceneGraphPriority(listener, m_scene);
    dispatcher().dispatchTouch(TouchPhase::Began, { 10, 20 });
    dispatcher().dispatchTouch(TouchPhase::Moved, { 15, 30 });
    dispatcher().dispatchTouch(TouchPhase::Ended, { 16, 31 });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].getLocation(), Vec2(15, 30));
    // The delta is measured from the previous event: (15, 30) less (10, 20) gives (5, 10). The
    // start location stays at (10, 20) to the end.
    EXPECT_EQ(seen[1].getDelta(), Vec2(5, 10));
    EXPECT_EQ(seen[2].previousLocation, Vec2(15, 30));
    EXPECT_EQ(seen[2].startLocation, Vec2(10, 20));
}

TEST_F(EventTest, NewTouchCancelsOneStillDown)
{
    listenOn(m_scene, "s");
    dispatcher().dispatchTouch(TouchPhase::Began, { 1, 1 });
    // A second began without an end in between first cancels the touch that is down, then starts a
    // new one.
    dispatcher().dispatchTouch(TouchPhase::Began, { 2, 2 });
    dispatcher().dispatchTouch(TouchPhase::Ended, { 2, 2 });
    EXPECT_EQ(takeHeard(), (Heard { "s began", "s cancelled", "s began", "s ended" }));
}

TEST_F(EventTest, MovesAndEndsWithoutATouchDownAreIgnored)
{
    listenOn(m_scene, "s");
    dispatcher().dispatchTouch(TouchPhase::Moved, { 1, 1 });
    dispatcher().dispatchTouch(TouchPhase::Ended, { 1, 1 });
    tap();
    // The tap has already ended its touch, so this extra end has nothing to go to.
    dispatcher().dispatchTouch(TouchPhase::Ended, { 1, 1 });
    EXPECT_EQ(takeHeard(), (Heard { "s began", "s ended" }));
}

TEST_F(EventTest, DisabledOrOffStageListenersHearNothingButInvisibleOnesDo)
{
    Node* disabledNode = child(m_scene);
    Node* invisible = child(m_scene);
    invisible->setVisible(false);
    // Held by a RefPtr because the node leaves its parent below and is added again later.
    RefPtr<Node> offStage = child(m_scene);
    listenOn(disabledNode, "disabled")->setEnabled(false);
    listenOn(invisible, "invisible");
    listenOn(offStage.get(), "off stage");
    // Without cleanup the listener stays registered, which lets it hear again once the node is
    // back on the scene.
    offStage->removeFromParent(false);
    TouchListener* fixedDisabled = touchListener("fixed disabled");
    fixedDisabled->setEnabled(false);
    dispatcher().addListenerWithFixedPriority(fixedDisabled, 1);
    listenOn(Node::create(), "never on stage");
    tap();
    EXPECT_EQ(takeHeard(), (Heard { "invisible began", "invisible ended" }));
    m_scene->addChild(offStage.get());
    tap();
    // Adding the node again makes it the last among equals, so it now lies over the invisible one
    // and is asked first.
    EXPECT_EQ(takeHeard(), (Heard { "off stage began", "invisible began", "off stage ended", "invisible ended" }));
}

TEST_F(EventTest, ListenerChangedDuringADispatchHearsNoMoreOfIt)
{
    Node* low = child(m_scene);
    Node* high = child(m_scene);
    TouchListener* lowListener = listenOn(low, "low");
    TouchListener* highListener = TouchListener::create();
    TouchListener* added = nullptr;
    // Runs before "low" has been offered the touch, because its node lies on top. The removed
    // listener must not be called any more, and the one added in its place must wait for the next
    // touch.
    highListener->onBegan = [&](Touch&, Event&) {
        dispatcher().removeListener(lowListener);
        added = touchListener("added");
        dispatcher().addListenerWithSceneGraphPriority(added, low);
        return true;
    };
    dispatcher().addListenerWithSceneGraphPriority(highListener, high);
    // Keeps the listener alive after its removal, so that isRegistered() can still be read.
    const RefPtr<TouchListener> heldLow(lowListener);
    tap();
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_FALSE(lowListener->isRegistered());
    // Replaced so that the second tap doesn't remove and add listeners again.
    highListener->onBegan = [](Touch&, Event&) { return false; };
    tap();
    EXPECT_EQ(takeHeard(), (Heard { "added began", "added ended" }));
}

TEST_F(EventTest, DisablingInputDropsTouchesAndKeys)
{
    listenOn(m_scene, "s");
    KeyListener* keys = KeyListener::create();
    keys->onPressed = [this](KeyCode, Event&) { m_heard.push_back("key"); };
    dispatcher().addListenerWithFixedPriority(keys, 1);
    dispatcher().setEnabled(false);
    tap();
    dispatcher().dispatchKey(KeyCode::Back, true);
    EXPECT_TRUE(takeHeard().empty());
    dispatcher().setEnabled(true);
    tap();
    EXPECT_EQ(takeHeard(), (Heard { "s began", "s ended" }));
}

TEST_F(EventTest, SecondRegistrationAndPriorityZeroAreRefused)
{
    TouchListener* listener = listenOn(m_scene, "s");
    dispatcher().addListenerWithFixedPriority(listener, 3);
    dispatcher().addListenerWithFixedPriority(touchListener("zero"), 0);
    // One assertion for registering a listener twice and one for fixed priority 0. The first
    // registration stands, so "s" is heard once per phase and not twice.
    EXPECT_EQ(takeAssertions().size(), 2u);
    tap();
    EXPECT_EQ(takeHeard(), (Heard { "s began", "s ended" }));
}

} // namespace
} // namespace yb
