/*
 * Checks what happens when a callback changes the very things being stepped: it stops actions,
 * removes nodes, replaces the scene or adds new actions. Probe nodes report their destruction
 * through a flag and are used again inside the callback after their removal, which shows whether
 * they outlive it. Frames are then stepped, and the flags, counters and follow-up callbacks tell
 * what was cut short and when.
 */
#include "ActionTestFixture.h"

#include "base/AutoreleasePool.h"

namespace yb {
namespace {

using namespace actions;
using test::ActionTest;
using test::ProbeNode;

enum class StopKind { All, Self, ByTag };

// The parameter comes in through WithParamInterface because ActionTest already brings the
// googletest base class; TestWithParam would add a second one.
class StopInsideCallbackTest : public ActionTest, public ::testing::WithParamInterface<StopKind> { };

TEST_P(StopInsideCallbackTest, StoppedSequenceGoesNoFurther)
{
    bool after = false;
    // Declared before it is assigned because the callback captures it by reference. The callback
    // reads it only when it runs, and by then it points to the finished sequence.
    Action* stopper = nullptr;
    stopper = sequence({ call([&] {
                            switch (GetParam()) {
                            case StopKind::All:
                                m_node->stopAllActions();
                                break;
                            case StopKind::Self:
                                m_node->stopAction(stopper);
                                break;
                            case StopKind::ByTag:
                                m_node->stopActionByTag(3);
                                break;
                            }
                        }),
        call([&] { after = true; }) });
    stopper->setTag(3);
    // Keeps the sequence alive after it is stopped, so that getTarget() can still be read once the
    // frames have run.
    const RefPtr<Action> held(stopper);
    m_node->runAction(stopper);
    // A bystander that shows how far the stop reached. It moves 60 units a second, one per frame,
    // so after two frames x is 2 if it survived. Only stopAllActions() ends it, before its first
    // step, leaving x at 0.
    m_node->runAction(moveBy(1, { 60, 0 }));
    stepFrames(2);
    EXPECT_FALSE(after);
    EXPECT_EQ(stopper->getTarget(), nullptr);
    const bool othersStopped = GetParam() == StopKind::All;
    EXPECT_EQ(m_node->getNumberOfRunningActions(), othersStopped ? 0u : 1u);
    EXPECT_NEAR(m_node->getPositionX(), othersStopped ? 0 : 2, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StopInsideCallbackTest, ::testing::Values(StopKind::All, StopKind::Self, StopKind::ByTag));

// Removal detaches the node at once but destroys it later: inside the callback the parent is
// already null while the flag is still false, and after that one frame the flag is set.
TEST_F(ActionTest, CallRemovingItsOwnNodeLeavesItValidUntilTheFrameEnds)
{
    bool destroyed = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    m_scene->addChild(probe);
    bool after = false;
    bool aliveInside = false;
    probe->runAction(sequence({ call([&] {
                                   probe->removeFromParent();
                                   probe->touch();
                                   aliveInside = !destroyed && probe->getParent() == nullptr;
                               }),
        call([&] { after = true; }) }));
    stepFrames(1);
    EXPECT_TRUE(aliveInside);
    EXPECT_FALSE(after);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, CallRemovingItsParentStopsTheParentsActionsToo)
{
    bool parentDestroyed = false;
    bool childDestroyed = false;
    ProbeNode* parent = ProbeNode::create(&parentDestroyed);
    ProbeNode* child = ProbeNode::create(&childDestroyed);
    m_scene->addChild(parent);
    parent->addChild(child);
    int parentSteps = 0;
    // The child's action is started first and takes its turn first. By the time the parent's turn
    // comes the parent is off the stage, so its counter stays at 0 even in the first frame.
    child->runAction(call([&] {
        parent->removeFromParent();
        parent->touch();
        child->touch();
    }));
    parent->runAction(repeatForever(call([&] { ++parentSteps; })));
    stepFrames(3);
    EXPECT_EQ(parentSteps, 0);
    EXPECT_TRUE(parentDestroyed);
    EXPECT_TRUE(childDestroyed);
}

TEST_F(ActionTest, CallReplacingTheSceneEndsTheOldOneSafely)
{
    bool destroyed = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    m_scene->addChild(probe);
    bool after = false;
    probe->runAction(sequence({ call([&] {
                                   Director::instance().replaceScene(Scene::create());
                                   probe->touch();
                               }),
        call([&] { after = true; }) }));
    stepFrames(2);
    EXPECT_FALSE(after);
    EXPECT_TRUE(destroyed);
    // Only the pointer value is compared; the replaced scene is not read through m_scene.
    EXPECT_NE(Director::instance().getRunningScene(), m_scene);
}

TEST_F(ActionTest, CallKeepsItsTargetAliveWhileItRuns)
{
    bool destroyed = false;
    RefPtr<ProbeNode> loose = ProbeNode::create(&destroyed);
    m_scene->addChild(loose.get());
    // Taking the node out again without cleanup ends the scene's ownership, so the next frame can
    // show that the handle alone keeps it alive.
    loose->removeFromParent(false);
    Director::instance().mainLoop(0); // the pool lets go: the handle is the only owner
    ASSERT_FALSE(destroyed);
    // From here the scene and the handle both own the node, and the callback gives up both.
    m_scene->addChild(loose.get());
    Director::instance().mainLoop(0);
    bool aliveInside = false;
    loose->runAction(call([&] {
        ProbeNode* raw = loose.get();
        raw->removeFromParent();
        AutoreleasePool::current().drain(); // even a drain inside the callback must not free it
        // With the last outside owner gone, only a reference held for the running callback can
        // keep raw valid for the lines below.
        loose.reset();
        raw->touch();
        aliveInside = !destroyed;
    }));
    stepFrames(1);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, RemoveSelfRemovesWithCleanupAtItsTurn)
{
    bool destroyed = false;
    ProbeNode* probe = ProbeNode::create(&destroyed);
    m_scene->addChild(probe);
    bool after = false;
    probe->runAction(sequence({ delay(0.1f), removeSelf(), call([&] { after = true; }) }));
    // Leaves a timer on the node as well, so the removal has more than the sequence to clean up.
    probe->schedule([](float) {}, 0, "timer");
    // Five frames are 0.083 s, short of the 0.1 s delay, so the node is still attached. Two more
    // bring the time to 0.117 s, past the delay even with rounding.
    stepFrames(5);
    EXPECT_EQ(probe->getParent(), m_scene);
    stepFrames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);
    // The one child left is the fixture's m_node.
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, NodeRemovedByAnEarlierActionIsNotSteppedLater)
{
    Node* victim = Node::create();
    m_scene->addChild(victim);
    bool victimStepped = false;
    // Must be started before the victim's action, so that it also runs before it within the frame.
    // The second frame shows that the skipped action is not caught up later.
    m_node->runAction(call([&] { victim->removeFromParent(); }));
    victim->runAction(call([&] { victimStepped = true; }));
    stepFrames(2);
    EXPECT_FALSE(victimStepped);
}

TEST_F(ActionTest, ActionAddedInsideAStepStartsNextFrame)
{
    int inner = 0;
    // The outer call runs in the first frame, the inner one only in the second. This also keeps a
    // callback that restarts itself without a delay from looping endlessly inside one frame.
    m_node->runAction(call([&] { m_node->runAction(call([&] { ++inner; })); }));
    stepFrames(1);
    EXPECT_EQ(inner, 0);
    stepFrames(1);
    EXPECT_EQ(inner, 1);
}

} // namespace
} // namespace yb
