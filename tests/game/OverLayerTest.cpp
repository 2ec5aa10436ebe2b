// The game-over dialog: the score and best lines, the score report, replay,
// main menu and share, and the promotion icon with the answers that may
// come after the dialog is gone.
#include "OverLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "MainScene.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "files/FileLookup.h"
#include "http/HttpClient.h"
#include "platform/RuntimeConfig.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

namespace yb::test {
namespace {

// Each test begins with a lost game whose dialog is already open. The best of 12 is stored before
// the game starts, so it is on record by the time the dialog is built.
class OverLayerTest : public InGameDialogTest {
protected:
    void SetUp() override
    {
        InGameDialogTest::SetUp();
        store().setInt(keys::topPoint, 12);
        startGame();
        lose(false);
        m_over = dialog<OverLayer>();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // m_over without a null check.
        ASSERT_NE(m_over, nullptr);
    }

    // Non-owning, and good only while the lost game's scene lives. Tests that leave the scene look
    // the dialog up again instead of using this.
    OverLayer* m_over = nullptr;
};

TEST_F(OverLayerTest, ALossWithoutAVideoShowsTheScoreTheBestAndReportsTheScore)
{
    const int score = game()->getStage();
    EXPECT_EQ(game()->getOverDialog(), m_over);
    EXPECT_EQ(m_over->getLocalZOrder(), 100);
    EXPECT_FALSE(game()->getPauseMenu()->isEnabled());
    EXPECT_EQ(m_over->getScoreLabel()->getString(), std::to_string(score));
    EXPECT_FLOAT_EQ(m_over->getScoreLabel()->getScale(), 3.0f);
    EXPECT_EQ(m_over->getBestLabel()->getString(), "BEST: 12");
    EXPECT_EQ(m_over->getBestLabel()->getColor(), (Color3B { 255, 212, 24 }));
    // Both lines must be logged exactly once, so a score reported twice fails here as well as one
    // not reported.
    EXPECT_EQ(countGameLine("FBReportScore: " + std::to_string(score)), 1);
    EXPECT_EQ(countGameLine("FBReportScore now!!!! : " + std::to_string(score)), 1);
}

TEST_F(OverLayerTest, ANothingGameShowsZeroForBoth)
{
    store().setInt(keys::topPoint, 0);
    // The dialog from SetUp already showed 12, so a second one is made after the store changes. It
    // is never put on stage, which means both labels must be filled in by create itself.
    OverLayer* over = OverLayer::create(0);
    EXPECT_EQ(over->getBestLabel()->getString(), "BEST: 0");
    EXPECT_EQ(over->getScoreLabel()->getString(), "0");
}

TEST_F(OverLayerTest, ReplayStartsANewGame)
{
    const Scene* lost = Director::instance().getRunningScene();
    // Scripted before the tap, because the new game that the tap brings takes its first row from
    // these draws.
    scriptDraws(firstRow);
    tap(*m_over->getReplayItem());
    // The scene change takes effect with the next frame, so looking up the game before this would
    // find the lost one.
    stepFrames(1);
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(Director::instance().getRunningScene(), lost);
    EXPECT_EQ(dialog<OverLayer>(), nullptr);
    EXPECT_TRUE(game()->isReady());
    // The default of -1 tells a value cleared to 0 from one that was never written.
    EXPECT_EQ(flushedInt(keys::isOver, -1), 0) << "the lost game was cleared";
}

TEST_F(OverLayerTest, MainMenuGoesToTheMenu)
{
    tap(*m_over->getMenuItem());
    stepFrames(1);
    EXPECT_EQ(game(), nullptr);
    EXPECT_NE(runningMenu(), nullptr);
}

TEST_F(OverLayerTest, EveryShareTapOpensTheShareFlowAndTheDialogStays)
{
    tap(*m_over->getShareItem());
    SDKManager::MyFBData->setFBData(R"({"name":"Ann"})");
    tap(*m_over->getShareItem());
    SDKManager::MyFBData->setFBData(R"({"name":"|Ann|Lee|"})");
    tap(*m_over->getShareItem());
    SDKManager::MyFBData->setFBData(R"({"name":""})");
    EXPECT_EQ(countCommands("fbShare", "Let's play NOW!|received an awesome socre on Yarrowbit|"), 1);
    EXPECT_EQ(countCommands("fbShare", "Let's play NOW!|Ann received an awesome socre on Yarrowbit|"), 1);
    // A "|" in the name would shift the pieces the host cuts the share into.
    EXPECT_EQ(countCommands("fbShare", "Let's play NOW!|¦Ann¦Lee¦ received an awesome socre on Yarrowbit|"), 1);
    EXPECT_EQ(dialog<OverLayer>(), m_over);
}

TEST_F(OverLayerTest, EnteringTheStageAsksForThePromotion)
{
    // SetUp has opened a dialog already, so the test compares with the count so far. The number
    // must stay put after create and rise by one when the dialog enters the stage.
    const int asked = countCommands("preloadMiniGame", "");
    OverLayer* over = OverLayer::create(3);
    EXPECT_EQ(countCommands("preloadMiniGame", ""), asked);
    game()->addChild(over, 100);
    EXPECT_EQ(countCommands("preloadMiniGame", ""), asked + 1);
}

TEST_F(OverLayerTest, WithoutAContentServerAPromotionFetchesNothing)
{
    host().answer("showMiniIconCallback", "1");
    EXPECT_EQ(countGameLine("iconCallback: "), 1);
    stepFrames(5);
    EXPECT_EQ(countLogContaining("GetPicFromNetWork not sent"), 0) << "a picture was asked for";
    EXPECT_EQ(m_over->getSisterGameButton(), nullptr);
}

TEST_F(OverLayerTest, APreloadAnswerAfterTheDialogIsGoneIsDropped)
{
    // A scene that asks for no promotion of its own, so the dialog's request is the one answered.
    Director::instance().replaceScene(Scene::create());
    stepFrames(2);
    host().answer("showMiniIconCallback", "1");
    EXPECT_EQ(countGameLine("iconCallback: "), 0);
}

/// The promotion icon, brought by the host's promotion answer from the
/// content server, a loopback server here.
class PromotionIconTest : public OverLayerTest {
protected:
    // Has to match the width of ui/goldstar.png, the picture SetUp serves. The icon is scaled to
    // the button's width, so a button 85 wide would mean a scale of 85 / 170 = 0.5.
    static constexpr float pictureWidth = 170;

