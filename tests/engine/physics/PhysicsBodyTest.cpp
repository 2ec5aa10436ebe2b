// Bodies and nodes following each other, motion, membership, stepping and
// bad input.

#include "PhysicsFixture.h"
#include "support/BallBoard.h"
#include "support/LogCapture.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace yb::test {
namespace {

using PhysicsBodyTest = PhysicsFixture;

constexpr int ballTag = 1;
constexpr int brickTag = 10001;
constexpr float brickHalf = BoardLayout::brickSize / 2;
/// How deep a ball can be in a brick when the contact is found: one step
/// of its flight plus one frame of the brick's descent.
constexpr float contactDepth = BoardLayout::ballSpeed / 60 + 175.5f / 0.4f / 60;

Vec2 worldPositionOf(const Node& node)
{
    // The position is in the parent's space, so the node must have a parent.
    return node.getParent()->convertToWorldSpace(node.getPosition());
}

// Following ------------------------------------------------------------------------

TEST_F(PhysicsBodyTest, AStaticBodyIsHitWhereItsMovingParentDrawsIt)
{
    // The brick's bottom starts at 1119 and sinks 438.75 units a second. The ball's top starts at
    // 720 and, at world speed 2, climbs 700 a second. They meet after about 0.35 s, near frame 21,
    // while the board is still in its first 0.4 s descent.
    Node* board = Node::create();
    m_scene->addChild(board);
    Node* brick = BallBoard::makeBrick({ 621, 1200 }, brickTag);
    board->addChild(brick);
    // The board descends by actions as the game's does, and keeps moving.
    board->runAction(actions::repeatForever(actions::sequence({ actions::moveBy(0.4f, { 0, -175.5f }),
        actions::moveBy(0.4f, { 30, 175.5f }), actions::moveBy(0.2f, { -30, 0 }) })));
    m_scene->addChild(BallBoard::makeBall({ 621, 700 }, { 0, BoardLayout::ballSpeed }, ballTag));

    int hits = 0;
    listen([&](PhysicsContact& contact) {
        // The contact may name the two nodes in either order.
        Node* ball = contact.getNodeA() == brick ? contact.getNodeB() : contact.getNodeA();
        const Vec2 drawnBrick = worldPositionOf(*brick);
        const Vec2 ballAt = ball->getPhysicsBody()->getPosition();
        EXPECT_EQ(brick->getPhysicsBody()->getPosition(), drawnBrick);
        // The ball's top meets the brick's bottom within one step of flight.
        const float gap = (drawnBrick.y - brickHalf) - (ballAt.y + BoardLayout::ballRadius);
        EXPECT_LE(gap, 0.01f);
        // The allowance is 350 / 60 plus 438.75 / 60, about 13.1 units. A body lagging further
        // behind its drawn brick would exceed it.
        EXPECT_GT(gap, -contactDepth) << "the ball went deep into the brick before the contact";
        EXPECT_LT(std::abs(ballAt.x - drawnBrick.x), brickHalf);
        ++hits;
        return true;
    });
    runFrames(40);
    EXPECT_EQ(hits, 1);
    // A downward velocity shows that the ball really bounced, beyond the contact being reported.
    EXPECT_LT(m_scene->getChildByTag(ballTag)->getPhysicsBody()->getVelocity().y, 0);
}

TEST_F(PhysicsBodyTest, ADynamicBodyMovesItsNodeInTheParentsSpace)
{
    Node* layer = Node::create();
    layer->setPosition(100, 50);
    m_scene->addChild(layer);
    Node* ball = BallBoard::makeBall({ 200, 300 }, { 350, 0 }, ballTag);
    layer->addChild(ball);
    // Checked before any frame runs: joining the stage must already place the body at (100 + 200,
    // 50 + 300).
    EXPECT_EQ(ball->getPhysicsBody()->getPosition(), Vec2(300, 350));

    runFrames(30); // 1 s of simulation
    // The node's position stays in the layer's space: 200 plus one second at 350 is 550, while the
    // body stands at 650 in the world.
    EXPECT_NEAR(ball->getPositionX(), 550, 1e-3);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 300);
    EXPECT_EQ(ball->getPhysicsBody()->getPosition(), worldPositionOf(*ball));
}

