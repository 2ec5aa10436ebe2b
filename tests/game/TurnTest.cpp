// The turn cycle on the game layer's side: the loss-line test, the choice of
// the revive offer or the game-over dialog, the revival, the coin bonus
// offer, pause, replay, and no touch or key reaching the game under a dialog.
#include "BoardText.h"
#include "BonusLayer.h"
#include "EndLayer.h"
#include "OverLayer.h"
#include "PauseLayer.h"
#include "PlayTestSupport.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "ui/Menu.h"

#include <string>
#include <vector>

namespace yb::test {
namespace {

/// A row at this height comes down to 495.5 at the next turn: below the loss line.
constexpr int lastSafeRow = 671;

class TurnTest : public PlayTest {
protected:
    /// Plays one volley straight up to its end and the loss-line test after it.
    void playTurn(GameScene& game)
    {
        // At 90 degrees the balls have no sideways speed, so they stay clear of the bricks at x 94
        // and hit what hangs at x 621.
        shoot(game, 90);
        // Scripted while the balls still fly, because the descent that follows their landing draws
        // the new row. It shows up in saved boards as [94,1724,10,0].
        scriptBlankRow(game);
        stepUntilReady(game);
        // The loss-line test runs shortly after the game first reports ready, so a loss shows only
        // after these extra frames.
        stepFrames(40);
    }

