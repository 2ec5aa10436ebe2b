// Contacts: the mask rule, refusing a contact, and changing the world from
// inside the contact callback.

#include "support/BallBoard.h"
#include "PhysicsFixture.h"

#include "physics/PhysicsBody.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace yb::test {
namespace {

// Recorded contacts are told apart by tag alone, so bodies whose contacts a test counts need
// distinct tags; 0 is already what the fixture records for a body without a node.
constexpr int ballTag = 1;
constexpr int targetTag = 20000;

// A ball flying straight up at x = 621 from y = 800; targets sit at y = 1000.
constexpr Vec2 ballStart { 621, 800 };
constexpr Vec2 upwards { 0, BoardLayout::ballSpeed };
// 200 units above ballStart. The ball covers 525 units in 1.5 simulated seconds, or 350 a second,
// so its centre would get here in under 0.6 s.
constexpr Vec2 targetPlace { 621, 1000 };

Node* addBall(Node& parent, Vec2 position = ballStart, Vec2 velocity = upwards, int tag = ballTag)
{
    Node* ball = BallBoard::makeBall(position, velocity, tag);
    parent.addChild(ball);
    return ball;
}

// Mask rule ---------------------------------------------------------------------

struct MaskCase {
    // Doubles as the test name suffix, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    // A factory rather than a ready node: the parameter list is evaluated before SetUp has made a
    // scene, and each test needs a target of its own.
    std::function<Node*()> makeTarget;
    bool reported;
    bool bounces;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MaskCase.
void PrintTo(const MaskCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// Adds parameters to a fixture that has none. TEST_F cases on this class have no parameter and
// must not call GetParam().
class PhysicsMaskTest : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> { };

TEST_P(PhysicsMaskTest, ReportsAndBouncesAsTheMasksSay)
{
    listen();
    Node* target = GetParam().makeTarget();
    // makeWalls() takes no tag, so the tag is set here for whichever target was made.
    target->setTag(targetTag);
    m_scene->addChild(target);
    Node* ball = addBall(*m_scene);
    runFrames(45); // 1.5 s of simulation: 525 units of flight

    // Exactly 1 also rules out a fresh report on each step while the two bodies overlap.
    EXPECT_EQ(contactsBetween(ballTag, targetTag), GetParam().reported ? 1 : 0);
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    if (GetParam().bounces) {
        EXPECT_FLOAT_EQ(velocity.y, -BoardLayout::ballSpeed);
        EXPECT_LT(ball->getPositionY(), targetPlace.y);
    } else {
        // The exact speed also requires that gravity leaves the ball alone: at -98 it would lose
        // 147 over 1.5 s. Unhindered, the ball ends near 800 + 525 = 1325, well past the 1200
        // checked next.
        EXPECT_FLOAT_EQ(velocity.y, BoardLayout::ballSpeed);
        EXPECT_GT(ball->getPositionY(), targetPlace.y + 200);
    }
    // Applies to targets that could be pushed, such as the resting ball, which is made with zero
    // velocity and must still have it after the other one has flown through.
    if (PhysicsBody* body = target->getPhysicsBody(); body->isDynamic()) {
        EXPECT_EQ(body->getVelocity(), Vec2()) << "the other ball was not pushed";
    }
}

INSTANTIATE_TEST_SUITE_P(GameBodies, PhysicsMaskTest,
    ::testing::Values(MaskCase { "BallAndBrickReportAndBounce",
                          [] { return BallBoard::makeBrick(targetPlace, targetTag); }, true, true },
        MaskCase { "BallAndPickupReportAndPassThrough",
            [] { return BallBoard::makePickup(targetPlace, 40, targetTag); }, true, false },
        MaskCase { "BallsNeitherReportNorBounce", [] { return BallBoard::makeBall(targetPlace, {}, targetTag); }, false,
            false },
        MaskCase { "BallAndWallReportAndBounce",
            [] {
                Node* walls = BallBoard::makeWalls();
                // Its top edge across the ball's path at y = 1000.
                walls->setPosition(BoardLayout::wallCentre.x, 1000 - BoardLayout::wallSize.height / 2);
                return walls;
            },
            true, true }),
    [](const auto& testCase) { return testCase.param.name; });

// The brick would bounce the ball if the callback returned true, as the parameterized case shows.
// A single recorded contact means the refusal holds for the whole overlap, without the callback
// being asked again at each step.
TEST_F(PhysicsMaskTest, ARefusedContactPassesThroughUntilTheBodiesPart)
{
    listen([](PhysicsContact&) { return false; });
    m_scene->addChild(BallBoard::makeBrick(targetPlace, targetTag));
    Node* ball = addBall(*m_scene);
    runFrames(45);
    EXPECT_EQ(contactsBetween(ballTag, targetTag), 1);
    EXPECT_FLOAT_EQ(ball->getPhysicsBody()->getVelocity().y, BoardLayout::ballSpeed);
    EXPECT_GT(ball->getPositionY(), targetPlace.y + 200);
}

// Changing the world inside the callback -------------------------------------------

// The ball starts touching two pickups in the same step, then flies on to a
// brick: whatever the first callback removes takes part in nothing after.
constexpr int firstPickupTag = 20001;
// Must differ from firstPickupTag, because otherPickup() looks up the partner by tag.
constexpr int secondPickupTag = 20002;
constexpr int brickTag = 10001;

struct RemovalCase {
    std::string name;
    /// Picks what the callback takes out of play.
    std::function<Node*(PhysicsContact&, Node& ball, Node& layer)> target;
    /// Takes it out.
    std::function<void(Node& target, Node& layer)> remove;
};

void PrintTo(const RemovalCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class PhysicsRemovalTest : public PhysicsFixture, public ::testing::WithParamInterface<RemovalCase> { };

TEST_P(PhysicsRemovalTest, WhatTheCallbackRemovesHasNoFurtherContacts)
{
    Node* layer = Node::create();
    m_scene->addChild(layer);
    // 600 and 642 lie 21 to either side of the ball's x of 621, so with equal sizes both pickups
    // are reached at the same moment.
    layer->addChild(BallBoard::makePickup({ 600, 1000 }, 30, firstPickupTag));
    layer->addChild(BallBoard::makePickup({ 642, 1000 }, 30, secondPickupTag));
    // 600 units from the start. The 90 frames below are 3 s of simulation, or 1050 units of
    // flight, so a ball still in play gets this far.
    layer->addChild(BallBoard::makeBrick({ 621, 1400 }, brickTag));
    Node* ball = addBall(*layer);

    // Held so that no later body can take its address.
    RefPtr<PhysicsBody> removedBody;
    int removedTag = 0;
    // Raw pointers kept for comparing addresses only; the bodies may be gone by the time they are
    // checked, so they must not be dereferenced.
    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> bodiesAfter;
    listen([&](PhysicsContact& contact) {
        // The held body doubles as the flag for "already removed": the first contact does the
        // removal and later ones are only noted.
        if (removedBody) {
            bodiesAfter.emplace_back(contact.getBodyA(), contact.getBodyB());
            return true;
        }
        Node* target = GetParam().target(contact, *ball, *layer);
        // Body and tag are read before remove() runs: dropping the body leaves the node without
        // one, and removing the node may destroy it.
        removedBody = target->getPhysicsBody();
        removedTag = target->getTag();
        GetParam().remove(*target, *layer);
        // The contact's nodes and bodies stay usable after the removal.
        EXPECT_NE(contact.getNodeA()->getTag(), contact.getNodeB()->getTag());
        EXPECT_NE(contact.getBodyA()->getPosition(), contact.getBodyB()->getPosition());
        return true;
    });
    runFrames(90);

    // Without this the loop below would pass on an empty list even if the ball had touched
    // nothing.
    ASSERT_TRUE(removedBody) << "no contact happened";
    for (const auto& [a, b] : bodiesAfter) {
        EXPECT_TRUE(a != removedBody.get() && b != removedBody.get())
            << "a contact of " << removedTag << " after the removal";
    }
    // After a scene change the world went with its scene.
    if (PhysicsWorld* world = Director::instance().getRunningScene()->getPhysicsWorld()) {
        // Asked of the running scene rather than m_world, which belongs to the scene that
        // ReplaceTheScene retires. The new scene there has no world, so the block is skipped.
        const auto bodies = world->getBodies();
        EXPECT_EQ(std::find(bodies.begin(), bodies.end(), removedBody.get()), bodies.end());
    }
}

Node* theBall(PhysicsContact&, Node& ball, Node&)
{
    return &ball;
}

// A contact may name its nodes in either order. The ball has to be one of them; otherwise this
// simply returns node A.
Node* otherNode(PhysicsContact& contact, Node& ball, Node&)
{
    return contact.getNodeA() == &ball ? contact.getNodeB() : contact.getNodeA();
}

/// The pickup the ball touches in the same step as the one of the contact.
Node* otherPickup(PhysicsContact& contact, Node& ball, Node& layer)
{
    // Relies on the first contact being with a pickup, which holds because both lie 400 units
    // before the brick. A contact with 20001 yields the node tagged 20002.
    const bool first = otherNode(contact, ball, layer)->getTag() == firstPickupTag;
    return layer.getChildByTag(first ? secondPickupTag : firstPickupTag);
}

void removeNode(Node& target, Node&)
{
    target.removeFromParent();
}

// The first three cases differ in what survives: no ball node in the scene, a node without a body,
// or a node whose body has left the world. For the layer and scene cases the ball is picked merely
// to have a body to watch.
INSTANTIATE_TEST_SUITE_P(Callback, PhysicsRemovalTest,
    ::testing::Values(RemovalCase { "RemoveTheBallNode", theBall, removeNode },
        RemovalCase { "DropTheBallBody", theBall, [](Node& ball, Node&) { ball.setPhysicsBody(nullptr); } },
        RemovalCase { "TakeTheBallBodyOutOfTheWorld", theBall,
            [](Node& ball, Node&) { ball.getPhysicsBody()->removeFromWorld(); } },
        RemovalCase { "RemoveTheOtherNode", otherNode, removeNode },
        RemovalCase { "RemoveThePickupTouchedInTheSameStep", otherPickup, removeNode },
        RemovalCase { "RemoveTheLayerHoldingBoth", theBall, [](Node&, Node& layer) { layer.removeFromParent(); } },
        RemovalCase {
            "ReplaceTheScene", theBall, [](Node&, Node&) { Director::instance().replaceScene(Scene::create()); } }),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(PhysicsRemovalTest, ABodyAddedInTheCallbackJoinsAfterTheStep)
{
    // As the game drops a pickup in the path of a ball that hit a wall.
    Node* walls = BallBoard::makeWalls();
    m_scene->addChild(walls);
    Node* ball = addBall(*m_scene, { 621, 1900 });
    // Limits the test to one pickup; another wall hit would otherwise add a second with the same
    // tag and blur the count.
    bool dropped = false;
    listen([&](PhysicsContact& contact) {
        if (!dropped && (contact.getNodeA() == walls || contact.getNodeB() == walls)) {
            m_scene->addChild(
                BallBoard::makePickup(ball->getPhysicsBody()->getPosition() - Vec2(0, 200), 30, targetTag));
            dropped = true;
        }
        return true;
    });
    runFrames(45);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(contactsBetween(ballTag, targetTag), 1);
}

TEST_F(PhysicsRemovalTest, ABallMadeStaticInTheCallbackStopsAndKeepsItsVelocity)
{
    m_scene->addChild(BallBoard::makeBrick(targetPlace, targetTag));
    Node* ball = addBall(*m_scene);
    listen([&](PhysicsContact&) {
        ball->getPhysicsBody()->setDynamic(false);
        return true;
    });
    // One second of simulation, 350 units of free flight, is enough to reach the brick 200 units
    // away.
    runFrames(30);
    const Vec2 stopped = ball->getPhysicsBody()->getPosition();
    runFrames(10);
    EXPECT_EQ(ball->getPhysicsBody()->getPosition(), stopped);
    EXPECT_LT(stopped.y, targetPlace.y);

    // No new velocity is given, so moving down again shows that the bounced velocity outlasted the
    // static spell.
    ball->getPhysicsBody()->setDynamic(true);
    runFrames(10);
    EXPECT_LT(ball->getPhysicsBody()->getPosition().y, stopped.y);
}

} // namespace
} // namespace yb::test
