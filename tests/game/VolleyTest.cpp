// The volley: the balls' velocities, the launch interval and the count label,
// the one-ball volley, and the volley fired again after the program stopped.
#include "PlayTestSupport.h"
#include "SettingsKeys.h"
#include "physics/PhysicsBody.h"
#include "render/Sprite.h"
#include "text/BitmapLabel.h"

#include <vector>

namespace yb::test {
namespace {

constexpr const char* emptyBoard = "{\"data\": []}";

/// The ball of the running volley with launch number `tag`, or null.
const Node* flyingBall(const GameScene& game, int tag)
{
    const Node* ball = game.getChildByTag(tag);
    // The waiting ball can carry the same tag but has no physics body, which is how the two are
    // told apart.
    return ball && ball->getPhysicsBody() ? ball : nullptr;
}

// Angles count from the left, and the speed is 350: at 15 degrees x is -350 * cos 15 = -338.07 and
// y is 350 * sin 15 = 90.59.
struct LaunchCase {
    int degrees;
    Vec2 velocity;
};

class LaunchTest : public PlayTest, public ::testing::WithParamInterface<LaunchCase> { };

TEST_P(LaunchTest, BallsLeaveAtTheSpeedOfTheAngle)
{
    GameScene* game = continueGame(emptyBoard);
    shoot(*game, GetParam().degrees);
    ASSERT_EQ(game->getShootAngle(), GetParam().degrees);
    // No frame has been stepped: the first ball leaves within the shot itself, so it still sits on
    // the launch point.
    const Node* ball = flyingBall(*game, 1);
    ASSERT_NE(ball, nullptr);
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    EXPECT_NEAR(velocity.x, GetParam().velocity.x, 0.01);
    EXPECT_NEAR(velocity.y, GetParam().velocity.y, 0.01);
    EXPECT_EQ(ball->getPosition(), game->getLaunchPoint());
    EXPECT_EQ(ball->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(ball->getLocalZOrder(), 5);
    const PhysicsBody* body = ball->getPhysicsBody();
    // The balls' own category, 8, is in neither of the two masks below, so balls do not bounce off
    // one another.
    EXPECT_EQ(body->getCategoryBitmask(), 8u);
    EXPECT_EQ(body->getContactTestBitmask(), 2u);
    EXPECT_EQ(body->getCollisionBitmask(), 1u);
    EXPECT_FALSE(body->isGravityEnabled());
}

INSTANTIATE_TEST_SUITE_P(Angles, LaunchTest,
    ::testing::Values(LaunchCase { 15, Vec2(-338.07f, 90.59f) }, LaunchCase { 90, Vec2(0, 350) },
        LaunchCase { 165, Vec2(338.07f, 90.59f) }),
    [](const ::testing::TestParamInfo<LaunchCase>& param) { return std::to_string(param.param.degrees); });

class VolleyTest : public PlayTest { };

TEST_F(VolleyTest, FiftyBallsCountDownAndLaunchIn343Seconds)
{
    GameScene* game = continueGame(emptyBoard, 50, 50);
    shoot(*game, 90);
    std::vector<std::string> labels { game->getBallCountLabel()->getString() };
    int frames = 0;
    while (game->getShotBalls() < 50 && frames < 400) {
        stepFrames(1);
        ++frames;
        if (labels.back() != game->getBallCountLabel()->getString()) {
            labels.push_back(game->getBallCountLabel()->getString());
        }
    }
    // 49 intervals of 0.07 s: 205.8 frames.
    EXPECT_GE(frames, 205);
    EXPECT_LE(frames, 207);
    ASSERT_EQ(labels.size(), 50u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i], "x" + std::to_string(49 - static_cast<int>(i)));
    }
    stepFrames(20);
    EXPECT_FLOAT_EQ(game->getBallCountLabel()->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(game->getBallCountLabel()->getScaleX(), 0.6f);
}

TEST_F(VolleyTest, TheShotMarkerStandsForTheBallsStillToGo)
{
    GameScene* game = continueGame(emptyBoard, 5, 3);
    shoot(*game, 90);
    // The marker is recognised by its z-order of 0; flying balls have 5. Another child placed at 0
    // would spoil the count.
    const auto markers = [game] {
        int count = 0;
        for (const Node* child : game->getChildren()) {
            count += child->getLocalZOrder() == 0 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(markers(), 1);
    // The third and last ball is due after 2 * 4.2 = 8.4 frames, and the marker goes with it.
    stepFrames(10);
    EXPECT_EQ(game->getShotBalls(), 3);
    EXPECT_EQ(markers(), 0);
}

TEST_F(VolleyTest, AOneBallVolleyRemovesItsMarkerAtOnceAndSquashesTheLabel)
{
    // The default ball count is one, so the first launch is also the last and everything due at
    // the end of launching happens within the shot.
    GameScene* game = continueGame(emptyBoard);
    const Vec2 launch = game->getLaunchPoint();
    shoot(*game, 90);
    EXPECT_EQ(game->getShotBalls(), 1);
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x0");
    for (const Node* child : game->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 0) << "a shot marker is left";
    }
    // The waiting ball is gone; the flying ball took its tag.
    EXPECT_EQ(flyingBall(*game, 1)->getPosition(), launch);
    stepFrames(19);
    EXPECT_FLOAT_EQ(game->getBallCountLabel()->getScaleY(), 0.0f);
}

TEST_F(VolleyTest, TheAngleIsStoredAtTheStartAndClearedWithTheBoardItsTurnEndsIn)
{
    GameScene* game = continueGame(emptyBoard, 5, 2);
    shoot(*game, 33);
    EXPECT_EQ(reopenStore()->getInt(keys::gameAngle, 0), 33);
    scriptBlankRow(*game);
    stepUntilReady(*game);
    EXPECT_EQ(reopenStore()->getInt(keys::gameAngle, -1), 33) << "until its board is stored";
    stepFrames(40);
    EXPECT_EQ(reopenStore()->getInt(keys::gameAngle, -1), 0);
    EXPECT_EQ(reopenStore()->getInt(keys::nowStage, 0), 6);
}

TEST_F(VolleyTest, AnInterruptedVolleyIsFiredAgainBeforeAnyTouch)
{
    // Set before the game is made, which reads it at its start.
    store().setInt(keys::gameAngle, 40);
    GameScene* game = continueGame(emptyBoard, 5, 4, 300);
    EXPECT_FALSE(game->isReady());
    EXPECT_EQ(game->getShootAngle(), 40);
    // One of the four balls is out before any frame or touch; the others follow at the usual
    // interval.
    EXPECT_EQ(game->getShotBalls(), 1);
    const Node* ball = flyingBall(*game, 1);
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 300);
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    // 350 * cos 40 = 268.12 to the left and 350 * sin 40 = 224.98 upwards, the same speed as a
    // volley fired by hand.
    EXPECT_NEAR(velocity.x, -268.12, 0.01);
    EXPECT_NEAR(velocity.y, 224.98, 0.01);
}

TEST_F(VolleyTest, AStoredBallCountBelowOneStillFiresAndEndsTheTurn)
{
    GameScene* game = continueGame(emptyBoard, 5, 0);
    // A stored 0 is raised to 1: the landing of the last ball ends the turn, so a volley without
    // balls would have no end.
    EXPECT_EQ(game->getBallCount(), 1);
    shoot(*game, 80);
    scriptBlankRow(*game);
    stepUntilReady(*game);
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getStage(), 6);
}

} // namespace
} // namespace yb::test