TEST_F(PhysicsBodyTest, MovingADynamicNodeMovesItsBody)
{
    Node* ball = BallBoard::makeBall({ 200, 300 }, { 350, 0 }, ballTag);
    m_scene->addChild(ball);
    runFrames(3);
    ball->setPosition(800, 900);
    runFrames(1);
    // One frame of 1/60 s at world speed 2 is 1/30 s of simulation, so the body moves about 11.67
    // units on from the new place. This shows that the step starts from the node's position and
    // does not put the old one back.
    EXPECT_NEAR(ball->getPhysicsBody()->getPosition().x, 800 + 350.0f / 30, 1e-3);
    EXPECT_FLOAT_EQ(ball->getPhysicsBody()->getPosition().y, 900);
    EXPECT_FLOAT_EQ(ball->getPhysicsBody()->getVelocity().x, 350);
}

TEST_F(PhysicsBodyTest, RotationFollowsOnlyWhenEnabled)
{
    // Each pass starts a fresh scene, so the box of the first pass cannot disturb the second.
    for (const bool enabled : { true, false }) {
        startScene();
        // A box caught on its top corner by a static box: the contact turns it.
        PhysicsBody* body = PhysicsBody::createBox({ 100, 100 }, { 1, 0, 0.5f });
        body->setGravityEnable(false);
        body->setRotationEnable(enabled);
        body->setVelocity({ 200, 0 });
        Node* box = Node::create();
        box->setPosition(400, 1000);
        box->setPhysicsBody(body);
        m_scene->addChild(box);
        // The brick's left edge lies at 470 and its bottom at 1025, while the box's right edge is
        // at 450 and its top at 1050. The box flies 20 units and then catches on its upper 25
        // units only, so the push is off-centre and would turn it.
        m_scene->addChild(BallBoard::makeBrick({ 400 + 50 + brickHalf + 20, 1000 + 50 + brickHalf - 25 }, brickTag));
        runFrames(30);
        if (enabled) {
            EXPECT_GT(std::abs(box->getRotation()), 1) << "the corner hit did not turn the box";
        } else {
            EXPECT_EQ(box->getRotation(), 0);
        }
        // Node and body must agree in both passes, whether or not the hit turned them.
        EXPECT_NEAR(box->getRotation(), body->getRotation(), 1e-3);
    }
}

// Motion ---------------------------------------------------------------------------

TEST_F(PhysicsBodyTest, RestingKeepsTheVelocityExactly)
{
    Node* ball = BallBoard::makeBall({ 300, 900 }, { 123.25f, -45.5f }, ballTag);
    m_scene->addChild(ball);
    PhysicsBody* body = ball->getPhysicsBody();
    // Lets the ball get under way first, so that resting interrupts a real flight.
    runFrames(5);
    const Vec2 velocity = body->getVelocity();
    body->setResting(true);
    const Vec2 restPlace = body->getPosition();
    runFrames(30);
    EXPECT_TRUE(body->isResting());
    // Compared exactly, not within a tolerance: a resting body must not drift at all, and its
    // velocity must come back unrounded.
    EXPECT_EQ(body->getPosition(), restPlace);
    EXPECT_EQ(worldPositionOf(*ball), restPlace);
    EXPECT_EQ(body->getVelocity(), velocity);

    body->setResting(false);
    EXPECT_EQ(body->getVelocity(), velocity);
    runFrames(30);
    // Thirty frames are one second of simulation, so x grows by the full 123.25.
    EXPECT_NEAR(body->getPosition().x, restPlace.x + 123.25f, 1e-3);
}

TEST_F(PhysicsBodyTest, AVelocitySetWhileRestingIsTheOneItWakesWith)
{
    Node* ball = BallBoard::makeBall({ 300, 900 }, { 100, 0 }, ballTag);
    m_scene->addChild(ball);
    PhysicsBody* body = ball->getPhysicsBody();
    body->setResting(true);
    // Set while the body rests, this must neither wake it nor be lost. The ball stays at (300,
    // 900) for ten frames, then drops 70 units in the second after waking.
    body->setVelocity({ 0, -70 });
    runFrames(10);
    EXPECT_EQ(body->getPosition(), Vec2(300, 900));
    body->setResting(false);
    runFrames(30);
    EXPECT_NEAR(body->getPosition().y, 900 - 70, 1e-3);
    EXPECT_FLOAT_EQ(body->getPosition().x, 300);
}

TEST_F(PhysicsBodyTest, GravityPullsOnlyBodiesThatTakeIt)
{
    Node* falling = BallBoard::makeBall({ 300, 1500 }, {}, 1);
    // makeBall() turns gravity off, so the falling ball has to turn it on again; the floating one
    // keeps that setting.
    falling->getPhysicsBody()->setGravityEnable(true);
    Node* floating = BallBoard::makeBall({ 600, 1500 }, {}, 2);
    m_scene->addChild(falling);
    m_scene->addChild(floating);
    runFrames(30); // 1 s of simulation under (0, -98)
    EXPECT_NEAR(falling->getPhysicsBody()->getVelocity().y, -98, 1e-3);
    // Free fall for one second covers 98 / 2 = 49 units. The bound of 40 leaves room for how the
    // fixed steps add up the motion.
    EXPECT_LT(falling->getPositionY(), 1500 - 40);
    EXPECT_EQ(floating->getPhysicsBody()->getVelocity(), Vec2());
    EXPECT_EQ(floating->getPosition(), Vec2(600, 1500));
}

