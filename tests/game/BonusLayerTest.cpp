// The coin bonus offer: 10 coins once for a watched video, nothing when it
// is closed or the video is not finished, and the game's golden-brick flag
// and count at 0 on every way out.
#include "BonusLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "MainScene.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/MenuItemImage.h"

#include <string>

namespace yb::test {
namespace {

constexpr int startingCoins = 7;

class BonusLayerTest : public InGameDialogTest {
protected:
    void SetUp() override
    {
        InGameDialogTest::SetUp();
        MainScene::setCoinNumberAdd(startingCoins);
        // A golden brick was broken this turn and a video is ready.
        game()->setHasGoldenBrick(1);
        game()->setcountGoldenBrick(1);
        host().answer("vidRequestcb", "1");
        game()->CheckGameOver();
        m_offer = dialog<BonusLayer>();
        ASSERT_NE(m_offer, nullptr);
    }

    [[nodiscard]] int coins() { return store().getInt(keys::coinNum, 0); }

    BonusLayer* m_offer = nullptr;
};

TEST_F(BonusLayerTest, TheOfferOpensAtTheLossLineTestAfterAGoldenBrick)
{
    EXPECT_EQ(m_offer->getLocalZOrder(), 100);
    EXPECT_EQ(countGameLine("countGoldenbrick is now :1"), 1);
    EXPECT_FALSE(game()->isPaused()) << "the game goes on under the offer";
}

enum class Way { Watched, NotFinished, Closed };

/// One way out of the offer and what it pays.
struct WayOut {
    const char* name;
    Way way;
    int coinsPaid;
    /// The analytics label it sends, if any.
    const char* event;
};

class BonusWayOutTest : public BonusLayerTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void takeWayOut()
    {
        if (GetParam().way == Way::Closed) {
            tap(*m_offer->getCloseItem());
            return;
        }
        tap(*m_offer->getCoinsItem());
        host().answer("playVidcb", GetParam().way == Way::Watched ? "1" : "0");
    }
};

TEST_P(BonusWayOutTest, PaysWhatTheVideoEarnedAndClearsTheGoldenBrick)
{
    takeWayOut();
    stepFrames(1);
    EXPECT_EQ(coins(), startingCoins + GetParam().coinsPaid);
    EXPECT_EQ(dialog<BonusLayer>(), nullptr);
    EXPECT_EQ(game()->getHasGoldenBrick(), 0);
    EXPECT_EQ(game()->getcountGoldenBrick(), 0);
    if (GetParam().event != nullptr) {
        EXPECT_EQ(countCommands("traceSimpleEvent", GetParam().event), 1);
    }
    // A second answer finds no video waiting.
    host().answer("playVidcb", "1");
    EXPECT_EQ(coins(), startingCoins + GetParam().coinsPaid);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, BonusWayOutTest,
    ::testing::Values(WayOut { "Watched", Way::Watched, BonusLayer::videoReward, "30关观看激励视频领取金币成功" },
        WayOut { "NotFinished", Way::NotFinished, 0, "30关观看激励视频领取金币失败" },
        WayOut { "Closed", Way::Closed, 0, nullptr }),
    [](const ::testing::TestParamInfo<WayOut>& test) { return std::string(test.param.name); });

TEST_F(BonusLayerTest, TappingGetCoinsTwiceStartsOneVideo)
{
    tap(*m_offer->getCoinsItem());
    tap(*m_offer->getCoinsItem());
    tap(*m_offer->getCloseItem());
    EXPECT_EQ(countCommands("javaPlayVid", ""), 1);
    EXPECT_EQ(dialog<BonusLayer>(), m_offer) << "waiting for the video with both buttons dead";
    EXPECT_EQ(game()->getHasGoldenBrick(), 0);
    EXPECT_EQ(game()->getcountGoldenBrick(), 1) << "the count goes with the answer";
}

TEST_F(BonusLayerTest, AWatchedVideoAnsweredAfterTheOfferIsGoneStillPaysOnce)
{
    tap(*m_offer->getCoinsItem());
    Director::instance().replaceScene(MainScene::createScene());
    stepFrames(2);
    host().answer("playVidcb", "1");
    EXPECT_EQ(coins(), startingCoins + BonusLayer::videoReward);
    EXPECT_EQ(countGameLine("countGoldenbrick is now :1"), 1) << "the gone offer read nothing";
}

} // namespace
} // namespace yb::test
