#include "ActionTestFixture.h"

#include "scheduler/Scheduler.h"

#include <functional>

namespace yb {
namespace {

using namespace actions;
using test::ActionTest;

constexpr double oneFrame = 1.0 / 60;

class VolleyTest : public ActionTest, public ::testing::WithParamInterface<bool> { };

// The game's volley: a call launches one ball and, until 50 are out, runs
// delay(0.07) then the same call again. Launching takes 49 x 0.07 s.
TEST_P(VolleyTest, FiftiethLaunchComesAfterFortyNineIntervals)
{
    const bool firstFromAnAction = GetParam();
    int launched = 0;
    int frame = 0;
    int frameOfFiftieth = -1;
    std::function<void()> launch = [&] {
        if (++launched == 50) {
            frameOfFiftieth = frame;
            return;
        }
        m_node->runAction(sequence({ delay(0.07f), call(launch) }));
    };
    // Either straight from input before the first frame, or from an action in frame 1.
    if (firstFromAnAction) {
        m_node->runAction(call(launch));
    } else {
        launch();
    }
    for (frame = 1; frame <= 300 && frameOfFiftieth < 0; ++frame) {
        stepFrames(1);
    }
    EXPECT_EQ(launched, 50);
    EXPECT_NEAR(frameOfFiftieth * oneFrame, 49 * 0.07, oneFrame);
}

INSTANTIATE_TEST_SUITE_P(Starts, VolleyTest, ::testing::Bool());

TEST_F(ActionTest, FiftyChainedDelaysFinishAtThreeAndAHalfSeconds)
{
    int frameDone = -1;
    int frame = 0;
    Action* chain = call([&] { frameDone = frame; });
    for (int i = 0; i < 50; ++i) {
        chain = sequence({ delay(0.07f), chain });
    }
    m_node->runAction(chain);
    for (frame = 1; frame <= 300 && frameDone < 0; ++frame) {
        stepFrames(1);
    }
    EXPECT_NEAR(frameDone * oneFrame, 3.5, oneFrame);
}

TEST_F(ActionTest, SequenceHandsTheOvershootToItsNextStep)
{
    m_node->runAction(sequence({ moveBy(0.1f, { 10, 0 }), moveBy(1, { 100, 0 }) }));
    Director::instance().mainLoop(0.35f);
    // 0.1 s of the first move, then 0.25 s of the second.
    EXPECT_NEAR(m_node->getPositionX(), 10 + 25, 1e-3);
}

TEST_F(ActionTest, ActionStartedOutsideCallbacksTakesTheWholeNextFrame)
{
    m_node->runAction(moveBy(1, { 100, 0 }));
    Director::instance().mainLoop(0.25f);
    EXPECT_NEAR(m_node->getPositionX(), 25, 1e-3);
}

TEST_F(ActionTest, ActionStartedFromATimerBeginsAsLateAsTheTimerFired)
{
    m_node->scheduleOnce([this](float) { m_node->runAction(moveBy(1, { 100, 0 })); }, 0.1f, "start");
    Director::instance().mainLoop(0.25f);
    // Due at 0.1 s, fired in the frame ending at 0.25 s: 0.15 s of the move are over.
    EXPECT_NEAR(m_node->getPositionX(), 15, 1e-3);
    Director::instance().mainLoop(0.25f);
    EXPECT_NEAR(m_node->getPositionX(), 40, 1e-3);
}

TEST_F(ActionTest, ActionStartedFromACallBeginsWhenTheCallWasDue)
{
    m_node->runAction(sequence({ delay(0.1f), call([this] { m_node->runAction(moveBy(1, { 100, 0 })); }) }));
    Director::instance().mainLoop(0.25f);
    EXPECT_EQ(m_node->getPositionX(), 0);
    Director::instance().mainLoop(0.25f);
    // Started at 0.1 s: at 0.5 s the move is 0.4 s along.
    EXPECT_NEAR(m_node->getPositionX(), 40, 1e-3);
}

TEST_F(ActionTest, ActionsOfAnOffStageNodeWaitForTheStage)
{
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(moveBy(1, { 100, 0 }));
    stepFrames(30);
    EXPECT_EQ(offStage->getPositionX(), 0);
    m_scene->addChild(offStage.get());
    Director::instance().mainLoop(0.25f);
    EXPECT_NEAR(offStage->getPositionX(), 25, 1e-3);
}

TEST_F(ActionTest, PausedDriverFreezesActions)
{
    m_node->runAction(moveBy(1, { 100, 0 }));
    Director::instance().mainLoop(0.25f);
    Director::instance().pause();
    Director::instance().mainLoop(0.25f);
    EXPECT_NEAR(m_node->getPositionX(), 25, 1e-3);
    Director::instance().resume();
    Director::instance().mainLoop(0.25f);
    EXPECT_NEAR(m_node->getPositionX(), 50, 1e-3);
}

} // namespace
} // namespace yb
