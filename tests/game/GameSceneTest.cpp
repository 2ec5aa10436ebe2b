// The game scene: its physics world and walls, the order in which a new
// scene reads the stored game, the HUD, the descent and the coin label.
#include "BoardReading.h"
#include "GameTestSupport.h"
#include "MainScene.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"
#include "ui/Menu.h"

#include <vector>

namespace yb::test {
namespace {

/// Draws for a first row of a new game: extra ball in column 0, coin in
/// column 1, plain bricks in columns 2 … 6.
constexpr std::initializer_list<std::uint32_t> fullFirstRow = { 0, 0, 20, 20, 20, 20, 20 };
// The height at which a new row is created, 1899.5. One descent of 175.5 then takes it to 1724.
constexpr float newRowY = 2208 - 308.5f;

class GameSceneTest : public GameTest { };

TEST_F(GameSceneTest, TheSceneHasAFastWorldAndTheWallOutline)
{
    // Building the scene of a new game already makes the first row, so the draws have to be
    // scripted before createScene.
    scriptDraws(fullFirstRow);
    Scene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    const PhysicsWorld* world = scene->getPhysicsWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->getSpeed(), 2.0f);
    EXPECT_EQ(world->getGravity(), Vec2(0, -98));

    const Node* walls = scene->getChildByTag(GameScene::wallTag);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->getPosition(), Vec2(621, 1204));
    const PhysicsBody* body = walls->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), PhysicsBody::allBits);
    // 8 is the category of the balls, so the walls ask for contacts with balls alone.
    EXPECT_EQ(body->getContactTestBitmask(), 8u);
    EXPECT_EQ(body->getCollisionBitmask(), PhysicsBody::allBits);

    const GameScene* game = gameLayerOf(scene);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getName(), "GameScene");
}

// The balls are bare bodies with category 8, contact mask 2 and collision mask 1, checked against
// the real walls, brick and pickup. Two balls ignore each other because 8 & 2 and 8 & 1 are both
// 0. The walls have all category bits set and so match both masks.
TEST_F(GameSceneTest, TheMasksLetBallsBounceOffWallsAndBricksAndPassThroughPickups)
{
    scriptDraws(fullFirstRow);
    Scene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    const GameScene* game = gameLayerOf(scene);
    const PhysicsBody* walls = scene->getChildByTag(GameScene::wallTag)->getPhysicsBody();
    // In the scripted row, tag 10001 finds a brick and tag 20001 a pickup.
    const PhysicsBody* brick = game->getBoard()->getChildByTag(10001)->getPhysicsBody();
    const PhysicsBody* pickup = game->getBoard()->getChildByTag(20001)->getPhysicsBody();
    RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(20, PhysicsMaterial { 1, 1, 0 });
    ball->setCategoryBitmask(8);
    ball->setContactTestBitmask(2);
    ball->setCollisionBitmask(1);
    RefPtr<PhysicsBody> otherBall = PhysicsBody::createCircle(20, PhysicsMaterial { 1, 1, 0 });
    otherBall->setCategoryBitmask(8);
    otherBall->setContactTestBitmask(2);
    otherBall->setCollisionBitmask(1);

    EXPECT_TRUE(ball->reportsContactWith(*walls));
    EXPECT_TRUE(ball->collidesWith(*walls));
    EXPECT_TRUE(ball->reportsContactWith(*brick));
    EXPECT_TRUE(ball->collidesWith(*brick));
    EXPECT_TRUE(ball->reportsContactWith(*pickup));
    EXPECT_FALSE(ball->collidesWith(*pickup));
    EXPECT_FALSE(ball->reportsContactWith(*otherBall));
    EXPECT_FALSE(ball->collidesWith(*otherBall));
}

TEST_F(GameSceneTest, AFreshInstallStartsANewGame)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStage(), 1);
    EXPECT_EQ(game->getBallCount(), 1);
    EXPECT_EQ(game->getCoinNumber(), 0);
    EXPECT_EQ(game->getStageLabel()->getString(), "1");
    EXPECT_EQ(game->getBestLabel()->getString(), "1") << "the best score rises with the first row";
    EXPECT_EQ(game->getCoinLabel()->getString(), "0");
    EXPECT_EQ(game->getBallImage(), "ballskin_1_small.png");
    // One letter stands for each column: the extra ball, the coin and five plain bricks, as
    // scripted. No frame has been stepped yet, so the row is still at its starting height.
    EXPECT_EQ(readRow(*game, newRowY).cells, "bcppppp");
    EXPECT_EQ(game->getLaunchPoint(), Vec2(621, 414 + 20)) << "the ball rests on the floor line, centred";
    EXPECT_TRUE(game->isReady());
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(countGameLine("restart GAME!!!!"), 1);
    EXPECT_EQ(countGameLine("downBrick!!!!"), 1);
}

