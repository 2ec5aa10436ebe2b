// Long runs of the game's board: balls keep their speed and stay inside, and
// a run repeats exactly.

#include "support/BallBoard.h"
#include "PhysicsFixture.h"

#include "physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace yb::test {
namespace {

using PhysicsBounceTest = PhysicsFixture;

constexpr float frame60 = 1.0f / 60;
constexpr float frame30 = 1.0f / 30;

float speedOf(const Node* ball)
{
    return ball->getPhysicsBody()->getVelocity().length();
}

TEST_F(PhysicsBounceTest, FiveHundredBallsKeepTheirSpeedAndStayInside)
{
    listen();
    const BallBoard board(*m_scene, ballStarts(500, 7));
    constexpr int frames = 10000;
    constexpr int checkEvery = 100;
    for (int done = 0; done < frames; done += checkEvery) {
        runFrames(checkEvery);
        for (const Node* ball : board.balls()) {
            ASSERT_TRUE(BoardLayout::isInPlay(ball->getPhysicsBody()->getPosition()))
                << "ball " << ball->getTag() << " escaped by frame " << done + checkEvery;
        }
    }
    double total = 0;
    for (const Node* ball : board.balls()) {
        const float speed = speedOf(ball);
        total += speed;
        EXPECT_NEAR(speed, BoardLayout::ballSpeed, BoardLayout::ballSpeed * 0.01f) << "ball " << ball->getTag();
    }
    const double mean = total / static_cast<double>(board.balls().size());
    EXPECT_NEAR(mean, BoardLayout::ballSpeed, BoardLayout::ballSpeed * 0.001);
    // The balls really bounced off bricks and walls all along.
    EXPECT_GT(m_contacts.size(), 50000u);
}

struct Trace {
    std::vector<Vec2> positions;
    std::vector<std::pair<int, int>> contacts;
    std::uint64_t steps = 0;
};

class PhysicsDeterminismTest : public PhysicsFixture {
protected:
    /// A fresh seeded board run for `frames` frames of `dt` seconds, with
    /// every ball's place sampled every `sampleEvery` frames.
    Trace run(float dt, int frames, int sampleEvery)
    {
        startScene();
        listen();
        const BallBoard board(*m_scene, ballStarts(120, 42));
        Trace trace;
        for (int frame = 1; frame <= frames; ++frame) {
            runFrames(1, dt);
            if (frame % sampleEvery == 0) {
                for (const Node* ball : board.balls()) {
                    trace.positions.push_back(ball->getPhysicsBody()->getPosition());
                }
            }
        }
        trace.contacts = m_contacts;
        trace.steps = m_world->getStepCount();
        return trace;
    }
};

TEST_F(PhysicsDeterminismTest, TheSameSeededRunRepeatsBitForBit)
{
    const Trace first = run(frame60, 600, 10);
    const Trace second = run(frame60, 600, 10);
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_EQ(first.contacts, second.contacts);
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        ASSERT_EQ(first.positions[i], second.positions[i]) << "sample " << i;
    }
}

TEST_F(PhysicsDeterminismTest, FrameLengthDoesNotChangeTheRun)
{
    // Sampled at the same moments: every 2nd frame of 1/60 s, every frame of 1/30 s.
    const Trace short60 = run(frame60, 600, 2);
    const Trace long30 = run(frame30, 300, 1);
    EXPECT_EQ(short60.steps, long30.steps);
    EXPECT_EQ(short60.contacts, long30.contacts);
    ASSERT_EQ(short60.positions.size(), long30.positions.size());
    for (std::size_t i = 0; i < short60.positions.size(); ++i) {
        ASSERT_EQ(short60.positions[i], long30.positions[i]) << "sample " << i;
    }
}

} // namespace
} // namespace yb::test
