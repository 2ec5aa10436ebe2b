/*
 * Plays the game in tests by writing a saved game to the store, starting from it, and sending
 * touches through the director's dispatcher. A shot is a press and release at a point worked out
 * from the launch point, after which frames are stepped until the game is ready again.
 */
#include "PlayTestSupport.h"

#include "SDKManager.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <cmath>

namespace yb::test {

void PlayTest::TearDown()
{
    SDKManager::isHaveVideo = false;
    GameTest::TearDown();
}

GameScene* PlayTest::continueGame(const std::string& board, int stage, int balls, int launchX)
{
    // The saved game must be complete and flushed before runGame, which starts from it.
    store().setText(keys::brickData, board);
    store().setInt(keys::nowStage, stage);
    store().setInt(keys::nowBallCount, balls);
    store().setInt(keys::firstPositionX, launchX);
    store().flush();
    return runGame();
}

GameScene* PlayTest::runningGame()
{
    return gameLayerOf(Director::instance().getRunningScene());
}

void PlayTest::touch(TouchPhase phase, Vec2 location)
{
    Director::instance().getEventDispatcher().dispatchTouch(phase, location);
}

void PlayTest::pressAndRelease(Vec2 at)
{
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
}

Vec2 PlayTest::aimPoint(const GameScene& game, int degrees)
{
    // Angles run from the left, hence the minus on x. For 30 the angle is 30.5 degrees, a point
    // about 258 left and 152 up. The extra half keeps rounding errors from slipping to the
    // neighbouring degree.
    const double radians = (degrees + 0.5) * 3.14159265358979 / 180;
    const Vec2 from = game.getLaunchPoint();
    return { from.x - 300 * static_cast<float>(std::cos(radians)),
        from.y + 300 * static_cast<float>(std::sin(radians)) };
}

void PlayTest::shoot(const GameScene& game, int degrees)
{
    pressAndRelease(aimPoint(game, degrees));
}

int PlayTest::stepUntilReady(const GameScene& game, int limit)
{
    int frames = 0;
    while (!game.isReady() && frames < limit) {
        stepFrames(1);
        ++frames;
    }
    // Equal to the limit when the turn did not end in time, and 0 if the game was ready at once.
    return frames;
}

void PlayTest::scriptBlankRow(const GameScene& game)
{
    // Pickup column 0, coin column 1; every ordinary cell draws blank.
    scriptDraws({ 0, 0, 0, 0, 0, 0, 0 });
    const int stage = game.getStage() + 1;
    // Such a row takes one draw more. From stage 4 the next is 5, odd and 5 % 3 = 2, so it is
    // added; from 6 the next is 7, and 7 % 3 = 1 leaves it out.
    if (stage % 2 != 0 && stage % 3 != 1) {
        scriptDraws({ 0 });
    }
}

} // namespace yb::test
