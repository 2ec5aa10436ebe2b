// Fast-forward and recall: a volley sped up ends in exactly the board, count,
// coins and saved text it ends in at 1; the buttons' rules; a recall ends the
// turn as if every ball had landed.
#include "PlayTestSupport.h"
#include "RandomSource.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "physics/PhysicsBody.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/MenuItemImage.h"

#include <string>
#include <vector>

namespace yb::test {
namespace {

/// A row of bricks, one of pickups (both lasers, a random bounce, two extra
/// balls, a coin) and bricks of larger counts above, with gaps.
constexpr const char* busyBoard = "{\"data\": [[94,1022,4,3],[270,1022,4,3],[972,1022,4,3],[1147,1022,4,3],"
                                  "[94,1197,11,0],[445,1197,12,0],[621,1197,13,0],[796,1197,10,0],"
                                  "[972,1197,14,0],[1147,1197,10,0],[270,1373,5,40],[621,1373,4,25],"
                                  "[796,1548,6,10],[445,1724,4,60],[1147,1724,4,60]]}";
constexpr const char* plainBoard = "{\"data\": [[445,1373,4,5],[621,1373,4,5],[796,1373,4,5]]}";
/// Seeds the rows and random bounces of every run.
constexpr std::uint32_t drawSeed = 4242;
/// A stage late enough for a volley of 500 balls.
constexpr int lateStage = 600;

struct VolleyCase {
    const char* name;
    const char* board;
    int balls;
    int degrees;
};

/// What the store holds once the volley's turn has ended and been tested.
struct SavedGame {
    std::string board;
    int stage = 0;
    int balls = 0;
    int launchX = 0;
    int coins = 0;
    bool operator==(const SavedGame&) const = default;
};

void PrintTo(const SavedGame& saved, std::ostream* out)
{
    *out << "stage " << saved.stage << ", " << saved.balls << " balls from x " << saved.launchX << ", "
         << saved.coins << " coins, " << saved.board;
}

class FastForwardTest : public PlayTest {
protected:
    /// The case's volley, fired at `speed` from the launch on, and the
    /// game the store holds after its turn. Random draws from drawSeed.
    SavedGame savedAfter(const VolleyCase& volley, int speed)
    {
        store().setInt(keys::coinNum, 0);
        GameScene* game = continueGame(volley.board, lateStage, volley.balls);
        RandomSource::useSeed(drawSeed);
        shoot(*game, volley.degrees);
        game->getVolleyControls()->setSpeed(speed);
        EXPECT_EQ(Director::instance().getTimeScale(), speed);
        stepUntilReady(*game, 60 * 600);
        EXPECT_TRUE(game->isReady()) << volley.name << " at " << speed;
        EXPECT_EQ(Director::instance().getTimeScale(), 1) << "the turn's end goes back to 1";
        // The loss-line test stores the board 0.6 s after the descent begins.
        stepFrames(60);
        return { store().getText(keys::brickData, ""), store().getInt(keys::nowStage, 0),
            store().getInt(keys::nowBallCount, 0), store().getInt(keys::firstPositionX, 0),
            store().getInt(keys::coinNum, 0) };
    }

    /// Steps until the volley's buttons show, at most `limit` frames.
    static bool stepUntilShown(const GameScene& game, int limit = 60 * 60)
    {
        for (int frame = 0; frame < limit && !game.getVolleyControls()->isShown(); ++frame) {
            stepFrames(1);
        }
        return game.getVolleyControls()->isShown();
    }

    /// Balls of the volley whose bodies still fly.
    static std::vector<const Node*> flyingBalls(const GameScene& game)
    {
        std::vector<const Node*> balls;
        for (const Node* child : game.getChildren()) {
            const PhysicsBody* body = child->getPhysicsBody();
            if (child->getTag() >= 1 && child->getTag() <= 9999 && body && body->getWorld() != nullptr) {
                balls.push_back(child);
            }
        }
        return balls;
    }