TEST_F(GameSceneTest, AStartAfterALostGameClearsTheStoredGameFirst)
{
    // Each key gets a value that differs from what the reset leaves, except the best score, which
    // has to survive. A key that the reset forgot would therefore show its old value below.
    store().setInt(keys::isOver, 1);
    store().setText(keys::brickData, "{\"data\": [[94,1724,4,3]]}");
    store().setInt(keys::connect, 1);
    store().setInt(keys::nowBallCount, 9);
    store().setInt(keys::firstPositionX, 300);
    store().setInt(keys::nowStage, 12);
    store().setInt(keys::topPoint, 12);
    store().flush();
    scriptDraws(fullFirstRow);

    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);

    EXPECT_EQ(game->getStage(), 1) << "a new game, whatever the stored stage was";
    EXPECT_EQ(game->getBallCount(), 1);
    EXPECT_EQ(game->getTopPoint(), 12) << "the best score survives";
    // This game launches from 621 while the reset stores 642 (checked below), so the two numbers
    // are not interchangeable.
    EXPECT_EQ(game->getLaunchPoint().x, 621);
    // A store opened anew sees only what reached the disk. The fallbacks "missing" and -1 match
    // none of the expected values, so an absent key fails as well.
    const std::unique_ptr<SettingsStore> flushed = reopenStore();
    EXPECT_EQ(flushed->getText(keys::brickData, "missing"), "");
    EXPECT_EQ(flushed->getInt(keys::connect, -1), 0);
    EXPECT_EQ(flushed->getInt(keys::nowBallCount, -1), 1);
    EXPECT_EQ(flushed->getInt(keys::firstPositionX, -1), 642);
    EXPECT_EQ(flushed->getInt(keys::nowStage, -1), 0);
    EXPECT_EQ(flushed->getInt(keys::isOver, -1), 0);
    EXPECT_EQ(flushed->getInt(keys::topPoint, -1), 12);
}

// A stored stage above 0 means a game to continue: stage, balls and launch position come from the
// store. No board text is stored here, so the board has to stay without bricks and no draws are
// scripted.
TEST_F(GameSceneTest, AStoredStageContinuesWithoutANewRow)
{
    store().setInt(keys::nowStage, 15);
    store().setInt(keys::nowBallCount, 7);
    store().setInt(keys::firstPositionX, 300);
    store().setInt(keys::topPoint, 20);

    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);

    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_EQ(game->getStage(), 15);
    EXPECT_EQ(game->getBallCount(), 7);
    EXPECT_EQ(game->getStageLabel()->getString(), "15");
    EXPECT_EQ(game->getBestLabel()->getString(), "20");
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x7");
    EXPECT_EQ(game->getLaunchPoint(), Vec2(300, 434));
    EXPECT_EQ(countGameLine("downBrick!!!!"), 0);
    // The board may have other children, so the check goes by tag instead of asking for an empty
    // board.
    for (const Node* child : game->getBoard()->getChildren()) {
        EXPECT_LT(child->getTag(), GameScene::firstBrickTag) << "no brick or pickup was made";
    }
}

// The new game reaches stage 1, which is below the stored 40, so neither the value nor the label
// may change.
TEST_F(GameSceneTest, TheBestScoreOnlyRises)
{
    store().setInt(keys::topPoint, 40);
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getTopPoint(), 40);
    EXPECT_EQ(game->getBestLabel()->getString(), "40");
}

struct ThousandsCase {
    int value;
    const char* text;
};

// The function under test is static and works on a plain number, so these cases need no game
// fixture.
class ThousandsTest : public ::testing::TestWithParam<ThousandsCase> { };

TEST_P(ThousandsTest, GroupsDigitsInThrees)
{
    EXPECT_EQ(GameScene::thousandsText(GetParam().value), GetParam().text);
}

