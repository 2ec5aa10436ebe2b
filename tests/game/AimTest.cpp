// Aiming: the fire zone, the dead zone, the angle convention and its clamps,
// the release, and the keyboard's way to the same aim.
#include "PlayTestSupport.h"
#include "events/EventDispatcher.h"
#include "render/Sprite.h"
#include "scene/Director.h"

#include <cmath>

namespace yb::test {
namespace {

// A board whose data array is empty, handed to continueGame by the tests that need no particular
// board.
constexpr const char* emptyBoard = "{\"data\": []}";

struct AimCase {
    // Becomes the test's suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    /// Where the drag goes, from the launch point.
    Vec2 offset;
    // Whether the touch starts an aim and its release then fires.
    bool fires;
    // Whole degrees after clamping to 15 to 165: 90 is straight up and smaller angles lean left.
    // Not looked at when `fires` is false.
    int angle;
};

class AimTableTest : public PlayTest, public ::testing::WithParamInterface<AimCase> { };

TEST_P(AimTableTest, ADragFromTheLaunchPointAimsOrDoesNot)
{
    GameScene* game = continueGame(emptyBoard);
    ASSERT_NE(game, nullptr);
    // Offsets are taken from the launch point the game reports, so the table does not depend on
    // where that is.
    const Vec2 at = game->getLaunchPoint() + GetParam().offset;
    touch(TouchPhase::Began, at);
    EXPECT_EQ(game->isAiming(), GetParam().fires);
    if (GetParam().fires) {
        EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), static_cast<float>(GetParam().angle));
    }
    // Released where it began, with no move between: the first contact alone has to set the aim.
    touch(TouchPhase::Ended, at);
    EXPECT_EQ(game->getShotBalls(), GetParam().fires ? 1 : 0);
    EXPECT_EQ(game->isReady(), !GetParam().fires);
    if (GetParam().fires) {
        EXPECT_EQ(game->getShootAngle(), GetParam().angle);
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, AimTableTest,
    ::testing::Values(AimCase { "DeadZoneStraightUp", Vec2(0, 40), false, 0 },
        AimCase { "DeadZoneAslant", Vec2(-28, 28), false, 0 },
        AimCase { "JustOutOfTheDeadZone", Vec2(0, 40.5f), true, 90 },
        AimCase { "LevelWithTheLaunchPoint", Vec2(-200, 0), false, 0 },
        AimCase { "BelowTheLaunchPoint", Vec2(150, -20), false, 0 },
        AimCase { "HundredLeftTenUpClampsTo15", Vec2(-100, 10), true, 15 },
        AimCase { "FlatRightClampsTo165", Vec2(300, 10), true, 165 }, AimCase { "StraightUp", Vec2(0, 300), true, 90 },
        AimCase { "UpAndLeft", Vec2(-300, 300), true, 45 }, AimCase { "UpAndRight", Vec2(300, 300), true, 135 },
        AimCase { "SteepLeft", Vec2(-100, 1000), true, 84 }),
    [](const ::testing::TestParamInfo<AimCase>& param) { return std::string(param.param.name); });

// GetDegree gives the raw angle from its second point to its first, without the clamp: 5.71 stays
// below 15 here, and its mirror image is 180 - 5.71 = 174.29.
TEST(GetDegreeTest, NinetyIsStraightUpAndSmallerAnglesLeanLeft)
{
    const Vec2 origin(621, 440);
    EXPECT_NEAR(GameScene::GetDegree(origin + Vec2(0, 100), origin), 90.0, 1e-5);
    EXPECT_NEAR(GameScene::GetDegree(origin + Vec2(-100, 10), origin), 5.7106, 1e-3);
    EXPECT_NEAR(GameScene::GetDegree(origin + Vec2(100, 10), origin), 174.2894, 1e-3);
    // Computed in floats and then divided in double: just above 45, never below.
    const double diagonal = GameScene::GetDegree(origin + Vec2(-100, 100), origin);
    EXPECT_GE(diagonal, 45.0);
    EXPECT_LT(diagonal, 45.0001);
}

class AimTest : public PlayTest { };

TEST_F(AimTest, AReleaseInTheTopBandDoesNotFireAndTheArrowStays)
{
    GameScene* game = continueGame(emptyBoard);
    const Vec2 launch = game->getLaunchPoint();
    touch(TouchPhase::Began, launch + Vec2(-200, 400));
    ASSERT_TRUE(game->isAiming());
    // The top band: y ≥ H − 209 neither moves the aim nor fires.
    touch(TouchPhase::Moved, Vec2(launch.x, 2208 - 209));
    touch(TouchPhase::Ended, Vec2(launch.x, 2208 - 100));
    EXPECT_TRUE(game->isAiming());
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getShotBalls(), 0);
    // Half a second gives a hiding arrow time to shrink; the scale must still be 1.
    stepFrames(30);
    EXPECT_FLOAT_EQ(game->getArrow()->getScale(), 1.0f);

