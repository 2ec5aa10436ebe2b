// The main menu: its first-launch state, the login flag, the sound switch
// across a restart, the buttons that act only on a touch's end, the social
// login behind the busy indicator, the sister-game icon's three states and
// the listeners that live only while the menu is on stage.
#include "MainScene.h"
#include "CoinShop.h"
#include "GameApp.h"
#include "LFStrings.h"
#include "LoadingLayer.h"
#include "MenuTestSupport.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "ShopLayer.h"
#include "events/EventDispatcher.h"
#include "files/FileLookup.h"
#include "http/HttpClient.h"
#include "platform/HeadlessView.h"
#include "platform/RuntimeConfig.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/MenuItemImage.h"

#include <fstream>

namespace yb::test {
namespace {

/// Draws for a first row of a new game.
constexpr std::initializer_list<std::uint32_t> firstRow = { 0, 0, 20, 20, 20, 20, 20 };

// Adds to the menu fixture a way to hear button clicks by loudness, so a click played at zero
// volume can be told from no click at all.
class MainSceneTest : public MenuTest {
protected:
    /// The effects heard since the last clearCalls, as their heard gains.
    std::vector<float> clicksHeard()
    {
        std::vector<float> gains;
        for (const SoundCall& call : sounds().calls()) {
            // Other effects and other kinds of sound call are passed over, so the size of the
            // result is the number of clicks.
            if (call.kind == SoundCall::Kind::Play && call.effect.name == "music/button.wav") {
                gains.push_back(call.heardGain());
            }
        }
        return gains;
    }
};

TEST_F(MainSceneTest, TheAppStartsInTheMenu)
{
    Director::instance().setView(HeadlessView::create(1080, 1920));
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    EXPECT_NE(runningMenu(), nullptr);
    EXPECT_TRUE(MainScene::isMenuOnStage());
}

TEST_F(MainSceneTest, TheFirstFrameDecodesNeitherTheLeaderboardNorTheShopAtlas)
{
    TextureCache::instance().purge();
    SpriteFrameCache::instance().removeAll();
    Director::instance().setView(HeadlessView::create(1080, 1920));
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    stepFrames(1);
    const Texture* menuPage = TextureCache::instance().find("ui/menu.png");
    ASSERT_NE(menuPage, nullptr);
    EXPECT_TRUE(menuPage->isDecoded());
    for (const char* page : { "ui/rank.png", "ui/coinshop.png" }) {
        const Texture* texture = TextureCache::instance().find(page);
        ASSERT_NE(texture, nullptr) << page << " is the page of frames the screens name";
        EXPECT_FALSE(texture->isDecoded()) << page;
    }
}

TEST_F(MainSceneTest, AFirstLaunchOwnsSkinOneShowsZeroesInGoldWithSoundOnAndNoSisterGame)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(store().getBool("isUnlocked_1", false));
    EXPECT_EQ(menu->getCoinLabel()->getString(), "0");
    EXPECT_EQ(menu->getCoinLabel()->getColor(), Color3B(255, 215, 0));
    EXPECT_EQ(menu->getCoinLabel()->getTag(), 999);
    // The design area is 1242 by 2208, which puts the label 100 in from the right edge and 106
    // down from the top.
    EXPECT_EQ(menu->getCoinLabel()->getPosition(), Vec2(1242 - 100, 2208 - 106));
    EXPECT_EQ(menu->getBestLabel()->getString(), "BEST: 0");
    EXPECT_TRUE(menu->isSoundOn());
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 1.0f);
    EXPECT_FALSE(menu->getSisterGameButton()->isVisible());
    EXPECT_EQ(menu->getSisterGameButton()->getOpacity(), 1);
    ASSERT_NE(menu->getConnectButton(), nullptr);
    EXPECT_EQ(countGameLine("default unlocked is isUnlocked_1"), 1);
    EXPECT_EQ(countGameLine("MainScene OnEnter!"), 1);
    EXPECT_EQ(countCommands("preloadMiniGame", ""), 1);
}