    void SetUp() override
    {
        OverLayerTest::SetUp();
        const std::optional<std::vector<std::uint8_t>> bytes = FileLookup::instance().readBytes("ui/goldstar.png");
        ASSERT_TRUE(bytes.has_value());
        m_server = std::make_unique<PictureServer>(std::string(bytes->begin(), bytes->end()));
        useMainThreadHttpClient();
        RuntimeConfig config = RuntimeConfig::current();
        config.contentServer = m_server->base();
        engine().replaceRuntimeConfig(std::move(config));
    }

    void TearDown() override
    {
        // The base goes first, so the HTTP client is gone before the server it may still be
        // talking to stops.
        OverLayerTest::TearDown();
        m_server.reset();
    }

    void showIcon()
    {
        host().answer("showMiniIconCallback", "1");
        ASSERT_TRUE(pumpUntil([this] { return m_over->getSisterGameButton() != nullptr; }));
        EXPECT_EQ(m_server->served(), 1);
    }

    std::unique_ptr<PictureServer> m_server;
};

TEST_F(PromotionIconTest, AnArrivedIconPulsesOnAnAlmostInvisibleButton)
{
    showIcon();
    const Button* button = m_over->getSisterGameButton();
    EXPECT_EQ(countGameLine("get pic url!"), 1);
    EXPECT_EQ(button->getParent(), m_over);
    EXPECT_EQ(button->getLocalZOrder(), 3);
    // That is (992, 1608), measured back from the right and top edges of a 1242 by 2208 stage.
    EXPECT_EQ(button->getPosition(), Vec2(1242 - 250, 2208 - 600));
    // An opacity of 1 out of 255 hides the button itself while its child, the icon, must still be
    // drawn at the full 255.
    EXPECT_EQ(button->getOpacity(), 1);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    const Node* icon = button->getChildren().front();
    EXPECT_EQ(icon->getDisplayedOpacity(), 255) << "the button's own opacity stays its own";
    EXPECT_FLOAT_EQ(icon->getScale(), button->getContentSize().width / pictureWidth);
    EXPECT_FLOAT_EQ(icon->getRotation(), 30);
    EXPECT_EQ(icon->getPosition(), Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // The pulse is an action, so frames have to pass before the scale can leave 1.
    stepFrames(15);
    EXPECT_NE(button->getScale(), 1.0f) << "pulsing";
}

TEST_F(PromotionIconTest, TheHostClosingThePromotionShrinksTheIconAway)
{
    showIcon();
    tap(*m_over->getSisterGameButton());
    EXPECT_EQ(countCommands("miniGame", "2"), 1);
    EXPECT_EQ(countCommands("traceSimpleEvent", "试玩游戏按钮点击"), 1);
    EXPECT_EQ(countGameLine("sisGameBtn"), 1);

    // The answer "0" is a refusal: the icon must stay and remain tappable, which the second tap
    // below relies on.
    host().answer("closeMiniIconCallback", "0");
    ASSERT_NE(m_over->getSisterGameButton(), nullptr);
    EXPECT_TRUE(m_over->getSisterGameButton()->isEnabled()) << "a no keeps the icon";

    // Noted while the button still exists, because the last touches aim at the place it has left.
    const Vec2 spot = centreOf(*m_over->getSisterGameButton());
    tap(*m_over->getSisterGameButton());
    host().answer("closeMiniIconCallback", "1");
    // Brackets the shrinking: after 0.45 s the button is still there but disabled, and after 0.45
    // + 0.1 = 0.55 s it must be gone.
    stepSeconds(0.45f);
    ASSERT_NE(m_over->getSisterGameButton(), nullptr);
    EXPECT_FALSE(m_over->getSisterGameButton()->isEnabled());
    stepSeconds(0.1f);
    EXPECT_EQ(m_over->getSisterGameButton(), nullptr);

    touch(TouchPhase::Began, spot);
    touch(TouchPhase::Ended, spot);
    // The two taps on the button account for both commands; a third would mean that the empty spot
    // still reacts.
    EXPECT_EQ(countCommands("miniGame", "2"), 2) << "a tap on the empty spot does nothing";
}

TEST_F(PromotionIconTest, AHostWithoutAPromotionBringsNoIcon)
{
    host().answer("showMiniIconCallback", "0");
    EXPECT_EQ(HttpClient::instance()->pendingCount(), 0u) << "a picture was asked for";
    stepFrames(5);
    EXPECT_EQ(m_over->getSisterGameButton(), nullptr);
}

TEST_F(PromotionIconTest, APictureArrivingAfterTheDialogIsGoneIsDropped)
{
    host().answer("showMiniIconCallback", "1");
    Director::instance().replaceScene(MainScene::createScene());
    ASSERT_TRUE(pumpUntil([this] { return m_server->served() == 1; }));
    stepFrames(30);
    EXPECT_EQ(countGameLine("get pic url!"), 0);
}

TEST_F(PromotionIconTest, ACloseAnswerAfterTheDialogIsGoneIsDropped)
{
    showIcon();
    tap(*m_over->getSisterGameButton());
    Director::instance().replaceScene(MainScene::createScene());
    stepFrames(2);
    host().answer("closeMiniIconCallback", "1");
    // Long enough for a shrink started on the vanished icon to run its course; the test passes if
    // the menu is still on stage afterwards.
    stepFrames(40);
    EXPECT_NE(runningMenu(), nullptr);
}

} // namespace
} // namespace yb::test
