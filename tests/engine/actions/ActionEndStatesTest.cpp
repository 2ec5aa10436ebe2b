#include "ActionTestFixture.h"

#include <functional>

namespace yb {
namespace {

using test::ActionTest;

// The defaults describe an untouched node, so {} in the table means "nothing changed". Rows fill
// the fields in order: { {}, 1, 1, 0, 7 } differs from the defaults only in its opacity of 7.
struct NodeState {
    Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    std::uint8_t opacity = 255;
};

void apply(Node& node, const NodeState& state)
{
    node.setPosition(state.position);
    node.setScale(state.scaleX, state.scaleY);
    node.setRotation(state.rotation);
    node.setOpacity(state.opacity);
}

void expectState(const Node& node, const NodeState& state)
{
    // Exact: an action lands on its end value, not next to it.
    EXPECT_EQ(node.getPosition(), state.position);
    EXPECT_EQ(node.getScaleX(), state.scaleX);
    EXPECT_EQ(node.getScaleY(), state.scaleY);
    EXPECT_EQ(node.getRotation(), state.rotation);
    EXPECT_EQ(node.getOpacity(), state.opacity);
}

struct EndStateCase {
    const char* name;
    // A factory rather than an action, because the table is built before any test's SetUp has run;
    // the test body makes the action when it needs it.
    std::function<Action*()> make;
    NodeState start;
    NodeState end;
};

std::string caseName(const ::testing::TestParamInfo<EndStateCase>& info)
{
    return info.param.name;
}

class ActionEndStateTest : public ActionTest, public ::testing::WithParamInterface<EndStateCase> { };

TEST_P(ActionEndStateTest, EndsExactlyAtItsEndState)
{
    const EndStateCase& c = GetParam();
    apply(*m_node, c.start);
    Action* action = c.make();
    m_node->runAction(action);
    // Two spare frames make sure that rounding to whole frames can't leave the action unfinished.
    // The duration is read before stepping, while the action is still running.
    runFor(action->duration() + 2 * frameTime);
    expectState(*m_node, c.end);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

using namespace actions;
// Neither 100.3 nor -7.7 has an exact float form, so an end computed as start plus difference
// could miss it by a rounding step, and the exact comparison would fail.
const Vec2 odd(100.3f, -7.7f);

// Where a row's end isn't simply the action's argument, it follows from the start. In
// rotateToShortWay the node turns 20 degrees up through 360, yet must finish on 10 and not on 370.
INSTANTIATE_TEST_SUITE_P(Actions, ActionEndStateTest,
    ::testing::Values(EndStateCase { "moveTo", [] { return moveTo(0.5f, odd); }, { { 0.1f, 0.2f } }, { odd } },
        EndStateCase { "moveBy",
            [] {
                return moveBy(0.5f, { 10, 20 });
            },
            { { 1, 2 } }, { { 11, 22 } } },
        EndStateCase { "scaleTo", [] { return scaleTo(0.3f, 2); }, {}, { {}, 2, 2 } },
        EndStateCase { "scaleToXY", [] { return scaleTo(0.3f, 2, 0.5f); }, { {}, 0, 0 }, { {}, 2, 0.5f } },
        EndStateCase { "scaleBy", [] { return scaleBy(0.3f, 2); }, { {}, 1.5f, 1.5f }, { {}, 3, 3 } },
        EndStateCase { "scaleByReversed",
            [] {
                // From 1.5 the scales grow to 3 and 6, and the reverse must bring both back.
                // Factors of 2 and 4 undo without any float rounding, so the exact comparison
                // holds.
                return sequence({ scaleBy(0.2f, 2, 4), scaleBy(0.2f, 2, 4)->reverse() });
            },
            { {}, 1.5f, 1.5f }, { {}, 1.5f, 1.5f } },
        EndStateCase { "rotateToShortWay", [] { return rotateTo(0.4f, 10); }, { {}, 1, 1, 350 }, { {}, 1, 1, 10 } },
        EndStateCase { "rotateBy", [] { return rotateBy(0.4f, -45); }, { {}, 1, 1, 30 }, { {}, 1, 1, -15 } },
        EndStateCase { "fadeIn", [] { return fadeIn(0.2f); }, { {}, 1, 1, 0, 0 }, { {}, 1, 1, 0, 255 } },
        EndStateCase { "fadeOut", [] { return fadeOut(0.2f); }, {}, { {}, 1, 1, 0, 0 } },
        EndStateCase { "fadeOutReversed",
            [] {
                return sequence({ fadeOut(0.2f), fadeOut(0.2f)->reverse() });
            },
            {}, {} },
        EndStateCase { "fadeTo", [] { return fadeTo(0.2f, 100); }, {}, { {}, 1, 1, 0, 100 } },
        EndStateCase { "delay", [] { return delay(0.2f); }, { { 5, 5 }, 2, 3, 4, 5 }, { { 5, 5 }, 2, 3, 4, 5 } },
        EndStateCase { "bezierTo",
            [] {
                // The last point is an absolute position, so the start at (3, 3) doesn't shift the
                // end.
                return bezierTo(0.5f, { { 0, 300 }, { 200, 300 }, odd });
            },
            { { 3, 3 } }, { odd } },
        EndStateCase { "bezierBy",
            [] {
                // Here the points are offsets from the start: (3, 3) plus (50, -20) gives (53,
                // -17).
                return bezierBy(0.5f, { { 0, 300 }, { 200, 300 }, { 50, -20 } });
            },
            { { 3, 3 } }, { { 53, -17 } } },
        EndStateCase { "easeBackOut", [] { return easeBackOut(moveTo(0.3f, odd)); }, {}, { odd } },
        EndStateCase { "easeSineIn", [] { return easeSineIn(moveTo(0.3f, odd)); }, {}, { odd } },
        EndStateCase { "easeSineOut", [] { return easeSineOut(moveTo(0.3f, odd)); }, {}, { odd } },
        EndStateCase { "easeSineInOut", [] { return easeSineInOut(fadeTo(0.3f, 7)); }, {}, { {}, 1, 1, 0, 7 } },
        EndStateCase { "sequence",
            [] {
                return sequence({ moveBy(0.2f, { 1, 1 }), scaleTo(0.2f, 3) });
            },
            {}, { { 1, 1 }, 3, 3 } },
        EndStateCase { "spawn",
            [] {
                // The parts differ in length: the move is over at 0.2 s and its end position must
                // hold while the fade runs on to 0.4 s.
                return spawn({ moveTo(0.2f, odd), fadeOut(0.4f) });
            },
            {}, { odd, 1, 1, 0, 0 } },
        EndStateCase { "repeat", [] { return repeat(moveBy(0.1f, { 10, 0 }), 3); }, {}, { { 30, 0 } } },
        EndStateCase {
            "repeatReversed", [] { return repeat(moveBy(0.1f, { 10, 0 }), 3)->reverse(); }, {}, { { -30, 0 } } },
        EndStateCase { "sequenceReversed",
            [] { return sequence({ moveBy(0.1f, { 10, 0 }), rotateBy(0.1f, 90) })->reverse(); }, {},
            { { -10, 0 }, 1, 1, -90 } }),
    caseName);

/// Samples the x of a node moved from 0 to 1000 in one second at progress 0.25, 0.5 and 0.75.
std::vector<float> sampleCurve(Node& node, Action* action)
{
    // The action must last one second for the 0.25 s steps to hit these fractions. It is not
    // stopped on return, so on the same node it finishes during the next call's first step, where
    // the newer action's position has to be the one that remains.
    node.setPosition(0, 0);
    node.runAction(action);
    std::vector<float> samples;
    for (int i = 0; i < 3; ++i) {
        Director::instance().mainLoop(0.25f);
        samples.push_back(node.getPositionX());
    }
    return samples;
}

TEST_F(ActionTest, EasingCurvesReshapeProgress)
{
    // Makes a new move for each curve, since an action that is still running can't be started
    // again.
    const auto move = [] { return moveTo(1, { 1000, 0 }); };
    const auto near = [](const std::vector<float>& actual, const std::vector<float>& expected) {
        // A fatal check leaves only this lambda, which is enough to keep the loop from indexing
        // past the end of expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 0.05f) << "sample " << i;
        }
    };
    near(sampleCurve(*m_node, move()), { 250, 500, 750 });
    // 1 - cos(t * 90 degrees): at t = 0.25 that is 1 - cos(22.5) = 0.07612, or x = 76.120.
    near(sampleCurve(*m_node, easeSineIn(move())), { 76.120f, 292.893f, 617.317f });
    // sin(t * 90 degrees): at t = 0.25 that is sin(22.5) = 0.382683.
    near(sampleCurve(*m_node, easeSineOut(move())), { 382.683f, 707.107f, 923.880f });
    // (1 - cos(t * 180 degrees)) / 2: 0.146447 at a quarter, and symmetrical about the middle.
    near(sampleCurve(*m_node, easeSineInOut(move())), { 146.447f, 500, 853.553f });
    // Back-out passes the target (by about 10 %) before settling on it.
    near(sampleCurve(*m_node, easeBackOut(move())), { 817.410f, 1087.697f, 1064.137f });
}

TEST_F(ActionTest, RotateToTakesTheShorterWayRound)
{
    m_node->setRotation(350);
    m_node->runAction(rotateTo(1, 10));
    Director::instance().mainLoop(0.5f);
    // The turn runs from 350 to 370, so halfway is 360; the value is not wrapped to 0 on the way.
    EXPECT_FLOAT_EQ(m_node->getRotation(), 360);
    m_node->setRotation(10);
    // The first turn is only half done and would otherwise go on setting the rotation beside the
    // second.
    m_node->stopAllActions();
    m_node->runAction(rotateTo(1, 350));
    Director::instance().mainLoop(0.5f);
    // Going down from 10 to -10 is 20 degrees, against 340 going up, so halfway is 0.
    EXPECT_FLOAT_EQ(m_node->getRotation(), 0);
}

TEST_F(ActionTest, AnExactHalfTurnGoesClockwise)
{
    struct HalfTurn {
        float from;
        float to;
        float halfway;
    };
    // Positive degrees are clockwise: a half turn, which is as short either
    // way, is taken the positive way, wherever it starts.
    const HalfTurn turns[]
        = { { 0, 180, 90 }, { 180, 360, 270 }, { 180, 0, 270 }, { 90, -90, 180 }, { 360, 180, 450 } };
    for (const HalfTurn& turn : turns) {
        m_node->stopAllActions();
        m_node->setRotation(turn.from);
        m_node->runAction(rotateTo(1, turn.to));
        Director::instance().mainLoop(0.5f);
        EXPECT_FLOAT_EQ(m_node->getRotation(), turn.halfway) << turn.from << " to " << turn.to;
        Director::instance().mainLoop(0.5f);
        EXPECT_FLOAT_EQ(m_node->getRotation(), turn.to) << turn.from << " to " << turn.to;
    }
}

TEST_F(ActionTest, BezierFollowsTheStandardCubicFromTheStartPosition)
{
    m_node->setPosition(10, 10);
    m_node->runAction(bezierBy(1, { { 0, 100 }, { 100, 100 }, { 100, 0 } }));
    Director::instance().mainLoop(0.5f);
    // B(1/2) = 3/8 c1 + 3/8 c2 + 1/8 end, added to the start.
    EXPECT_FLOAT_EQ(m_node->getPositionX(), 10 + 37.5f + 12.5f);
    // Both control points have y = 100 and the end has 0, so 37.5 + 37.5 = 75 is added.
    EXPECT_FLOAT_EQ(m_node->getPositionY(), 10 + 75);

    Node* other = Node::create();
    m_scene->addChild(other);
    other->setPosition(100, 0);
    other->runAction(bezierTo(1, { { 100, 100 }, { 200, 100 }, { 200, 0 } }));
    Director::instance().mainLoop(0.25f);
    // Relative to the start: c1 (0, 100), c2 (100, 100), end (100, 0) at t = 1/4.
    // B(1/4) = 27/64 c1 + 9/64 c2 + 1/64 end.
    EXPECT_NEAR(other->getPositionX(), 100 + 15.625f, 1e-3);
    // 42.1875 from c1 plus 14.0625 from c2; the end and the start both have y = 0.
    EXPECT_NEAR(other->getPositionY(), 56.25f, 1e-3);
}

TEST_F(ActionTest, ReverseOfWhatCannotBeUndoneIsNull)
{
    EXPECT_EQ(moveTo(1, { 1, 1 })->reverse(), nullptr);
    EXPECT_EQ(scaleTo(1, 2)->reverse(), nullptr);
    // Undoing a scale by 0 would need a division by zero.
    EXPECT_EQ(scaleBy(1, 0)->reverse(), nullptr);
    EXPECT_EQ(fadeTo(1, 9)->reverse(), nullptr);
    // One part that can't be reversed makes the whole sequence irreversible, although moveBy alone
    // could be.
    EXPECT_EQ(sequence({ moveBy(1, { 1, 0 }), moveTo(1, { 0, 0 }) })->reverse(), nullptr);
    EXPECT_EQ(removeSelf()->reverse(), nullptr);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart)
{
    bool after = false;
    Action* spawned = spawn({ moveBy(0.2f, { 10, 0 }), delay(0.5f) });
    EXPECT_FLOAT_EQ(spawned->duration(), 0.5f);
    m_node->runAction(sequence({ spawned, call([&] { after = true; }) }));
    // At 0.45 s the move has long ended at x = 10, but the 0.5 s delay holds the sequence back.
    // Another 0.1 s carries it past the end of the spawn.
    runFor(0.45);
    EXPECT_EQ(m_node->getPositionX(), 10);
    EXPECT_FALSE(after);
    runFor(0.1);
    EXPECT_TRUE(after);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes)
{
    int calls = 0;
    Action* repeated = repeat(sequence({ delay(0.1f), call([&] { ++calls; }) }), 5);
    EXPECT_FLOAT_EQ(repeated->duration(), 0.5f);
    m_node->runAction(repeated);
    // Four times the 0.5 s needed, so a sixth call would show up.
    runFor(2);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoing)
{
    int calls = 0;
    int everyFrame = 0;
    Action* forever = repeatForever(sequence({ delay(0.1f), call([&] { ++calls; }) }));
    // A negative duration marks an action that has no end.
    EXPECT_LT(forever->duration(), 0);
    m_node->runAction(forever);
    m_node->runAction(repeatForever(call([&] { ++everyFrame; })));
    // 65 frames are 1.083 s: ten periods of 0.1 s are complete and the eleventh is due only at 1.1
    // s. The repeated call takes no time, so it has to be held to one run per frame or the step
    // would never return.
    stepFrames(65);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(everyFrame, 65);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTest, EmptyOrNullPartsFinishAtOnce)
{
    bool done = false;
    // Each part takes no time, so the final call is reached in the first frame. Repeating zero
    // times must not apply the (5, 5) move even once.
    m_node->runAction(
        sequence({ sequence({}), spawn({ nullptr }), repeat(moveBy(1, { 5, 5 }), 0), call([&] { done = true; }) }));
    stepFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(m_node->getPosition(), Vec2());
    // A null part of a spawn is skipped, but a repeat has nothing else to run and so gives null
    // itself.
    EXPECT_EQ(repeat(nullptr, 2), nullptr);
}

TEST_F(ActionTest, CloneRunsOnAnotherNodeIndependently)
{
    Action* original = sequence({ moveBy(0.2f, { 10, 0 }), scaleTo(0.1f, 2) });
    Node* other = Node::create();
    m_scene->addChild(other);
    m_node->runAction(original);
    runFor(0.1);
    // Cloned when the original is halfway through its move. The copy must start afresh: had it
    // taken over the progress, the other node would not travel the full 10 units.
    other->runAction(original->clone());
    runFor(0.5);
    EXPECT_EQ(m_node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 10);
    EXPECT_EQ(other->getScale(), 2);
}

TEST_F(ActionTest, EasingSomethingUntimedIsRefusedAndRunsUneased)
{
    Action* inner = sequence({ moveBy(0.1f, { 10, 0 }) });
    // The sequence comes back unwrapped, with one assertion recorded, so a caller can still run
    // the result. A sequence is refused even when its only part is a timed move.
    EXPECT_EQ(easeSineIn(inner), inner);
    EXPECT_EQ(takeAssertions().size(), 1u);
    m_node->runAction(inner);
    runFor(0.2);
    EXPECT_EQ(m_node->getPositionX(), 10);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    Action* tagged = moveBy(1, { 100, 0 });
    tagged->setTag(7);
    m_node->runAction(tagged);
    m_node->runAction(fadeOut(1));
    EXPECT_EQ(m_node->getActionByTag(7), tagged);
    EXPECT_EQ(m_node->getActionByTag(8), nullptr);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 2u);
    m_node->stopActionByTag(7);
    EXPECT_EQ(m_node->getActionByTag(7), nullptr);
    // Stopping clears the target as well as ending the lookup by tag.
    EXPECT_EQ(tagged->getTarget(), nullptr);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RunningAnActionTwiceIsRefused)
{
    Action* move = moveBy(1, { 100, 0 });
    m_node->runAction(move);
    Node* other = Node::create();
    m_scene->addChild(other);
    // An action serves one node at a time. The second start records an assertion and changes
    // nothing: the first node stays the target. Running the same motion on two nodes takes a
    // clone().
    other->runAction(move);
    EXPECT_EQ(takeAssertions().size(), 1u);
    EXPECT_EQ(move->getTarget(), m_node);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace yb