    /// Stored and flushed.
    [[nodiscard]] int flushedInt(const char* key, int fallback) const { return reopenStore()->getInt(key, fallback); }
    // Reads through a reopened store, so a value that was set but not yet flushed does not pass.
    [[nodiscard]] std::string flushedText(const char* key) const { return reopenStore()->getText(key, ""); }
};

TEST_F(TurnTest, ABrickThatComesDownTo495EndsTheGameAtTheNextTest)
{
    // One turn lowers a row by 175.5, so 671 becomes 495.5, which loses the game.
    const std::string board = BoardText::format({ { 94, lastSafeRow, 4, 50 } });
    GameScene* game = continueGame(board, 8);
    playTurn(*game);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_FALSE(game->isReady());
    EXPECT_EQ(flushedInt(keys::isOver, 0), 1);
    // The game went on at stage 8 and the volley raised it to 9 before the loss, so 9 is the best
    // score.
    EXPECT_EQ(flushedInt(keys::topPoint, 0), 9);
    // Still the board the turn began with: the brick is stored at 671, not at the height that lost
    // the game.
    EXPECT_EQ(flushedText(keys::brickData), board) << "a lost game is not saved";
    EXPECT_NE(childOf<OverLayer>(*game), nullptr);
    EXPECT_EQ(game->getOverDialog(), childOf<OverLayer>(*game));
    EXPECT_FALSE(game->getPauseMenu()->isEnabled());
}

TEST_F(TurnTest, APickupThatComesDownThereVanishesAndTheGameGoesOn)
{
    // Both rows come down, the pickup to 495.5 and the brick to 670.5. The brick stays above the
    // loss line, so nothing ends the game.
    GameScene* game = continueGame(BoardText::format({ { 94, lastSafeRow, 10, 0 }, { 94, 846, 4, 50 } }), 8);
    playTurn(*game);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(childOf<OverLayer>(*game), nullptr);
    // 670.5 is stored as the whole number 670. The second entry is the scripted new row.
    EXPECT_EQ(flushedText(keys::brickData), "{\"data\": [[94,670,4,50],[94,1724,10,0]]}");
    EXPECT_EQ(flushedInt(keys::nowStage, 0), 9);
}

struct LossCase {
    const char* name;
    // Put into the store under keys::connect before the game starts: 0 while no revival has been
    // used, 1 after one.
    int connect;
    bool videoReady;
    bool reviveOffered;
};

class LossTest : public TurnTest, public ::testing::WithParamInterface<LossCase> { };

// The two dialogs exclude each other: a loss shows either the revive offer or the game-over
// dialog. Of the three cases, only connect 0 with a video ready brings the offer.
TEST_P(LossTest, TheReviveOfferComesOnlyOnceAndOnlyWithAVideo)
{
    store().setInt(keys::connect, GetParam().connect);
    GameScene* game = continueGame(BoardText::format({ { 94, lastSafeRow, 4, 50 } }), 8);
    SDKManager::isHaveVideo = GetParam().videoReady;
    playTurn(*game);
    EXPECT_EQ(childOf<EndLayer>(*game) != nullptr, GetParam().reviveOffered);
    EXPECT_EQ(childOf<OverLayer>(*game) != nullptr, !GetParam().reviveOffered);
    // While the revive offer is up, the game has no game-over dialog to hand out.
    EXPECT_EQ(game->getOverDialog() != nullptr, !GetParam().reviveOffered);
}

INSTANTIATE_TEST_SUITE_P(Losses, LossTest,
    ::testing::Values(LossCase { "FirstLossWithVideo", 0, true, true },
        LossCase { "FirstLossWithoutVideo", 0, false, false }, LossCase { "AfterARevival", 1, true, false }),
    [](const ::testing::TestParamInfo<LossCase>& param) { return std::string(param.param.name); });

TEST_F(TurnTest, TheUnansweredReviveOfferGivesWayToTheGameOverDialogAfterFiveSeconds)
{
    GameScene* game = continueGame(BoardText::format({ { 94, lastSafeRow, 4, 50 } }), 8);
    SDKManager::isHaveVideo = true;
    playTurn(*game);
    ASSERT_NE(childOf<EndLayer>(*game), nullptr);
    // Five seconds at 60 frames each, and half a second to spare for the change of dialogs.
    stepFrames(60 * 5 + 30);
    EXPECT_EQ(childOf<EndLayer>(*game), nullptr);
    EXPECT_NE(childOf<OverLayer>(*game), nullptr);
}

TEST_F(TurnTest, ARevivalClearsTheThreeLowestRowsSavesAndLetsThePlayerAim)
{
    // After the turn the rows stand at 495, 670, 846 and 1021, with the new one at 1724. The
    // revival clears the first three, golden brick included, and leaves the last two.
    GameScene* game = continueGame(BoardText::format({ { 94, lastSafeRow, 4, 50 }, { 270, lastSafeRow, 10, 0 },
                                       { 94, 846, 6, 10 }, { 94, 1022, 4, 50 }, { 270, 1197, 4, 50 } }),
        8);
    SDKManager::isHaveVideo = true;
    playTurn(*game);
    EndLayer* offer = childOf<EndLayer>(*game);
    ASSERT_NE(offer, nullptr);
    // The offer is taken away and the revival recorded by hand, so ContinueGame is tested without
    // the video.
    offer->removeFromParent();
    store().setInt(keys::connect, 1);
    game->ContinueGame();

    EXPECT_TRUE(game->isPlaying());
    EXPECT_TRUE(game->isReady());
    EXPECT_TRUE(game->getPauseMenu()->isEnabled());
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(flushedInt(keys::isOver, -1), 0);
    // The golden brick cleared with them counts as broken.
    EXPECT_EQ(game->getHasGoldenBrick(), 1);
    EXPECT_EQ(game->getcountGoldenBrick(), -1);
    EXPECT_EQ(flushedText(keys::brickData), "{\"data\": [[270,1021,4,50],[94,1724,10,0]]}");
    // The live board and the stored one must agree, or a restart would bring back rows the revival
    // cleared.
    EXPECT_EQ(game->boardText(), "{\"data\": [[270,1021,4,50],[94,1724,10,0]]}");
    stepFrames(60);
    // The explosions are gone and the player can aim at once.
    shoot(*game, 100);
    EXPECT_EQ(game->getShotBalls(), 1);
}

TEST_F(TurnTest, ARevivalAfterALossInFlightEndsTheTurnItsBallsCameDownFrom)
{
    // The brick already stands on a losing height, and the pickup hangs in the path of the three
    // balls shot straight up from x 621.
    GameScene* game = continueGame(BoardText::format({ { 94, 495, 4, 50 }, { 621, 1000, 10, 0 } }), 8, 3);
    shoot(*game, 90);
    stepFrames(30);
    // A volley fired before the loss-line test of the last descent.
    game->CheckGameOver();
    ASSERT_FALSE(game->isPlaying());
    // The balls go on flying and landing after the loss, but the turn does not end, so the ball
    // won from the pickup stays pending in getNewBalls().
    while (game->getReturnedBalls() < 3) {
        stepFrames(1);
    }
    ASSERT_EQ(game->getNewBalls(), 1);
    // Needed before ContinueGame: all balls are down, so the call itself ends the turn and draws
    // the new row.
    scriptBlankRow(*game);
    game->ContinueGame();
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getStage(), 9);
    // The three balls of the volley and the one picked up.
    EXPECT_EQ(game->getBallCount(), 4);
}

TEST_F(TurnTest, ARevivalWhileTheBallsStillFlyLetsTheLastLandingEndTheTurn)
{
    GameScene* game = continueGame(BoardText::format({ { 94, 495, 4, 50 } }), 8, 3);
    shoot(*game, 90);
    stepFrames(30);
    game->CheckGameOver();
    ASSERT_FALSE(game->isPlaying());
    game->ContinueGame();
    // With balls in the air the revival does not end the turn, so the game is playing but not
    // ready.
    EXPECT_FALSE(game->isReady());
    shoot(*game, 60);
    // The second shot is refused: the angle is still 90, not 60.
    EXPECT_EQ(game->getShootAngle(), 90);
    scriptBlankRow(*game);
    stepUntilReady(*game);
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getStage(), 9);
    EXPECT_EQ(game->getReturnedBalls(), 3);
}