TEST_F(MainSceneTest, TheFourBottomButtonsSitTwoHundredFortyApartUnderThePlayButton)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    // A tenth of the height is 220.8. Offsets of -360, -120, 120 and 360 from the centre at 621
    // give the spacing of 240.
    const float bottom = 0.1f * 2208;
    EXPECT_EQ(menu->getLikeButton()->getPosition(), Vec2(621 - 360, bottom));
    EXPECT_EQ(menu->getShopButton()->getPosition(), Vec2(621 - 120, bottom));
    EXPECT_EQ(menu->getRankButton()->getPosition(), Vec2(621 + 120, bottom));
    EXPECT_EQ(menu->getShareButton()->getPosition(), Vec2(621 + 360, bottom));
    EXPECT_EQ(menu->getPlayButton()->getPosition(), Vec2(621, 0.43f * 2208));
    EXPECT_EQ(menu->getConnectButton()->getPosition(), Vec2(621, 0.3f * 2208));
    EXPECT_EQ(menu->getPlayButton()->getLocalZOrder(), 3);
}

TEST_F(MainSceneTest, TheShopButtonTurnsAndHopsAndComesBackToItsPlace)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    Button* shop = menu->getShopButton();
    const Vec2 home = shop->getPosition();
    // 90 frames are the 1.5 s full turn and 12 more the 0.2 s rise of the first hop, so the button
    // is caught at its highest point. The whole round of 4.2 s is 252 frames, which leaves 150 to
    // step afterwards.
    stepFrames(90 + 12);
    EXPECT_NEAR(shop->getRotation(), 360, 0.01);
    EXPECT_NEAR(shop->getPositionY(), home.y + 50, 0.01);
    // One round: 1.5 + 4 × 0.2 + 1.5 + 2 × 0.2 = 4.2 s.
    stepFrames(252 - 102);
    EXPECT_NEAR(shop->getRotation(), 0, 0.01);
    EXPECT_NEAR(shop->getPositionY(), home.y, 0.01);
}

TEST_F(MainSceneTest, LoggedInAlreadyTheMenuHasNoConnectButtonAndALoginOnlyRefreshesTheBest)
{
    // The flag has to be set before the menu is built, because that is when the connect button is
    // made or left out.
    SDKManager::isFBLogin = true;
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getConnectButton(), nullptr);
    // The score is written behind the menu's back, so only the login event can bring 42 into the
    // label.
    store().setInt(keys::topPoint, 42);
    Director::instance().getEventDispatcher().dispatchCustomEvent(events::fbLoginSucc);
    EXPECT_EQ(menu->getBestLabel()->getString(), "BEST: 42");
}

TEST_F(MainSceneTest, ALoginFromTheLeaderboardHidesTheConnectButton)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    store().setInt(keys::topPoint, 9);
    Director::instance().getEventDispatcher().dispatchCustomEvent(events::fbLoginSucc);
    EXPECT_FALSE(menu->getConnectButton()->isVisible());
    EXPECT_EQ(menu->getBestLabel()->getString(), "BEST: 9");
}

TEST_F(MainSceneTest, SoundSwitchedOffStaysOffAfterARestart)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    sounds().clearCalls();
    touch(TouchPhase::Began, centreOf(*menu->getSoundItem()));
    touch(TouchPhase::Ended, centreOf(*menu->getSoundItem()));
    EXPECT_FALSE(menu->isSoundOn());
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 0.0f);
    EXPECT_EQ(clicksHeard(), std::vector<float> { 0.0f }) << "the click of switching off is silent";
    EXPECT_FALSE(reopenStore()->getBool(keys::isSound, true)) << "flushed at once";

    // A new process: a fresh store on the same files, the volume at its default.
    restartEngine();
    menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isSoundOn());
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 0.0f);
    EXPECT_EQ(
        menu->getSoundItem()->getNormalImage()->getTexture(), TextureCache::instance().addImage("ui/sound_off.png"));

    sounds().clearCalls();
    tap(*menu->getSoundItem());
    EXPECT_TRUE(menu->isSoundOn());
    EXPECT_EQ(clicksHeard(), std::vector<float> { 1.0f });
    EXPECT_EQ(
        menu->getSoundItem()->getNormalImage()->getTexture(), TextureCache::instance().addImage("ui/sound_on.png"));
}

