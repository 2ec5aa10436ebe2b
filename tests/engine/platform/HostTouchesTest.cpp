#include "platform/HostTouches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yb {
namespace {

constexpr Size frame { 1080, 1920 };
const ViewFit fit = ViewFit::fixedHeight(frame, { 1242, 2208 });

struct HostTouch {
    int pointer;
    TouchPhase phase;
    /// Pixels, origin top-left.
    Vec2 pixel;
};

struct TouchCase {
    std::string name;
    std::vector<HostTouch> touches;
    /// The app leaves the screen after them.
    bool cancelAfter;
    /// Phases and design-unit points that reach the engine.
    std::vector<std::pair<TouchPhase, Vec2>> expected;
};

void PrintTo(const TouchCase& touchCase, std::ostream* out)
{
    *out << touchCase.name;
}

// Pixel (540, 960) is design (621, 1104); (0, 1920) is design (0, 0).
const std::vector<TouchCase> touchCases {
    { "OneFingerDownMovedUp",
        { { 3, TouchPhase::Began, { 540, 960 } }, { 3, TouchPhase::Moved, { 0, 1920 } },
            { 3, TouchPhase::Ended, { 0, 1920 } } },
        false,
        { { TouchPhase::Began, { 621, 1104 } }, { TouchPhase::Moved, { 0, 0 } }, { TouchPhase::Ended, { 0, 0 } } } },
    { "ASecondFingerIsNotSeen",
        { { 0, TouchPhase::Began, { 540, 960 } }, { 1, TouchPhase::Began, { 0, 1920 } },
            { 1, TouchPhase::Moved, { 0, 1920 } }, { 1, TouchPhase::Ended, { 0, 1920 } },
            { 0, TouchPhase::Ended, { 540, 960 } } },
        false, { { TouchPhase::Began, { 621, 1104 } }, { TouchPhase::Ended, { 621, 1104 } } } },
    { "MovesAndEndsWithNoFingerDownAreDropped",
        { { 0, TouchPhase::Moved, { 540, 960 } }, { 0, TouchPhase::Ended, { 540, 960 } },
            { 0, TouchPhase::Cancelled, { 540, 960 } } },
        false, {} },
    { "ASecondBeginCancelsTheTouchWhoseEndWasLost",
        { { 2, TouchPhase::Began, { 0, 1920 } }, { 2, TouchPhase::Began, { 540, 960 } },
            { 2, TouchPhase::Ended, { 540, 960 } } },
        false,
        { { TouchPhase::Began, { 0, 0 } }, { TouchPhase::Cancelled, { 0, 0 } }, { TouchPhase::Began, { 621, 1104 } },
            { TouchPhase::Ended, { 621, 1104 } } } },
    { "LeavingTheScreenCancelsTheTouchWhereItWas",
        { { 5, TouchPhase::Began, { 0, 1920 } }, { 5, TouchPhase::Moved, { 540, 960 } } }, true,
        { { TouchPhase::Began, { 0, 0 } }, { TouchPhase::Moved, { 621, 1104 } },
            { TouchPhase::Cancelled, { 621, 1104 } } } },
    { "LeavingWithNoTouchDownCancelsNothing",
        { { 5, TouchPhase::Began, { 0, 1920 } }, { 5, TouchPhase::Ended, { 0, 1920 } } }, true,
        { { TouchPhase::Began, { 0, 0 } }, { TouchPhase::Ended, { 0, 0 } } } },
};

class HostTouchesTest : public ::testing::TestWithParam<TouchCase> { };

TEST_P(HostTouchesTest, OneTouchAtATimeInDesignUnits)
{
    const TouchCase& touchCase = GetParam();
    HostTouches touches;
    std::vector<InputEvent> out;
    for (const HostTouch& touch : touchCase.touches) {
        touches.translate(touch.pointer, touch.phase, touch.pixel, frame, fit, out);
    }
    if (touchCase.cancelAfter) {
        touches.cancel(out);
    }
    ASSERT_EQ(out.size(), touchCase.expected.size());
    for (std::size_t at = 0; at < out.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(out[at].kind, InputEvent::Kind::Touch);
        EXPECT_EQ(out[at].phase, touchCase.expected[at].first);
        EXPECT_NEAR(out[at].location.x, touchCase.expected[at].second.x, 0.01);
        EXPECT_NEAR(out[at].location.y, touchCase.expected[at].second.y, 0.01);
    }
    EXPECT_FALSE(touches.isTouchDown());
}

INSTANTIATE_TEST_SUITE_P(Sequences, HostTouchesTest, ::testing::ValuesIn(touchCases),
    [](const ::testing::TestParamInfo<TouchCase>& row) { return row.param.name; });

TEST(HostTouches, KnowsTheFourPhaseCodesOnly)
{
    EXPECT_EQ(HostTouches::phaseOf(HostTouches::began), TouchPhase::Began);
    EXPECT_EQ(HostTouches::phaseOf(HostTouches::moved), TouchPhase::Moved);
    EXPECT_EQ(HostTouches::phaseOf(HostTouches::ended), TouchPhase::Ended);
    EXPECT_EQ(HostTouches::phaseOf(HostTouches::cancelled), TouchPhase::Cancelled);
    EXPECT_EQ(HostTouches::phaseOf(4), std::nullopt);
    EXPECT_EQ(HostTouches::phaseOf(-1), std::nullopt);
}

} // namespace
} // namespace yb