// The values sit on both sides of each new separator, such as 999 and 1000, and go up to the
// largest 32-bit int. The minus sign does not count as a digit: -123 stays "-123" and does not
// become "-,123".
INSTANTIATE_TEST_SUITE_P(Texts, ThousandsTest,
    ::testing::Values(ThousandsCase { 0, "0" }, ThousandsCase { 999, "999" }, ThousandsCase { 1000, "1,000" },
        ThousandsCase { 12345, "12,345" }, ThousandsCase { 999999, "999,999" }, ThousandsCase { 1000000, "1,000,000" },
        ThousandsCase { 1234567, "1,234,567" }, ThousandsCase { 2147483647, "2,147,483,647" },
        ThousandsCase { -123, "-123" }, ThousandsCase { -1234, "-1,234" }));

TEST_F(GameSceneTest, TheHudShowsLargeNumbersWithSeparators)
{
    store().setInt(keys::nowStage, 1000);
    store().setInt(keys::topPoint, 1000000);
    store().setInt(keys::coinNum, 12345);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageLabel()->getString(), "1,000");
    EXPECT_EQ(game->getBestLabel()->getString(), "1,000,000");
    EXPECT_EQ(game->getCoinLabel()->getString(), "12345") << "the coin label has no separators";
}

TEST_F(GameSceneTest, TheHudSlidesAndUnfoldsIntoPlace)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    BitmapLabel* stage = game->getStageLabel();
    // The label starts with no height and unfolds to 1.5, so this has to be read before any frame
    // is stepped.
    EXPECT_FLOAT_EQ(stage->getScaleY(), 0);
    // The best score starts 350 units to the right of its final x of 1192 and slides in.
    EXPECT_EQ(game->getBestLabel()->getPosition(), Vec2(1542, 2108));
    EXPECT_EQ(game->getBestCaption()->getString(), "BEST");

    // 130 frames are a little over two seconds, enough for the one-second wait of the pause button
    // and its slide as well.
    stepFrames(130);

    EXPECT_EQ(stage->getPosition(), Vec2(621, 2108));
    EXPECT_FLOAT_EQ(stage->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(stage->getScaleY(), 1.5f);
    EXPECT_EQ(stage->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(stage->getColor(), (Color3B { 67, 103, 166 }));
    EXPECT_EQ(game->getBestCaption()->getPosition(), Vec2(1082, 2108));
    EXPECT_FLOAT_EQ(game->getBestCaption()->getScale(), 0.8f);
    // Anchored at its right edge, the caption ends at x 1082 whatever its width, which keeps it
    // clear of the number beside it.
    EXPECT_EQ(game->getBestCaption()->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(game->getBestLabel()->getPosition(), Vec2(1192, 2108));
    EXPECT_EQ(game->getCoinLabel()->getPosition(), Vec2(150, 290));
    EXPECT_FLOAT_EQ(game->getCoinLabel()->getScaleY(), 1);
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x1");
    // The count sits 60 above the launch point, whose y is 434.
    EXPECT_EQ(game->getBallCountLabel()->getPosition(), Vec2(621, 434 + 60));
    EXPECT_FLOAT_EQ(game->getBallCountLabel()->getScale(), 0.6f);
    // The pause button comes in after a second, the menu holding it sits at the origin.
    const Node* button = game->getPauseMenu()->getChildren().front();
    EXPECT_EQ(button->getPosition(), Vec2(100, 2108));
    EXPECT_EQ(game->getPauseMenu()->getLocalZOrder(), 11);
}

TEST_F(GameSceneTest, ThePauseButtonWaitsOffScreenForASecond)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    const Node* button = game->getPauseMenu()->getChildren().front();
    // One frame short of a full second at 60 frames a second, so the button must not have moved
    // yet.
    stepFrames(59);
    EXPECT_EQ(button->getPosition(), Vec2(-100, 2108));
}

TEST_F(GameSceneTest, EachDescentMovesTheBoardOneRowDown)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    stepFrames(31);
    EXPECT_EQ(readRow(*game, 1724).cells, "bcppppp");
    store().setInt(keys::gameAngle, 40);

    for (int turn = 2; turn <= 8; ++turn) {
        scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
        // Odd stages other than 1 mod 3 make the coin column an ordinary cell.
        if (turn % 2 == 1 && turn % 3 != 1) {
            scriptDraws({ 20 });
        }
        game->SetBricks();
        stepFrames(31);
    }
    // Eight rows: the first one has come down eight times.
    EXPECT_EQ(game->getStage(), 8);
    EXPECT_EQ(game->getStageLabel()->getString(), "8");
    EXPECT_EQ(readRow(*game, 2208 - 308.5f - 175.5f * 8).cells, "bcppppp");
    EXPECT_EQ(readRow(*game, 2208 - 308.5f - 175.5f).cells[0], 'b');
    // Not the descent's to clear: it is stored with the board at the loss-line test.
    EXPECT_EQ(store().getInt(keys::gameAngle, -1), 40);
    EXPECT_EQ(countGameLine("downBrick!!!!"), 8);
}