TEST_F(MainSceneTest, TheEffectsVolumeHoldsInTheGameScene)
{
    store().setBool(keys::isSound, false);
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    // The tap builds the game scene at once and its first row draws random numbers, so they have
    // to be scripted beforehand. An unscripted draw fails the test.
    scriptDraws(firstRow);
    tap(*menu->getPlayButton());
    ASSERT_NE(gameLayerOf(Director::instance().getRunningScene()), nullptr);
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 0.0f);
}

TEST_F(MainSceneTest, OnlyATouchThatEndsOnThePlayButtonStartsAGame)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    const Vec2 play = centreOf(*menu->getPlayButton());
    // Two touches that must not count: one cancelled while on the button, and one that slides 400
    // units up before it ends.
    touch(TouchPhase::Began, play);
    touch(TouchPhase::Cancelled, play);
    touch(TouchPhase::Began, play);
    touch(TouchPhase::Moved, Vec2(play.x, play.y + 400));
    touch(TouchPhase::Ended, Vec2(play.x, play.y + 400));
    stepFrames(2);
    // The same pointer, so the menu was neither replaced nor rebuilt.
    EXPECT_EQ(runningMenu(), menu);
    EXPECT_EQ(countGameLine("startbutton"), 0);

    scriptDraws(firstRow);
    tap(*menu->getPlayButton());
    EXPECT_NE(gameLayerOf(Director::instance().getRunningScene()), nullptr) << "replaced at once";
    EXPECT_EQ(countGameLine("startbutton"), 1);
    EXPECT_EQ(countCommands("initTD", ""), 1);
    EXPECT_EQ(countGameLine("onExit is called in mainscene"), 1);
    EXPECT_FALSE(MainScene::isMenuOnStage());
}

TEST_F(MainSceneTest, TheListenersLeaveWithTheMenu)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    scriptDraws(firstRow);
    tap(*menu->getPlayButton());
    stepFrames(1);
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.dispatchCustomEvent(events::onSisGameHide);
    dispatcher.dispatchCustomEvent(events::fbLoginSucc);
    dispatcher.dispatchCustomEvent(events::coinChange);
    // The two trailing spaces belong to the logged text, and countGameLine compares whole lines. A
    // count of 0 would pass with any misspelling, so keep this in step with the sister-game test
    // that expects the same line once.
    EXPECT_EQ(countGameLine("_listenerOnSisGameHide is called  "), 0);
}

/// A button of the menu, the log text of its handler, and the dialog it opens.
struct HandlerCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    // A pointer to the getter rather than to a button, because the menu does not exist yet when
    // the cases are listed.
    Button* (MainScene::*button)() const;
    const char* logText;
    // The host command expected with an empty argument, or null when the case checks none.
    const char* command;
    bool opensCoinShop;
    bool opensSkinShop;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandlerCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const HandlerCase& handler, std::ostream* out)
{
    *out << handler.name;
}

class MenuHandlerTest : public MainSceneTest, public ::testing::WithParamInterface<HandlerCase> { };

