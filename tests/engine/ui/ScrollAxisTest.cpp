/*
 * Drives a one-dimensional scroll position by hand, without a scene: the tests grab, drag and
 * release it or start a timed scroll, then feed it steps of 1/60 s and read the position. Elapsed
 * time is whatever the steps add up to, so step counts are chosen to fall half way or just past
 * the end of a motion. Finished motions are expected on their target, not merely near it.
 */
#include "ui/ScrollAxis.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

constexpr float frame = 1.0f / 60;

/// Content of 1500 in a window of 600: offsets from -900 (top shown) to 0.
class ScrollAxisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_axis.setRange(-900, 0, 600);
        m_axis.jumpTo(-900);
    }

    // Takes a step for every frame begun within `seconds`. Rounding in the summed time may change
    // the count by one, so callers that wait for an end leave a margin.
    void run(float seconds)
    {
        for (float t = 0; t < seconds; t += frame) {
            m_axis.step(frame);
        }
    }

    ScrollAxis m_axis;
};

TEST_F(ScrollAxisTest, DragInRangeFollowsTheFinger)
{
    m_axis.grab();
    m_axis.drag(120);
    m_axis.drag(-20);
    EXPECT_FLOAT_EQ(m_axis.position(), -800);
    m_axis.release(0);
    EXPECT_FALSE(m_axis.isMoving());
}

TEST_F(ScrollAxisTest, DragPastAnEndIsResistedAndBouncesBack)
{
    m_axis.setBounceEnabled(true);
    m_axis.grab();
    // Half of the overshoot is passed on: 100 past the end moves the position by 50.
    m_axis.drag(-100);
    EXPECT_FLOAT_EQ(m_axis.position(), -950);
    m_axis.drag(-10000);
    // Never farther than 40 % of the window past the end.
    EXPECT_FLOAT_EQ(m_axis.position(), -900 - 240);
    m_axis.release(0);
    EXPECT_TRUE(m_axis.isMoving());
    run(ScrollAxis::bounceSeconds + 2 * frame);
    EXPECT_FLOAT_EQ(m_axis.position(), -900);
    EXPECT_FALSE(m_axis.isMoving());
}

TEST_F(ScrollAxisTest, WithoutBounceTheEndsAreHard)
{
    m_axis.setBounceEnabled(false);
    m_axis.grab();
    m_axis.drag(-100);
    EXPECT_FLOAT_EQ(m_axis.position(), -900);
    m_axis.drag(5000);
    EXPECT_FLOAT_EQ(m_axis.position(), 0);
}

TEST_F(ScrollAxisTest, InertiaGlidesAndComesToRestInRange)
{
    m_axis.setBounceEnabled(true);
    m_axis.grab();
    m_axis.release(3000);
    m_axis.step(frame);
    EXPECT_GT(m_axis.position(), -900);
    run(5);
    EXPECT_FALSE(m_axis.isMoving());
    // The glide starts at -900 and is fast enough to cross the whole range, so it ends at the
    // opposite end.
    EXPECT_FLOAT_EQ(m_axis.position(), 0);
}

TEST_F(ScrollAxisTest, InertiaOffStopsAtRelease)
{
    m_axis.setInertiaEnabled(false);
    m_axis.grab();
    m_axis.drag(50);
    m_axis.release(3000);
    EXPECT_FALSE(m_axis.isMoving());
    // The 50 dragged is kept and the release speed is ignored.
    EXPECT_FLOAT_EQ(m_axis.position(), -850);
}

TEST_F(ScrollAxisTest, GrabStopsAGlide)
{
    m_axis.release(3000);
    m_axis.step(frame);
    m_axis.grab();
    const float held = m_axis.position();
    run(1);
    EXPECT_FLOAT_EQ(m_axis.position(), held);
}

struct TimedCase {
    bool attenuated;
    // Position expected after half the duration, on the way from 0 to -900.
    float atHalfTime;
};

class ScrollAxisTimedTest : public ScrollAxisTest, public ::testing::WithParamInterface<TimedCase> { };

TEST_P(ScrollAxisTimedTest, TimedScrollLandsExactlyOnTime)
{
    m_axis.jumpTo(0);
    m_axis.scrollTo(-900, 0.5f, GetParam().attenuated);
    // 15 steps are 0.25 s, half the duration. The 16 below make 31, one more than the 30 needed,
    // so rounding cannot leave the scroll short.
    for (int i = 0; i < 15; ++i) {
        m_axis.step(frame);
    }
    EXPECT_NEAR(m_axis.position(), GetParam().atHalfTime, 1.0f);
    for (int i = 0; i < 16; ++i) {
        m_axis.step(frame);
    }
    EXPECT_FLOAT_EQ(m_axis.position(), -900);
    EXPECT_FALSE(m_axis.isMoving());
}

// Attenuated: 1 - (1 - t)^3 at t = 0.5 is 0.875 of the way.
INSTANTIATE_TEST_SUITE_P(
    Curves, ScrollAxisTimedTest, ::testing::Values(TimedCase { false, -450 }, TimedCase { true, -787.5f }));

TEST_F(ScrollAxisTest, TargetsOutsideTheRangeAreClamped)
{
    // The axis already rests at -900, the clamped target, so this scroll must leave it there.
    m_axis.scrollTo(-5000, 0.1f, false);
    run(0.2f);
    EXPECT_FLOAT_EQ(m_axis.position(), -900);
    m_axis.jumpTo(400);
    EXPECT_FLOAT_EQ(m_axis.position(), 0);
}

} // namespace
} // namespace yb