// Membership -------------------------------------------------------------------------

TEST_F(PhysicsBodyTest, BodiesJoinAndLeaveWithTheStage)
{
    Node* layer = Node::create();
    m_scene->addChild(layer);
    Node* ball = BallBoard::makeBall({ 300, 900 }, {}, ballTag);
    // Holds a reference of its own, so the ball survives being taken from its parent below.
    RefPtr<Node> keep(ball);
    PhysicsBody* body = ball->getPhysicsBody();
    EXPECT_EQ(body->getWorld(), nullptr) << "off stage";

    layer->addChild(ball);
    EXPECT_EQ(body->getWorld(), m_world);
    EXPECT_EQ(m_world->getBodies().size(), 1u);

    ball->removeFromParent(false);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(m_world->getBodies().empty());

    layer->addChild(ball);
    // Takes the body out of the world while its node stays on stage. The frames that follow must
    // run with such a node present and not put the body back by themselves.
    body->removeFromWorld();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_EQ(ball->getPhysicsBody(), body) << "the node keeps its body";
    runFrames(2);

    layer->removeFromParent(false);
    m_scene->addChild(layer);
    EXPECT_EQ(body->getWorld(), m_world) << "entering the stage again rejoins";

    // Taking the body off the node must also take it out of the world.
    ball->setPhysicsBody(nullptr);
    EXPECT_TRUE(m_world->getBodies().empty());
}

TEST_F(PhysicsBodyTest, ABodyOutlivesItsWorldAndJoinsTheNext)
{
    // Only this reference keeps the ball alive once the old scene is gone.
    RefPtr<Node> ball(BallBoard::makeBall({ 300, 900 }, { 0, 50 }, ballTag));
    m_scene->addChild(ball.get());
    runFrames(3);
    startScene(); // the old scene and its world go at the end of the frame
    runFrames(2);
    PhysicsBody* body = ball->getPhysicsBody();
    // The body must have let go of its world when that world was destroyed, or it would hold a
    // dangling pointer.
    EXPECT_EQ(body->getWorld(), nullptr);

    ball->removeFromParent();
    m_scene->addChild(ball.get());
    EXPECT_EQ(body->getWorld(), m_world);
    const float y = ball->getPositionY();
    runFrames(30);
    // The velocity of (0, 50) survived the change of worlds and carries the ball 50 units in one
    // second.
    EXPECT_NEAR(ball->getPositionY(), y + 50, 1e-3);
}

TEST_F(PhysicsBodyTest, AttachingAWorldToARunningSceneTakesItsBodies)
{
    // The order is turned round here: the scene runs and holds the ball before it has a world, so
    // attachTo() must collect the bodies already in the tree.
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Node* ball = BallBoard::makeBall({ 300, 900 }, {}, ballTag);
    scene->addChild(ball);
    PhysicsWorld* world = PhysicsWorld::attachTo(scene);
    EXPECT_EQ(ball->getPhysicsBody()->getWorld(), world);
}

// Stepping ----------------------------------------------------------------------------