TEST_P(MenuHandlerTest, ATapClicksActsAndLogs)
{
    const HandlerCase& handler = GetParam();
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    sounds().clearCalls();
    tap(*(menu->*handler.button)());
    EXPECT_EQ(countGameLine(handler.logText), 1);
    EXPECT_EQ(clicksHeard().size(), 1u);
    if (handler.command) {
        EXPECT_EQ(countCommands(handler.command, ""), 1);
    }
    const CoinShop* coinShop = childOf<CoinShop>(*menu);
    const ShopLayer* skinShop = childOf<ShopLayer>(*menu);
    // Each flag is checked both ways, so a case also fails when its button opens a dialog that it
    // should not.
    EXPECT_EQ(coinShop != nullptr, handler.opensCoinShop);
    EXPECT_EQ(skinShop != nullptr, handler.opensSkinShop);
    // The pointers are cast to a common base so that one loop can check whichever dialog opened.
    // Both are null for Like and Rank.
    for (const Node* dialog : { static_cast<const Node*>(coinShop), static_cast<const Node*>(skinShop) }) {
        if (dialog) {
            EXPECT_EQ(dialog->getLocalZOrder(), 100);
            EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuHandlerTest,
    ::testing::Values(HandlerCase { "Coin", &MainScene::getCoinButton, "addCoins", nullptr, true, false },
        HandlerCase { "Shop", &MainScene::getShopButton, "shopbutton", nullptr, false, true },
        HandlerCase { "Like", &MainScene::getLikeButton, "fblikebutton", "reviewUs", false, false },
        HandlerCase { "Rank", &MainScene::getRankButton, "rankbutton", nullptr, false, false }),
    [](const ::testing::TestParamInfo<HandlerCase>& param) { return param.param.name; });

TEST_F(MainSceneTest, ShareSendsTheFixedTitleAndText)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tap(*menu->getShareButton());
    // The argument joins title, text and picture address with bars. The address is empty here, so
    // the string ends in a bar.
    EXPECT_EQ(countCommands("fbShare", "Addictive game for FREE!|Get Ready! Break the blocks!|"), 1)
        << "no content server is set, so no picture address";
    EXPECT_EQ(countGameLine("sharebutton"), 1);
}

TEST_F(MainSceneTest, AFailedLoginShowsTheFailureAndLeavesTheMenuAsItWas)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    sounds().clearCalls();
    tap(*menu->getConnectButton());
    const LoadingLayer* busy = childOf<LoadingLayer>(*menu);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getLocalZOrder(), 100);
    EXPECT_EQ(countCommands("FacebookLogin", ""), 1);
    EXPECT_EQ(countGameLine("_fbLoginbutton"), 1);
    EXPECT_TRUE(clicksHeard().empty()) << "the connect button makes no click";

    tap(*menu->getPlayButton());
    // The line is counted again at the end of the test, where 1 proves that this blocked tap was
    // not merely delayed.
    EXPECT_EQ(countGameLine("startbutton"), 0) << "blocked while the indicator waits";

    host().answer("fbLogincb", "0");
    EXPECT_EQ(countGameLine("fbLCallback: 0"), 1);
    // An indicator does not vanish with the answer, since it first shows the failure. After 90
    // frames, or 1.5 s, it has to be gone.
    stepFrames(90);
    EXPECT_EQ(childOf<LoadingLayer>(*menu), nullptr);
    EXPECT_TRUE(menu->getConnectButton()->isVisible());
    EXPECT_EQ(menu->getBestLabel()->getString(), "BEST: 0");

    scriptDraws(firstRow);
    tap(*menu->getPlayButton());
    EXPECT_EQ(countGameLine("startbutton"), 1) << "touchable again once the indicator is gone";
}

TEST_F(MainSceneTest, ALoginAnswerAfterTheMenuIsGoneTouchesNothing)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tap(*menu->getConnectButton());
    Director::instance().reset();
    stepFrames(1);
    MainScene* next = runMenu();
    ASSERT_NE(next, nullptr);
    host().answer("fbLogincb", "0");
    EXPECT_EQ(countGameLine("fbLCallback: 0"), 1);
    stepFrames(90);
    // The menu that runs now never asked: it shows no indicator and stays as it was.
    EXPECT_EQ(childOf<LoadingLayer>(*next), nullptr);
    EXPECT_TRUE(next->getConnectButton()->isVisible());
    scriptDraws(firstRow);
    tap(*next->getPlayButton());
    EXPECT_EQ(countGameLine("startbutton"), 1);
}

/// A best-score format from the text table and the line it gives for 7.
struct BestLineCase {
    // Written unescaped into a JSON string, so it must contain no quote or backslash.
    const char* format;
    const char* line;
};