    // A new touch in the zone aims again, from the launch point.
    touch(TouchPhase::Began, launch + Vec2(0, 300));
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 90.0f);
    touch(TouchPhase::Ended, launch + Vec2(0, 300));
    EXPECT_EQ(game->getShotBalls(), 1);
}

// Accepted points set the angle and the release only fires it: 45 is replaced by 60, while the
// later points, the release at 120 among them, change nothing.
TEST_F(AimTest, TheReleaseFiresAtTheLastAcceptedPoint)
{
    GameScene* game = continueGame(emptyBoard);
    const Vec2 launch = game->getLaunchPoint();
    touch(TouchPhase::Began, aimPoint(*game, 45));
    touch(TouchPhase::Moved, aimPoint(*game, 60));
    // A move into the top band is not accepted; nor is the release point.
    touch(TouchPhase::Moved, Vec2(launch.x + 500, 2150));
    touch(TouchPhase::Ended, aimPoint(*game, 120));
    EXPECT_EQ(game->getShootAngle(), 60);
}

TEST_F(AimTest, ADragBackIntoTheDeadZoneHidesTheArrow)
{
    GameScene* game = continueGame(emptyBoard);
    const Vec2 launch = game->getLaunchPoint();
    touch(TouchPhase::Began, launch + Vec2(0, 300));
    ASSERT_TRUE(game->isAiming());
    // (10, 10) is about 14 from the launch point, well inside the radius of 40. Unlike a move into
    // the top band, this ends the aim, so the release has nothing to fire.
    touch(TouchPhase::Moved, launch + Vec2(10, 10));
    EXPECT_FALSE(game->isAiming());
    touch(TouchPhase::Ended, launch + Vec2(10, 10));
    EXPECT_EQ(game->getShotBalls(), 0);
    // The arrow's scale is checked only after half a second, while isAiming() turns false at once.
    stepFrames(30);
    EXPECT_FLOAT_EQ(game->getArrow()->getScale(), 0.0f);
}

TEST_F(AimTest, DuringAVolleyTouchesDoNotAim)
{
    GameScene* game = continueGame(emptyBoard, 5, 3);
    // Starts the volley at 70 degrees; the touch at 100 below must neither begin an aim nor
    // replace that angle.
    shoot(*game, 70);
    ASSERT_FALSE(game->isReady());
    touch(TouchPhase::Began, aimPoint(*game, 100));
    EXPECT_FALSE(game->isAiming());
    touch(TouchPhase::Ended, aimPoint(*game, 100));
    EXPECT_EQ(game->getShootAngle(), 70);
}

TEST_F(AimTest, TheFirstTouchOfANewGameRemovesTheGuideAndAims)
{
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game->getGuide(), nullptr);
    // One touch does both: it removes the guide and starts the aim, so the player need not touch
    // again. The pointer from getGuide() must be fetched anew afterwards.
    touch(TouchPhase::Began, aimPoint(*game, 80));
    EXPECT_EQ(game->getGuide(), nullptr);
    EXPECT_TRUE(game->isAiming());
}