TEST_F(GameSceneTest, TheDescentRetintsTheBricks)
{
    store().setInt(keys::nowStage, 19);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    // The stored game continues at stage 19 without making a row, so these draws serve the descent
    // to stage 20, and tag 10001 is the first brick it creates.
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    game->SetBricks();
    const auto* brick = dynamic_cast<const Brick*>(game->getBoard()->getChildByTag(10001));
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->getCount(), 40);
    // The colour belongs to the count of 40 checked above, so a change to the counts or to the
    // tint steps shows up here.
    EXPECT_EQ(brick->getColor(), (Color3B { 212, 15, 186 }));
}

TEST_F(GameSceneTest, CollectedBallsJoinTheNextVolley)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    // Three collected balls join the single starting ball at the next SetBricks, which gives 1 + 3
    // = 4.
    game->AddBall();
    game->AddBall();
    game->AddBall();
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    game->SetBricks();
    EXPECT_EQ(game->getBallCount(), 4);
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x4");
}

TEST_F(GameSceneTest, ACoinChangeRollsTheLabelOneUnitAFrame)
{
    store().setInt(keys::coinNum, 20);
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    // The label has to rest at the stored 20 first, otherwise the frame-by-frame values below
    // would not start at 21.
    stepFrames(2);
    ASSERT_EQ(game->getCoinLabel()->getString(), "20");

    MainScene::setCoinNumberAdd(5);
    std::vector<std::string> shown;
    // Five frames roll the label from 20 to 25, and the two more show that it stops there instead
    // of running past the target.
    for (int frame = 0; frame < 7; ++frame) {
        stepFrames(1);
        shown.push_back(game->getCoinLabel()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "21", "22", "23", "24", "25", "25", "25" }));

    // The label also rolls downwards one unit a frame, so three frames take it from 25 to 22.
    MainScene::setCoinNumberMinus(3);
    stepFrames(3);
    EXPECT_EQ(game->getCoinLabel()->getString(), "22");
}

TEST_F(GameSceneTest, ACoinChangeAfterTheSceneIsGoneReachesNothing)
{
    scriptDraws(fullFirstRow);
    ASSERT_NE(runGame(), nullptr);
    // The game scene is replaced and destroyed; a listener left behind would
    // call into freed memory here.
    Director::instance().replaceScene(Scene::create());
    stepFrames(2);
    MainScene::setCoinNumberAdd(5);
    stepFrames(2);
    // The coins are still added to the store when no label is there to show them.
    EXPECT_EQ(store().getInt(keys::coinNum, 0), 5);
}

TEST_F(GameSceneTest, EnteringTheStageAsksForAVideoAndThePromotion)
{
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> commands;
    for (const DesktopHost::Command& command : host().commands()) {
        commands.push_back(command.name);
    }
    // Comparing the whole list fixes the order as well, and a further or repeated command on entry
    // would fail the test.
    EXPECT_EQ(commands, (std::vector<std::string> { "vidRequest", "preloadMiniGame" }));
}

TEST_F(GameSceneTest, EnteringTheStageZeroesTheGoldenCounters)
{
    store().setInt(keys::nowStage, 29);
    // The scene is put together by hand here so that the counters can be set before the game
    // enters the stage. The stored stage 29 makes it a continued game, which needs no scripted
    // draws.
    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    game->setHasGoldenBrick(1);
    game->addcountGoldenBrick();
    Scene* scene = Scene::create();
    scene->addChild(game);
    // Running the scene is what makes the game layer enter, and with that clears both counters.
    Director::instance().runWithScene(scene);
    EXPECT_EQ(game->getHasGoldenBrick(), 0);
    EXPECT_EQ(game->getcountGoldenBrick(), 0);
}

TEST_F(GameSceneTest, TheSkinSelectsTheBallPicture)
{
    // The stored skin number becomes part of the picture's file name, so it has to be set before
    // the game is built.
    store().setInt(keys::selectedSkin, 7);
    scriptDraws(fullFirstRow);
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBallImage(), "ballskin_7_small.png");
}

} // namespace
} // namespace yb::test