TEST_F(TurnTest, AGoldenBrickBrokenWithAVideoReadyOpensTheBonusOfferAndRecallsItsCoins)
{
    GameScene* game = continueGame(BoardText::format({ { 621, 1200, 6, 1 } }), 8);
    SDKManager::isHaveVideo = true;
    // Scripted ahead of the row in playTurn, since the brick breaks before the descent.
    scriptDraws({ 2, 0 });
    playTurn(*game);
    EXPECT_EQ(countGameLine("hit golden brick!!!"), 1);
    EXPECT_EQ(countGameLine("OpenBonusLayer!!!!"), 1);
    EXPECT_NE(childOf<BonusLayer>(*game), nullptr);
    EXPECT_EQ(countLogContaining("getHasGoldenBrick!!!!1"), 1);
    stepFrames(30);
    for (const Node* child : game->getChildren()) {
        // A coin lying on the ground has its centre half its height above 404. After the recall no
        // child may be left at that height.
        EXPECT_NE(child->getPositionY(), 404 + child->getContentSize().height / 2) << "a thrown coin stays";
    }
}

TEST_F(TurnTest, WithoutAVideoTheBonusOfferWaitsForALaterTest)
{
    GameScene* game = continueGame(BoardText::format({ { 621, 1200, 6, 1 } }), 8);
    scriptDraws({ 2, 0 });
    playTurn(*game);
    EXPECT_EQ(childOf<BonusLayer>(*game), nullptr);
    // The broken brick stays counted, so the next turn opens the offer without breaking another
    // one.
    EXPECT_EQ(game->getHasGoldenBrick(), 1);
    SDKManager::isHaveVideo = true;
    playTurn(*game);
    EXPECT_NE(childOf<BonusLayer>(*game), nullptr);
}

TEST_F(TurnTest, NoTouchOrKeyReachesTheGameUnderTheBonusOffer)
{
    GameScene* game = continueGame("{\"data\": []}", 8);
    game->ShowBonusLayer();
    // The game itself would accept a shot here, so what stops the input below is the dialog and
    // not the state of the turn.
    ASSERT_TRUE(game->isReady());
    shoot(*game, 70);
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(KeyCode::Left, true);
    dispatcher.dispatchKey(KeyCode::Space, true);
    EXPECT_FALSE(game->isAiming());
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getShotBalls(), 0);
}