    static void pressKey(KeyCode key)
    {
        Director::instance().getEventDispatcher().dispatchKey(key, true);
        Director::instance().getEventDispatcher().dispatchKey(key, false);
    }
};

class SpeedTableTest : public FastForwardTest, public ::testing::WithParamInterface<VolleyCase> { };

TEST_P(SpeedTableTest, EverySpeedEndsInTheSameSavedGame)
{
    const SavedGame atOne = savedAfter(GetParam(), 1);
    ASSERT_EQ(atOne.stage, lateStage + 1);
    ASSERT_GE(atOne.balls, GetParam().balls);
    for (const int speed : { 2, 4, 8 }) {
        EXPECT_EQ(savedAfter(GetParam(), speed), atOne) << "at " << speed;
    }
}

INSTANTIATE_TEST_SUITE_P(Volleys, SpeedTableTest,
    ::testing::Values(VolleyCase { "oneStraightUp", plainBoard, 1, 90 },
        VolleyCase { "oneIntoTheCorner", busyBoard, 1, 164 },
        VolleyCase { "fiftyIntoTheCorner", busyBoard, 50, 16 },
        VolleyCase { "fiftyThroughThePickups", busyBoard, 50, 75 },
        VolleyCase { "threeHundredThroughThePickups", busyBoard, 300, 62 }),
    [](const ::testing::TestParamInfo<VolleyCase>& param) { return std::string(param.param.name); });

TEST_F(FastForwardTest, ButtonsShowFourSecondsAfterTheLastBallAndCycleTheSpeed)
{
    GameScene* game = continueGame(busyBoard, lateStage, 20);
    RandomSource::useSeed(drawSeed);
    VolleyControls& controls = *game->getVolleyControls();
    EXPECT_FALSE(controls.isShown());
    shoot(*game, 60);
    // 19 launch intervals of 0.07 s, then 4 s of flight.
    const int lastLaunch = 80;
    stepFrames(lastLaunch + 4 * 60 - 2);
    EXPECT_FALSE(controls.isShown());
    pressKey(KeyCode::F);
    EXPECT_EQ(Director::instance().getTimeScale(), 1) << "F does nothing before the button shows";
    stepFrames(4);
    ASSERT_TRUE(controls.isShown());
    for (const int expected : { 2, 4, 8, 1, 2 }) {
        pressKey(KeyCode::F);
        EXPECT_EQ(controls.getSpeed(), expected);
        EXPECT_EQ(Director::instance().getTimeScale(), expected);
    }
    stepUntilReady(*game, 60 * 600);
    EXPECT_FALSE(controls.isShown());
    EXPECT_EQ(Director::instance().getTimeScale(), 1);
}

TEST_F(FastForwardTest, TheSettingOffKeepsThemHidden)
{
    store().setBool(keys::fastForwardShown, false);
    GameScene* game = continueGame(busyBoard, lateStage, 20);
    RandomSource::useSeed(drawSeed);
    shoot(*game, 60);
    stepFrames(60 * 8);
    EXPECT_FALSE(game->getVolleyControls()->isShown());
    pressKey(KeyCode::F);
    pressKey(KeyCode::R);
    EXPECT_EQ(Director::instance().getTimeScale(), 1);
    EXPECT_FALSE(flyingBalls(*game).empty());
}

TEST_F(FastForwardTest, AtTopSpeedFiveHundredBallsStayWithinTheWalls)
{
    GameScene* game = continueGame(busyBoard, lateStage, 500);
    RandomSource::useSeed(drawSeed);
    shoot(*game, 20);
    game->getVolleyControls()->setSpeed(VolleyControls::topSpeed);
    const float width = Director::instance().getVisibleSize().width;
    const float left = (width - GameScene::playfieldWidth) / 2;
    const float right = (width + GameScene::playfieldWidth) / 2;
    const float top = Director::instance().getVisibleSize().height - 207.5f;
    int frames = 0;
    int outside = 0;
    while (!game->isReady() && frames++ < 60 * 300) {
        stepFrames(1);
        for (const Node* ball : flyingBalls(*game)) {
            const Vec2 at = ball->getPhysicsBody()->getPosition();
            if (at.x < left || at.x > right || at.y > top || at.y < 300) {
                ++outside;
            }
        }
    }
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(game->getReturnedBalls(), 500);
}

TEST_F(FastForwardTest, ALossWhileAVolleyFliesSpedUpGoesBackToOne)
{
    // One descent brings this brick below the loss line.
    GameScene* game = continueGame("{\"data\": [[94,671,4,1000]]}", lateStage, 30);
    SDKManager::isHaveVideo = true;
    RandomSource::useSeed(drawSeed);
    shoot(*game, 90);
    stepUntilReady(*game, 60 * 600);
    ASSERT_TRUE(game->isPlaying());
    // Fired before the loss-line test of the turn that just ended.
    shoot(*game, 60);
    game->getVolleyControls()->setSpeed(VolleyControls::topSpeed);
    for (int frame = 0; frame < 60 && game->isPlaying(); ++frame) {
        stepFrames(1);
    }
    ASSERT_FALSE(game->isPlaying());
    EXPECT_FALSE(flyingBalls(*game).empty()) << "the volley still flies";
    EXPECT_EQ(Director::instance().getTimeScale(), 1) << "the revive offer runs at 1";
    EXPECT_FALSE(game->getVolleyControls()->isShown());
}

struct RecallCase {
    const char* name;
    const char* board;
    int degrees;
    /// Frames of flight before the recall, after the buttons show.
    int framesAfterShown;
    /// Whether a ball has landed by then.
    bool anyLanded;
};

class RecallTest : public FastForwardTest, public ::testing::WithParamInterface<RecallCase> { };

TEST_P(RecallTest, RecallEndsTheTurnAsIfEveryBallHadLanded)
{
    const RecallCase& c = GetParam();
    GameScene* game = continueGame(c.board, lateStage, 40);
    store().setInt(keys::coinNum, 0);
    store().flush();
    RandomSource::useSeed(drawSeed);
    const float launchX = game->getLaunchPoint().x;
    shoot(*game, c.degrees);
    ASSERT_TRUE(stepUntilShown(*game));
    stepFrames(c.framesAfterShown);
    ASSERT_FALSE(game->isReady());
    ASSERT_FALSE(flyingBalls(*game).empty());
    ASSERT_EQ(game->getReturnedBalls() > 0, c.anyLanded);
    const float expectedX = game->getLaunchPoint().x;
    if (!c.anyLanded) {
        EXPECT_EQ(expectedX, launchX);
    }
    const int ballsNext = game->getBallCount() + game->getNewBalls();
    const int coinsShown = game->getCoinNumber();
    pressKey(KeyCode::R);
    EXPECT_TRUE(flyingBalls(*game).empty()) << "no ball takes another hit";
    const std::string boardAtRecall = game->boardText();
    stepFrames(11);
    EXPECT_FALSE(game->isReady()) << "the recalled balls are still on their way down";
    EXPECT_EQ(game->boardText(), boardAtRecall);
    stepFrames(2);
    ASSERT_TRUE(game->isReady());
    EXPECT_EQ(game->getReturnedBalls(), 40);
    EXPECT_EQ(game->getBallCount(), ballsNext);
    EXPECT_EQ(game->getLaunchPoint().x, expectedX);
    EXPECT_FALSE(game->getVolleyControls()->isShown());
    stepFrames(60);
    EXPECT_EQ(store().getInt(keys::nowBallCount, 0), ballsNext);
    EXPECT_EQ(store().getInt(keys::firstPositionX, 0), static_cast<int>(expectedX));
    EXPECT_EQ(store().getInt(keys::coinNum, 0), coinsShown);
    EXPECT_EQ(store().getInt(keys::gameAngle, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, RecallTest,
    ::testing::Values(RecallCase { "noneLanded", "{\"data\": []}", 16, 0, false },
        RecallCase { "someLanded", busyBoard, 70, 0, true }, RecallCase { "mostLanded", busyBoard, 70, 30, true }),
    [](const ::testing::TestParamInfo<RecallCase>& param) { return std::string(param.param.name); });

TEST_F(FastForwardTest, NoRecallDuringTheLaunch)
{
    GameScene* game = continueGame(busyBoard, lateStage, 40);
    RandomSource::useSeed(drawSeed);
    shoot(*game, 70);
    stepFrames(30);
    game->recallBalls();
    stepFrames(20);
    EXPECT_FALSE(flyingBalls(*game).empty());
    EXPECT_LT(game->getShotBalls(), 40);
}

} // namespace
} // namespace yb::test