void PrintTo(const BestLineCase& given, std::ostream* out)
{
    *out << '"' << given.format << '"';
}

// Gives the game a text table whose only entry is the best-score line, so that each case can
// choose its own format.
class BestLineTest : public MainSceneTest, public ::testing::WithParamInterface<BestLineCase> {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before init reads it.
        std::ofstream(m_texts.path() / "GameText_en.json")
            << R"({"UserList": [{"key": "TEXT_LANGUAGE_001", "value": ")" << GetParam().format << R"("}]})";
        // Placed ahead of the package's directory, this copy of the table is found first. The next
        // test's SetUp clears the paths and loads the package's table again.
        FileLookup::instance().prependSearchPath(m_texts.path().string());
        ASSERT_TRUE(LFStrings::init());
    }

    TempDir m_texts;
};

TEST_P(BestLineTest, OnlyTheFirstIntegerConversionTakesTheScore)
{
    // The first plain integer conversion takes the 7 and a doubled percent sign becomes one. Other
    // conversions are copied as text, because there is just one integer to give: "%s %d" turns
    // into "%s 7".
    EXPECT_EQ(MainScene::bestScoreText(7), GetParam().line);
}

// The flags and width of the conversion are kept: "[%03d]" pads to "[007]", and "%-3d|" fills on
// the right, with the bar making its two spaces visible. "%999d" and "%ld" are not taken as
// conversions and come out unchanged.
INSTANTIATE_TEST_SUITE_P(Formats, BestLineTest,
    ::testing::Values(BestLineCase { "BEST: %d", "BEST: 7" }, BestLineCase { "%i best", "7 best" },
        BestLineCase { "[%03d]", "[007]" }, BestLineCase { "%-3d|", "7  |" }, BestLineCase { "100%% %d", "100% 7" },
        BestLineCase { "%d and %d", "7 and %d" }, BestLineCase { "%s %d", "%s 7" }, BestLineCase { "%n%d", "%n7" },
        BestLineCase { "%999d", "%999d" }, BestLineCase { "%ld", "%ld" }, BestLineCase { "no score", "no score" },
        BestLineCase { "ends in %", "ends in %" }));

/// The sister-game icon: the host's promotion answer brings the icon from
/// the content server, a loopback server here.
class SisterGameTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        const std::optional<std::vector<std::uint8_t>> bytes = FileLookup::instance().readBytes("ui/sound_on.png");
        ASSERT_TRUE(bytes.has_value());
        m_server = std::make_unique<PictureServer>(std::string(bytes->begin(), bytes->end()));
        useMainThreadHttpClient();
        useContentServer(m_server->base());
        m_menu = runMenu();
        ASSERT_NE(m_menu, nullptr);
    }

    // The scenes go first, so that no menu is left waiting on the server when it stops.
    void TearDown() override
    {
        MainSceneTest::TearDown();
        m_server.reset();
    }

    static void useContentServer(const std::string& address)
    {
        RuntimeConfig config = RuntimeConfig::current();
        config.contentServer = address;
        engine().replaceRuntimeConfig(std::move(config));
    }

    void askForIcon() { host().answer("showMiniIconCallback", "1"); }

    void showIcon()
    {
        askForIcon();
        // A fatal assertion in a helper leaves only the helper, so after a failed wait the calling
        // test still goes on.
        ASSERT_TRUE(pumpUntil([this] { return m_menu->getSisterGameButton()->isVisible(); }));
    }

    std::unique_ptr<PictureServer> m_server;
    MainScene* m_menu = nullptr;
};

struct NoIconCase {
    const char* what;
    const char* contentServer; // "LOOPBACK" stands for the picture server
    const char* answer;
};

class NoSisterGameTest : public SisterGameTest, public ::testing::WithParamInterface<NoIconCase> { };