TEST_F(TurnTest, PauseFreezesTheBallsAndTheLaunchingAndContinueResumesThem)
{
    GameScene* game = continueGame("{\"data\": []}", 8, 5);
    shoot(*game, 70);
    stepFrames(5);
    // Balls leave every 0.07 s, or 4.2 frames: the first at once, the second by frame 5, the third
    // not before frame 9.
    ASSERT_EQ(game->getShotBalls(), 2);
    Node* ball = game->getChildByTag(1);
    // Kept for the comparison after the pause, during which the body is at rest.
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    const Vec2 position = ball->getPosition();

    game->PauseGame();
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(Director::instance().isPaused());
    EXPECT_FALSE(game->getPauseMenu()->isEnabled());
    EXPECT_NE(childOf<PauseLayer>(*game), nullptr);
    // Away from the dialog's buttons: the dialog takes it.
    pressAndRelease(Vec2(150, 1900));
    stepFrames(60);
    EXPECT_EQ(game->getShotBalls(), 2);
    EXPECT_EQ(ball->getPosition(), position);
    EXPECT_TRUE(ball->getPhysicsBody()->isResting());
    // The touch above did not aim again.
    EXPECT_EQ(game->getShootAngle(), 70);

    childOf<PauseLayer>(*game)->continueGame();
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_TRUE(game->getPauseMenu()->isEnabled());
    EXPECT_EQ(childOf<PauseLayer>(*game), nullptr);
    EXPECT_EQ(ball->getPhysicsBody()->getVelocity(), velocity);
    stepFrames(20);
    // Frame 25 of the volley, pauses not counted; the fifth ball is due after 4 * 4.2 = 16.8
    // frames.
    EXPECT_EQ(game->getShotBalls(), 5);
    EXPECT_NE(ball->getPosition(), position);
}

TEST_F(TurnTest, ReplayKeepsTheBestScoreAndEndsTheVolleyInFlight)
{
    store().setInt(keys::topPoint, 30);
    GameScene* game = continueGame(BoardText::format({ { 94, 1200, 4, 5 } }), 12, 7, 300);
    shoot(*game, 60);
    game->PauseGame();
    // Scripted before ResetGame because the new game draws its first row as it starts.
    scriptDraws({ 3, 0, 20, 20, 20, 20, 20, 20 });
    game->ResetGame();
    // The new scene takes over at the next frame.
    stepFrames(1);
    GameScene* fresh = runningGame();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, game);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_EQ(fresh->getStage(), 1);
    EXPECT_EQ(fresh->getBallCount(), 1);
    EXPECT_EQ(fresh->getTopPoint(), 30);
    EXPECT_FLOAT_EQ(fresh->getLaunchPoint().x, 621);
    EXPECT_TRUE(fresh->isReady()) << "the old volley is not fired in the new game";
    EXPECT_EQ(fresh->getShotBalls(), 0);
    // A stored angle other than 0 would make the next start fire the volley again.
    EXPECT_EQ(flushedInt(keys::gameAngle, -1), 0);
    EXPECT_EQ(flushedInt(keys::firstPositionX, 0), 642);
}

TEST_F(TurnTest, AGameLostDuringAVolleyStartsTheNextOneWithoutIt)
{
    // Both marks are set before the game is made, since it reads them at its start. The loss
    // outweighs the angle: stage 12 and the 40 degree volley are dropped for a new game.
    store().setInt(keys::isOver, 1);
    store().setInt(keys::gameAngle, 40);
    scriptDraws({ 3, 0, 20, 20, 20, 20, 20, 20 });
    GameScene* game = continueGame(BoardText::format({ { 94, 1200, 4, 5 } }), 12, 7, 300);
    EXPECT_EQ(game->getStage(), 1);
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(game->getShotBalls(), 0);
}

TEST_F(TurnTest, ASaveDuringAVolleyKeepsTheLaunchPointTheVolleyLeftFrom)
{
    GameScene* game = continueGame("{\"data\": []}", 8, 2, 400);
    shoot(*game, 50);
    // The first ball to land moves the launch point while the second may still be flying.
    while (game->getReturnedBalls() == 0) {
        stepFrames(1);
    }
    // Without a moved launch point the last check would prove nothing.
    ASSERT_NE(game->getLaunchPoint().x, 400);
    game->SaveBricksToDB();
    // A volley fired again after a restart has to leave from the same place, so the save writes
    // 400 and not the new point.
    EXPECT_EQ(flushedInt(keys::firstPositionX, 0), 400);
}

} // namespace
} // namespace yb::test
