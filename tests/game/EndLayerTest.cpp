// The revive offer: its five-second ring and looping tick, the revive
// button and the video answer, which acts on the game after the offer is gone.
#include "EndLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "MainScene.h"
#include "OverLayer.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/ProgressTimer.h"

namespace yb::test {
namespace {

// The tests match this name against the recorded sound calls, so it has to equal the name the game
// plays, letter case included.
constexpr const char* tick = "music/countdown.WAV";

class EndLayerTest : public InGameDialogTest {
protected:
    void SetUp() override
    {
        InGameDialogTest::SetUp();
        // The best score is stored before the game starts, because the game reads it while it is
        // being built. At 30 it stays above the score of these short games, so both dialogs show
        // "BEST: 30".
        store().setInt(keys::topPoint, 30);
        startGame();
        lose(true);
        m_offer = dialog<EndLayer>();
        ASSERT_NE(m_offer, nullptr);
    }

    /// The revive button tapped; the host starts the video.
    void revive() { tap(*m_offer->getReviveItem()); }

    // Valid only while the offer is on screen. Once it may have closed, the tests ask
    // dialog<EndLayer>() again instead of following this pointer.
    EndLayer* m_offer = nullptr;
};

TEST_F(EndLayerTest, TheFirstLossWithAVideoReadyOffersTheRevivalWithTheScoreAndTheTick)
{
    EXPECT_EQ(m_offer->getLocalZOrder(), 100);
    EXPECT_EQ(m_offer->getPosition(), Vec2(0, 0));
    EXPECT_EQ(game()->getOverDialog(), nullptr);
    EXPECT_FALSE(game()->getPauseMenu()->isEnabled());
    EXPECT_EQ(m_offer->getScoreLabel()->getString(), std::to_string(game()->getStage()));
    EXPECT_EQ(m_offer->getBestLabel()->getString(), "BEST: 30");
    EXPECT_TRUE(isPlaying(tick));
    // The loop flag is visible only in the recorded play calls. The isPlaying check above makes
    // sure the sound was started, since this loop would also pass with no matching call.
    for (const SoundCall& call : sounds().calls()) {
        if (call.kind == SoundCall::Kind::Play && call.effect.name == tick) {
            EXPECT_TRUE(call.effect.loop);
        }
    }
}

TEST_F(EndLayerTest, DoingNothingForFiveSecondsEmptiesTheRingStopsTheTickAndOpensTheGameOverDialog)
{
    const int score = game()->getStage();
    // Half of the five seconds leaves half of the ring, and the tolerance of 1 allows for frame
    // steps.
    stepSeconds(2.5f);
    EXPECT_NEAR(m_offer->getCountdownRing()->getPercentage(), 50, 1);
    stepSeconds(2.4f);
    EXPECT_EQ(dialog<EndLayer>(), m_offer) << "still counting at 4.9 s";
    EXPECT_EQ(dialog<OverLayer>(), nullptr);
    EXPECT_TRUE(isPlaying(tick));

    // 2.5 + 2.4 + 0.1 reaches the full five seconds, and the extra frame keeps rounding of the
    // summed frame times from deciding the result.
    stepSeconds(0.1f);
    stepFrames(1);
    EXPECT_EQ(dialog<EndLayer>(), nullptr);
    OverLayer* over = dialog<OverLayer>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(game()->getOverDialog(), over);
    EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(score));
    EXPECT_EQ(over->getBestLabel()->getString(), "BEST: 30");
    EXPECT_FALSE(isPlaying(tick));
    EXPECT_EQ(flushedInt(keys::connect, 0), 0);
}

TEST_F(EndLayerTest, AWatchedVideoRevivesTheGameOnce)
{
    host().answer("vidRequestcb", "1");
    revive();
    EXPECT_EQ(dialog<EndLayer>(), nullptr) << "the offer goes as the video starts";
    EXPECT_FALSE(isPlaying(tick));
    EXPECT_EQ(countCommands("javaPlayVid", ""), 1);
    // Six seconds is longer than the whole countdown, so one that was still running would have
    // opened the game-over dialog by now.
    stepSeconds(6);
    EXPECT_EQ(dialog<OverLayer>(), nullptr) << "no game-over dialog while the video plays";

    // Counted before the answer, because earlier requests are in the record too and only the
    // increase matters.
    const int requests = countCommands("vidRequest", "");
    host().answer("playVidcb", "1");
    EXPECT_EQ(flushedInt(keys::connect, 0), 1);
    // The fallback 1 differs from the expected 0, so a value that was not written fails the check.
    EXPECT_EQ(flushedInt(keys::isOver, 1), 0);
    EXPECT_TRUE(game()->isPlaying());
    EXPECT_TRUE(game()->getPauseMenu()->isEnabled());
    EXPECT_EQ(countCommands("traceSimpleEvent", "成功观看激励视频复活"), 1);
    EXPECT_EQ(countCommands("vidRequest", ""), requests + 1) << "the next video is asked for";
    stepFrames(1);
    EXPECT_EQ(dialog<OverLayer>(), nullptr);

    // Lost again: "connect" is 1, so straight to the game-over dialog.
    lose(true);
    EXPECT_EQ(dialog<EndLayer>(), nullptr);
    EXPECT_NE(dialog<OverLayer>(), nullptr);
}

TEST_F(EndLayerTest, AVideoNotWatchedToTheEndLeadsToTheGameOverDialog)
{
    revive();
    host().answer("playVidcb", "0");
    EXPECT_NE(dialog<OverLayer>(), nullptr);
    // The revival is not used up by an unfinished video: "connect" becomes 1 only after a watched
    // one.
    EXPECT_EQ(flushedInt(keys::connect, 0), 0);
    EXPECT_FALSE(game()->isPlaying());
    EXPECT_EQ(countCommands("traceSimpleEvent", "成功观看激励视频复活"), 0);
}

TEST_F(EndLayerTest, RevivingAtTheLastMomentStopsTheCountdown)
{
    // 4.9 s plus the 2 s below passes the five-second mark, and the host gives no answer in
    // between.
    stepSeconds(4.9f);
    revive();
    stepSeconds(2);
    EXPECT_EQ(dialog<OverLayer>(), nullptr);
    EXPECT_FALSE(isPlaying(tick));
}

TEST_F(EndLayerTest, AVideoAnswerAfterTheGameIsGoneTouchesNoGame)
{
    revive();
    Director::instance().replaceScene(MainScene::createScene());
    // The frames let the scene change take effect, so the answer arrives when the game no longer
    // exists.
    stepFrames(2);
    host().answer("playVidcb", "1");
    EXPECT_EQ(game(), nullptr);
    // The reward's bookkeeping still happens; no game is there to revive.
    EXPECT_EQ(countCommands("traceSimpleEvent", "成功观看激励视频复活"), 1);
    // The refusal would normally open the game-over dialog. Without a game it must simply return,
    // and the test passes if nothing crashes.
    host().answer("playVidcb", "0");
}

TEST_F(EndLayerTest, TheTickStopsWhenTheOfferGoesWithItsScene)
{
    Director::instance().replaceScene(MainScene::createScene());
    // One frame is far too short for the countdown to run out, so only the departure of the scene
    // can have stopped the tick.
    stepFrames(1);
    EXPECT_FALSE(isPlaying(tick));
}

} // namespace
} // namespace yb::test