TEST_P(NoSisterGameTest, FetchesNothingAndLeavesTheIconHidden)
{
    if (std::string(GetParam().contentServer) != "LOOPBACK") {
        useContentServer(GetParam().contentServer);
    }
    host().answer("showMiniIconCallback", GetParam().answer);
    EXPECT_EQ(countGameLine("iconCallback: "), 1);
    EXPECT_EQ(HttpClient::instance()->pendingCount(), 0u) << "a picture was asked for";
    stepFrames(5);
    EXPECT_FALSE(m_menu->getSisterGameButton()->isVisible());
    EXPECT_EQ(m_server->served(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, NoSisterGameTest,
    ::testing::Values(
        NoIconCase { "WithoutAContentServer", "", "1" }, NoIconCase { "WithoutAPromotion", "LOOPBACK", "0" }),
    [](const auto& row) { return std::string(row.param.what); });

TEST_F(SisterGameTest, AnArrivedIconPulsesATapShrinksItAndTheResetHidesIt)
{
    showIcon();
    Button* button = m_menu->getSisterGameButton();
    EXPECT_EQ(m_server->served(), 1);
    EXPECT_EQ(countGameLine("get pic url!"), 1);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    const Node* icon = button->getChildren().front();
    EXPECT_FLOAT_EQ(icon->getScale(), 200.0f / 120.0f);
    EXPECT_EQ(icon->getPosition(), Vec2(100, 100));
    stepFrames(15);
    EXPECT_NE(button->getScale(), 0.8f) << "pulsing";

    sounds().clearCalls();
    tap(*button);
    EXPECT_EQ(countCommands("miniGame", "1"), 1);
    EXPECT_EQ(countCommands("traceSimpleEvent", "试玩游戏按钮点击"), 1);
    EXPECT_EQ(countGameLine("sisGameBtn"), 1);
    EXPECT_TRUE(clicksHeard().empty());

    host().answer("closeMiniIconCallback", "1");
    EXPECT_FALSE(button->isEnabled()) << "shrinking";
    stepFrames(29);
    EXPECT_TRUE(button->isVisible());
    stepFrames(3);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    stepFrames(30);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f) << "the pulse ended with the reset";
}

TEST_F(SisterGameTest, TheShowEventBringsAnIconFromItsAddress)
{
    std::string address = m_server->address();
    Director::instance().getEventDispatcher().dispatchCustomEvent(events::onSisGameShow, address.data());
    ASSERT_TRUE(pumpUntil([this] { return m_menu->getSisterGameButton()->isVisible(); }));
    EXPECT_EQ(countGameLine("_listenerOnSisGameShow is called  "), 1);
    EXPECT_EQ(m_menu->getSisterGameButton()->getChildrenCount(), 1u);
}

TEST_F(SisterGameTest, TheHostCanHideTheIconAgain)
{
    showIcon();
    Director::instance().getEventDispatcher().dispatchCustomEvent(events::onSisGameHide);
    // No frame is stepped after the event, so the hiding has to be immediate, unlike the shrinking
    // after a tap.
    EXPECT_FALSE(m_menu->getSisterGameButton()->isVisible());
    EXPECT_EQ(m_menu->getSisterGameButton()->getChildrenCount(), 0u);
    EXPECT_EQ(countGameLine("_listenerOnSisGameHide is called  "), 1);
}

TEST_F(SisterGameTest, AnIconThatArrivesAfterTheMenuLeftIsDropped)
{
    askForIcon();
    // Waits until the server has answered the old menu's request, so that its picture is on the
    // way or already there when that menu goes.
    ASSERT_TRUE(pumpUntil([this] { return m_server->served() == 1; }));
    Director::instance().reset();
    // The old pointer dangles after the reset, and showIcon reads m_menu, so it has to be replaced
    // first.
    m_menu = runMenu();
    ASSERT_NE(m_menu, nullptr);
    // The new menu's own icon comes after the old one's answer.
    showIcon();
    // A second child would mean that the old menu's picture had also landed on the new button.
    EXPECT_EQ(m_menu->getSisterGameButton()->getChildrenCount(), 1u);
}

} // namespace
} // namespace yb::test