TEST_F(AimTest, ADragWhoseStartWasRefusedAimsFromTheLaunchPoint)
{
    GameScene* game = continueGame(emptyBoard);
    // Begun in the top band, where no aim starts.
    touch(TouchPhase::Began, Vec2(300, 2208 - 100));
    EXPECT_FALSE(game->isAiming());
    touch(TouchPhase::Moved, aimPoint(*game, 90));
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 90.0f);
    touch(TouchPhase::Ended, aimPoint(*game, 90));
    EXPECT_EQ(game->getShootAngle(), 90);
}

TEST_F(AimTest, AFingerHeldThroughAVolleyAimsFromWhereItsFirstBallLanded)
{
    GameScene* game = continueGame(emptyBoard, 5, 1, 400);
    shoot(*game, 50);
    touch(TouchPhase::Began, aimPoint(*game, 100));
    scriptBlankRow(*game);
    stepUntilReady(*game);
    ASSERT_GT(std::abs(game->getLaunchPoint().x - 400), 100) << "the launch point moved";
    touch(TouchPhase::Moved, aimPoint(*game, 120));
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 120.0f);
    touch(TouchPhase::Ended, aimPoint(*game, 120));
    EXPECT_EQ(game->getShootAngle(), 120);
}

// Sends key down and key up with no frame between, so a press turns the aim by its single first
// degree and never by the turning of a held key.
void press(KeyCode key)
{
    Director::instance().getEventDispatcher().dispatchKey(key, true);
    Director::instance().getEventDispatcher().dispatchKey(key, false);
}

TEST_F(AimTest, ArrowKeysTurnTheAimAndSpaceFires)
{
    GameScene* game = continueGame(emptyBoard, 5, 2);
    // With no aim yet, the first arrow key starts one from 90 and turns it at once, to 89. Five
    // presses the other way then give 94.
    press(KeyCode::Left);
    EXPECT_TRUE(game->isAiming());
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 89.0f);
    for (int i = 0; i < 5; ++i) {
        press(KeyCode::Right);
    }
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 94.0f);
    press(KeyCode::Space);
    EXPECT_EQ(game->getShootAngle(), 94);
    EXPECT_EQ(game->getShotBalls(), 1);
    EXPECT_FALSE(game->isReady());
}

TEST_F(AimTest, KeysClampTheAimAndEnterFires)
{
    GameScene* game = continueGame(emptyBoard);
    // 80 presses from 90 would reach 10, so the aim has to stop at 15. Up sets it back to 90, and
    // 80 presses to the right would reach 170 but stop at 165.
    for (int i = 0; i < 80; ++i) {
        press(KeyCode::Left);
    }
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 15.0f);
    press(KeyCode::Up);
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 90.0f);
    for (int i = 0; i < 80; ++i) {
        press(KeyCode::Right);
    }
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 165.0f);
    press(KeyCode::Enter);
    EXPECT_EQ(game->getShootAngle(), 165);
}

TEST_F(AimTest, AHeldArrowKeyGoesOnTurningUntilReleased)
{
    GameScene* game = continueGame(emptyBoard);
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    // The key goes down and stays down: one degree at once, then steady turning as frames pass.
    dispatcher.dispatchKey(KeyCode::Right, true);
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), 91.0f);
    // 45 degrees a second.
    stepFrames(60);
    // 91 + 45 = 136 after one second. A frame turns the aim by 0.75 degrees, so the tolerance
    // allows for one frame more or less.
    EXPECT_NEAR(game->getArrow()->getRotation(), 136.0f, 1.0f);
    dispatcher.dispatchKey(KeyCode::Right, false);
    const float released = game->getArrow()->getRotation();
    stepFrames(30);
    EXPECT_FLOAT_EQ(game->getArrow()->getRotation(), released);
}

TEST_F(AimTest, FireWithoutAnAimDoesNothing)
{
    GameScene* game = continueGame(emptyBoard);
    // Space fires only an aim that a touch or an arrow key has started. Here there is none, so the
    // game stays ready.
    press(KeyCode::Space);
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getShotBalls(), 0);
}

} // namespace
} // namespace yb::test