struct SteppingCase {
    std::string name;
    float speed;
    float frameTime;
    int frames;
    // The expected total over all frames: speed × frameTime × frames divided by the fixed step,
    // unless the cap per frame applies.
    std::uint64_t steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SteppingCase. Failures then show the case's name.
void PrintTo(const SteppingCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class PhysicsSteppingTest : public PhysicsFixture, public ::testing::WithParamInterface<SteppingCase> { };

TEST_P(PhysicsSteppingTest, StepsWholeFixedStepsOfSpeedTimesFrameTime)
{
    m_world->setSpeed(GetParam().speed);
    runFrames(GetParam().frames, GetParam().frameTime);
    EXPECT_EQ(m_world->getStepCount(), GetParam().steps);
}

// With steps of 1/60 s, the first case simulates 2 × 60 / 60 = 2 s, hence 120 steps. Frames of
// 1/100 s are shorter than a step, so 100 of them reach 60 steps only if remainders carry over;
// likewise eight frames of 1/240 s give two. The stall asks for 20 s, or 1200 steps, in one frame
// and must stop at the cap. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Frames, PhysicsSteppingTest,
    ::testing::Values(SteppingCase { "GameSpeedAt60Hz", 2, 1.0f / 60, 60, 120 },
        SteppingCase { "GameSpeedAt30Hz", 2, 1.0f / 30, 30, 120 },
        SteppingCase { "RemaindersAddUp", 1, 1.0f / 100, 100, 60 },
        SteppingCase { "FramesShorterThanAStep", 1, 1.0f / 240, 8, 2 },
        SteppingCase { "StoppedAtSpeedZero", 0, 1.0f / 60, 60, 0 },
        SteppingCase { "AStallIsCapped", 2, 10.0f, 1, PhysicsWorld::maxStepsPerFrame }),
    [](const auto& testCase) { return testCase.param.name; });

// Bad input -----------------------------------------------------------------------------

class PhysicsBadInputTest : public PhysicsFixture {
protected:
    LogCapture m_log;
};

TEST_F(PhysicsBadInputTest, ShapesWithoutSizeAreRefused)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PhysicsBody::createCircle(0), nullptr);
    EXPECT_EQ(PhysicsBody::createCircle(-5), nullptr);
    EXPECT_EQ(PhysicsBody::createCircle(nan), nullptr);
    EXPECT_EQ(PhysicsBody::createBox({ 0, 10 }), nullptr);
    EXPECT_EQ(PhysicsBody::createBox({ 10, nan }), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeBox({ 10, 10 }, {}, 0), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeBox({ -10, 10 }), nullptr);
    EXPECT_GT(m_log.count("physics: refusing a circle"), 0) << ::testing::PrintToString(m_log.lines());
}

TEST_F(PhysicsBadInputTest, ABodyOfABadMaterialStillMoves)
{
    // Chipmunk itself would abort on a negative elasticity or a mass of NaN.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (const PhysicsMaterial material : { PhysicsMaterial { 0, 1, 0 }, PhysicsMaterial { nan, -1, -2 },
             PhysicsMaterial { std::numeric_limits<float>::infinity(), nan, 0 } }) {
        startScene();
        Node* node = Node::create();
        PhysicsBody* body = PhysicsBody::createCircle(10, material);
        ASSERT_NE(body, nullptr);
        body->setGravityEnable(false);
        body->setVelocity({ 60, 0 });
        body->setVelocity({ nan, 0 });
        node->setPhysicsBody(body);
        m_scene->addChild(node);
        m_scene->addChild(BallBoard::makeBrick({ 200, 0 }, brickTag));
        runFrames(60);
        EXPECT_TRUE(std::isfinite(node->getPositionX()));
        EXPECT_GT(node->getPositionX(), 50) << "the body moved on at its last good velocity";
    }
    EXPECT_GT(m_log.count("physics: material"), 0) << ::testing::PrintToString(m_log.lines());
    EXPECT_GT(m_log.count("physics: refusing a velocity"), 0) << ::testing::PrintToString(m_log.lines());
}

TEST_F(PhysicsBadInputTest, WorldSettingsOutOfRangeAreRefused)
{
    m_world->setSpeed(-1);
    m_world->setSpeed(std::numeric_limits<float>::infinity());
    // A refused value must leave the earlier setting untouched rather than fall to some default.
    EXPECT_EQ(m_world->getSpeed(), BoardLayout::worldSpeed);
    m_world->setFixedStep(0);
    m_world->setFixedStep(-1);
    EXPECT_EQ(m_world->getFixedStep(), PhysicsWorld::defaultFixedStep);
    m_world->setGravity({ 0, std::numeric_limits<float>::quiet_NaN() });
    EXPECT_EQ(m_world->getGravity(), Vec2(0, -98));
    // Stepping by NaN or by a negative time must run no step at all, so the count is still zero.
    m_world->step(std::numeric_limits<float>::quiet_NaN());
    m_world->step(-1);
    EXPECT_EQ(m_world->getStepCount(), 0u);
    EXPECT_EQ(PhysicsWorld::attachTo(nullptr), nullptr);
}

TEST_F(PhysicsBadInputTest, ABodyGoesOnOneNodeOnly)
{
    Node* first = BallBoard::makeBall({ 300, 900 }, {}, 1);
    Node* second = Node::create();
    second->setPhysicsBody(first->getPhysicsBody());
    EXPECT_EQ(second->getPhysicsBody(), nullptr);
    EXPECT_EQ(first->getPhysicsBody()->getNode(), first);
    EXPECT_GT(m_log.count("physics:"), 0);
}

} // namespace
} // namespace yb::test
