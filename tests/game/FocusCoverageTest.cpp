// Every screen and dialog with the keyboard alone: Tab goes round all its
// buttons and nothing else, the arrows (a gamepad's d-pad) reach every one
// of them from where the focus starts, and each button pressed by keys does
// what a tap on it does.
#include "BonusLayer.h"
#include "CoinShop.h"
#include "EndLayer.h"
#include "FocusKeys.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "MainScene.h"
#include "OverLayer.h"
#include "PauseLayer.h"
#include "RankLayer.h"
#include "RankTestSupport.h"
#include "RateLayer.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "ShopLayer.h"
#include "files/FileLookup.h"
#include "platform/RuntimeConfig.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/FocusTarget.h"
#include "ui/MenuItemImage.h"
#include "ui/ScrollView.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace yb::test {
namespace {

/// One screen as a test fixture `F` brings it up, and the widgets on it.
template <typename F> struct ScreenCase {
    const char* name;
    void (*open)(F&);
    std::vector<Node*> (*widgets)(F&);
    /// False where the arrows are the screen's own (the game aims with them).
    bool arrowsMoveTheFocus = true;
};

/// A key pressed on a screen: Enter with the focus tabbed to `widget`, or
/// else `key` alone; and what it must have done.
template <typename F> struct PressCase {
    const char* name;
    void (*open)(F&);
    Node* (*widget)(F&);
    bool (*done)(F&);
    KeyCode key = KeyCode::Enter;
};

template <typename F> void PrintTo(const ScreenCase<F>& screen, std::ostream* out)
{
    *out << screen.name;
}

template <typename F> void PrintTo(const PressCase<F>& press, std::ostream* out)
{
    *out << press.name;
}

std::set<Node*> asSet(const std::vector<Node*>& widgets)
{
    return { widgets.begin(), widgets.end() };
}

/// What both fixtures check of a screen and of a press.
template <typename F> void expectEveryWidgetReached(F& fixture, const ScreenCase<F>& screen)
{
    screen.open(fixture);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    const std::set<Node*> widgets = asSet(screen.widgets(fixture));
    ASSERT_FALSE(widgets.empty());
    ASSERT_EQ(widgets.count(nullptr), 0u) << "a widget the case names does not exist";
    const std::vector<Node*> round = fixture.keys().tabRound();
    EXPECT_EQ(round.size(), widgets.size()) << "Tab visits each widget once";
    EXPECT_EQ(asSet(round), widgets) << "Tab";
    if (screen.arrowsMoveTheFocus) {
        EXPECT_EQ(fixture.keys().arrowReach(), widgets) << "the arrows";
    }
}

template <typename F> void expectPressDone(F& fixture, const PressCase<F>& press)
{
    press.open(fixture);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    if (press.key == KeyCode::Enter) {
        const Node* widget = press.widget(fixture);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(fixture.keys().tabTo(*widget));
    }
    FocusKeys::stroke(press.key);
    EXPECT_TRUE(press.done(fixture));
}

template <typename F> std::string caseName(const ::testing::TestParamInfo<F>& info)
{
    return info.param.name;
}

// --- The menus: main menu, skin shop, coin shop, leaderboard ----------------

class MenuFocusTest : public RankTest {
public:
    void SetUp() override
    {
        RankTest::SetUp();
        SDKManager::isHaveVideo = true;
        m_keys = std::make_unique<FocusKeys>();
    }
    void TearDown() override
    {
        m_keys.reset();
        RankTest::TearDown();
        m_pictures.reset();
    }

    FocusKeys& keys() { return *m_keys; }
    MainScene* menu() const { return m_menu; }
    void openMenu()
    {
        m_menu = runMenu();
        ASSERT_NE(m_menu, nullptr);
    }
    /// The menu with the sister game's icon come from a loopback content server.
    void openMenuWithPromotion()
    {
        const std::optional<std::vector<std::uint8_t>> bytes = FileLookup::instance().readBytes("ui/sound_on.png");
        ASSERT_TRUE(bytes.has_value());
        m_pictures = std::make_unique<PictureServer>(std::string(bytes->begin(), bytes->end()));
        useMainThreadHttpClient();
        RuntimeConfig config = RuntimeConfig::current();
        config.contentServer = m_pictures->base();
        engine().replaceRuntimeConfig(std::move(config));
        openMenu();
        host().answer("showMiniIconCallback", "1");
        ASSERT_TRUE(pumpUntil([this] { return m_menu->getSisterGameButton()->isVisible(); }));
    }
    ShopLayer* skinShop() const { return m_menu ? childOf<ShopLayer>(*m_menu) : nullptr; }
    CoinShop* coinShop() const
    {
        if (ShopLayer* shop = skinShop()) {
            return childOf<CoinShop>(*shop);
        }
        return m_menu ? childOf<CoinShop>(*m_menu) : nullptr;
    }
    RankLayer* leaderboard() const { return m_menu ? childOf<RankLayer>(*m_menu) : nullptr; }
    /// Logged in, both lists shown, the friends tab chosen.
    void openListedLeaderboard()
    {
        RankLayer* rank = openLoggedIn();
        ASSERT_NE(rank, nullptr);
        m_menu = runningMenu();
        ASSERT_TRUE(rank->showFriendsScrollview(friendsAnswer(players(6))));
        ASSERT_TRUE(rank->showGlobalScrollview(globalAnswer(players(12), 40, 70)));
    }
    /// Logged in, neither list loaded: the server answers no list.
    void openFailedLeaderboard()
    {
        startServer();
        serve(friendsPath, R"({"code":"02"})");
        serve(globalPath, R"({"code":"02"})");
        RankLayer* rank = openLoggedIn();
        ASSERT_NE(rank, nullptr);
        m_menu = runningMenu();
        ASSERT_TRUE(pumpUntil([this] { return failureTarget() != nullptr; }));
    }
    /// The box that stands for the friends panel's failure message, or null.
    Node* failureTarget() const
    {
        const RankLayer* rank = leaderboard();
        const Sprite* panel = rank ? rank->getFriendsPanel() : nullptr;
        if (panel == nullptr) {
            return nullptr;
        }
        for (Node* child : panel->getChildren()) {
            for (Node* inner : child->getChildren()) {
                if (dynamic_cast<FocusTarget*>(inner) != nullptr) {
                    return inner;
                }
            }
        }
        return nullptr;
    }
    /// The shown panel's list, its share button and the leaderboard's own buttons.
    std::vector<Node*> leaderboardWidgets(const Sprite& panel) const
    {
        const RankLayer* rank = leaderboard();
        std::vector<Node*> widgets { rank->focusBackWidget(), rank->getFriendsTab(), rank->getGlobalTab() };
        for (Button* button : childrenOf<Button>(panel)) {
            widgets.push_back(button);
        }
        if (&panel == rank->getFriendsPanel() && rank->getInviteButton() != nullptr) {
            widgets.push_back(rank->getInviteButton());
        }
        if (const ScrollView* list = listOf(panel)) {
            for (Node* row : rowTargets(*list)) {
                widgets.push_back(row);
            }
        }
        return widgets;
    }
    /// The last row of the shown list lies inside the list's window.
    bool lastRowShown(const Sprite& panel) const
    {
        const ScrollView* list = listOf(panel);
        const std::vector<Node*> rows = list ? rowTargets(*list) : std::vector<Node*> {};
        return !rows.empty() && list->containsWorldPoint(centreOf(*rows.back()));
    }

    /// The row boxes the focus walks in a leaderboard list, top row first.
    static std::vector<Node*> rowTargets(const ScrollView& list)
    {
        std::vector<Node*> targets;
        for (Sprite* row : rowsOf(list)) {
            for (Node* child : row->getChildren()) {
                if (dynamic_cast<FocusTarget*>(child) != nullptr) {
                    targets.push_back(child);
                }
            }
        }
        return targets;
    }
    static ScrollView* listIn(const Node& panel) { return listOf(panel); }

    int logged(std::string_view line) const { return countGameLine(line); }
    int sent(std::string_view command)
    {
        int count = 0;
        for (const DesktopHost::Command& sentCommand : host().commands()) {
            count += sentCommand.name == command ? 1 : 0;
        }
        return count;
    }
    void scriptFirstRow() { scriptDraws({ 0, 0, 20, 20, 20, 20, 20 }); }

private:
    std::unique_ptr<FocusKeys> m_keys;
    std::unique_ptr<PictureServer> m_pictures;
    MainScene* m_menu = nullptr;
};

using MenuScreen = ScreenCase<MenuFocusTest>;
using MenuPress = PressCase<MenuFocusTest>;

std::vector<Node*> mainMenuButtons(MenuFocusTest& f)
{
    const MainScene& m = *f.menu();
    return { m.getSoundItem(), m.getSettingsButton(), m.getCoinButton(), m.getPlayButton(), m.getConnectButton(),
        m.getLikeButton(), m.getShopButton(), m.getRankButton(), m.getShareButton() };
}

std::vector<Node*> skinShopButtons(MenuFocusTest& f)
{
    const ShopLayer& shop = *f.skinShop();
    std::vector<Node*> widgets { shop.getHeader().closeButton, shop.getVideoButton() };
    for (int n = 1; n <= ShopLayer::cellCount; ++n) {
        widgets.push_back(shop.getCell(n));
    }
    return widgets;
}

std::vector<Node*> coinShopButtons(MenuFocusTest& f)
{
    const CoinShop& shop = *f.coinShop();
    return { shop.getHeader().closeButton, shop.getFreeCoinsEntry() };
}

void openMenu(MenuFocusTest& f)
{
    f.openMenu();
}

void openSkinShop(MenuFocusTest& f)
{
    f.openMenu();
    f.menu()->enterShop();
}

void openCoinShop(MenuFocusTest& f)
{
    f.openMenu();
    f.menu()->enterCoinShop();
}

void openCoinShopOverSkinShop(MenuFocusTest& f)
{
    openSkinShop(f);
    f.skinShop()->enterCoinShop();
}

void openLoggedOutLeaderboard(MenuFocusTest& f)
{
    f.openMenu();
    f.menu()->onRank();
}

void openGlobalList(MenuFocusTest& f)
{
    f.openListedLeaderboard();
    f.leaderboard()->switchTab(1);
}

class MenuScreenTest : public MenuFocusTest, public ::testing::WithParamInterface<MenuScreen> { };

TEST_P(MenuScreenTest, TabAndTheArrowsReachEveryButton)
{
    expectEveryWidgetReached<MenuFocusTest>(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenTest,
    ::testing::Values(MenuScreen { "MainMenu", openMenu, mainMenuButtons },
        MenuScreen { "MainMenuWithThePromotion", [](MenuFocusTest& f) { f.openMenuWithPromotion(); },
            [](MenuFocusTest& f) {
                std::vector<Node*> widgets = mainMenuButtons(f);
                widgets.push_back(f.menu()->getSisterGameButton());
                return widgets;
            } },
        MenuScreen { "SkinShop", openSkinShop, skinShopButtons },
        MenuScreen { "CoinShop", openCoinShop, coinShopButtons },
        MenuScreen { "CoinShopOverTheSkinShop", openCoinShopOverSkinShop, coinShopButtons },
        MenuScreen { "LeaderboardLoggedOut", openLoggedOutLeaderboard,
            [](MenuFocusTest& f) { return f.leaderboardWidgets(*f.leaderboard()->getFriendsPanel()); } },
        MenuScreen { "LeaderboardFriends", [](MenuFocusTest& f) { f.openListedLeaderboard(); },
            [](MenuFocusTest& f) { return f.leaderboardWidgets(*f.leaderboard()->getFriendsPanel()); } },
        MenuScreen { "LeaderboardGlobal", openGlobalList,
            [](MenuFocusTest& f) { return f.leaderboardWidgets(*f.leaderboard()->getGlobalPanel()); } },
        MenuScreen { "LeaderboardListFailed", [](MenuFocusTest& f) { f.openFailedLeaderboard(); },
            [](MenuFocusTest& f) {
                std::vector<Node*> widgets = f.leaderboardWidgets(*f.leaderboard()->getFriendsPanel());
                widgets.push_back(f.failureTarget());
                return widgets;
            } }),
    caseName<MenuScreen>);

class MenuPressTest : public MenuFocusTest, public ::testing::WithParamInterface<MenuPress> { };

TEST_P(MenuPressTest, KeysPressTheButtonAsATapWould)
{
    expectPressDone<MenuFocusTest>(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Presses, MenuPressTest,
    ::testing::Values(
        MenuPress { "MenuSound", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getSoundItem(); },
            [](MenuFocusTest& f) { return !f.menu()->isSoundOn(); } },
        MenuPress { "MenuCoins", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getCoinButton(); },
            [](MenuFocusTest& f) { return f.coinShop() != nullptr; } },
        MenuPress { "MenuPlay",
            [](MenuFocusTest& f) {
                f.openMenu();
                f.scriptFirstRow();
            },
            [](MenuFocusTest& f) -> Node* { return f.menu()->getPlayButton(); },
            [](MenuFocusTest& f) { return f.logged("startbutton") == 1; } },
        MenuPress { "MenuConnect", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getConnectButton(); },
            [](MenuFocusTest& f) { return f.sent("FacebookLogin") == 1; } },
        MenuPress { "MenuLike", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getLikeButton(); },
            [](MenuFocusTest& f) { return f.sent("reviewUs") == 1; } },
        MenuPress { "MenuSkinShop", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getShopButton(); },
            [](MenuFocusTest& f) { return f.skinShop() != nullptr; } },
        MenuPress { "MenuLeaderboard", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getRankButton(); },
            [](MenuFocusTest& f) { return f.leaderboard() != nullptr; } },
        MenuPress { "MenuShare", openMenu, [](MenuFocusTest& f) -> Node* { return f.menu()->getShareButton(); },
            [](MenuFocusTest& f) { return f.sent("fbShare") == 1; } },
        MenuPress { "MenuSisterGame", [](MenuFocusTest& f) { f.openMenuWithPromotion(); },
            [](MenuFocusTest& f) -> Node* { return f.menu()->getSisterGameButton(); },
            [](MenuFocusTest& f) { return f.sent("miniGame") == 1; } },
        MenuPress { "SkinShopClose", openSkinShop,
            [](MenuFocusTest& f) -> Node* { return f.skinShop()->getHeader().closeButton; },
            [](MenuFocusTest& f) { return f.skinShop() == nullptr; } },
        MenuPress { "SkinShopBackKey", openSkinShop, nullptr, [](MenuFocusTest& f) { return f.skinShop() == nullptr; },
            KeyCode::Back },
        MenuPress { "SkinShopVideo", openSkinShop,
            [](MenuFocusTest& f) -> Node* { return f.skinShop()->getVideoButton(); },
            [](MenuFocusTest& f) { return f.sent("javaPlayVid") == 1; } },
        MenuPress { "SkinShopLockedSkinOpensTheCoinShop", openSkinShop,
            [](MenuFocusTest& f) -> Node* { return f.skinShop()->getCell(2); },
            [](MenuFocusTest& f) { return f.coinShop() != nullptr; } },
        // The last cell lies below the grid's window: the focus scrolls it in.
        MenuPress { "SkinShopLastSkinBought",
            [](MenuFocusTest& f) {
                MainScene::setCoinNumberAdd(100000);
                openSkinShop(f);
            },
            [](MenuFocusTest& f) -> Node* { return f.skinShop()->getCell(ShopLayer::cellCount); },
            [](MenuFocusTest& f) { return f.skinShop()->getSelectedSkin() == ShopLayer::cellCount; } },
        MenuPress { "CoinShopFreeCoins", openCoinShop,
            [](MenuFocusTest& f) -> Node* { return f.coinShop()->getFreeCoinsEntry(); },
            [](MenuFocusTest& f) { return f.sent("javaPlayVid") == 1; } },
        MenuPress { "CoinShopClose", openCoinShop,
            [](MenuFocusTest& f) -> Node* { return f.coinShop()->getHeader().closeButton; },
            [](MenuFocusTest& f) { return f.coinShop() == nullptr; } },
        MenuPress { "CoinShopBackKeyLeavesTheSkinShop", openCoinShopOverSkinShop, nullptr,
            [](MenuFocusTest& f) { return f.coinShop() == nullptr && f.skinShop() != nullptr; }, KeyCode::Back },
        MenuPress { "LeaderboardLogin", openLoggedOutLeaderboard,
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->getLoginButton(); },
            [](MenuFocusTest& f) { return f.sent("FacebookLogin") == 1; } },
        MenuPress { "LeaderboardClose", openLoggedOutLeaderboard,
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->focusBackWidget(); },
            [](MenuFocusTest& f) { return f.leaderboard() == nullptr; } },
        MenuPress { "LeaderboardBackKey", openLoggedOutLeaderboard, nullptr,
            [](MenuFocusTest& f) { return f.leaderboard() == nullptr; }, KeyCode::Back },
        MenuPress { "LeaderboardGlobalTab", [](MenuFocusTest& f) { f.openListedLeaderboard(); },
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->getGlobalTab(); },
            [](MenuFocusTest& f) { return f.leaderboard()->getGlobalPanel()->isVisible(); } },
        MenuPress { "LeaderboardFriendsTab", openGlobalList,
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->getFriendsTab(); },
            [](MenuFocusTest& f) { return f.leaderboard()->getFriendsPanel()->isVisible(); } },
        MenuPress { "LeaderboardInvite", [](MenuFocusTest& f) { f.openListedLeaderboard(); },
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->getInviteButton(); },
            [](MenuFocusTest& f) { return f.sent("fbInviteFriends") == 1; } },
        MenuPress { "LeaderboardShare", openGlobalList,
            [](MenuFocusTest& f) -> Node* { return f.leaderboard()->getShareButton(); },
            [](MenuFocusTest& f) { return f.sent("fbShare") == 1; } },
        // Twelve rows do not fit the list's window: the focus scrolls the last one in (a row takes no tap).
        MenuPress { "LeaderboardLastRowScrolledIn", openGlobalList,
            [](MenuFocusTest& f) -> Node* {
                return MenuFocusTest::rowTargets(*MenuFocusTest::listIn(*f.leaderboard()->getGlobalPanel())).back();
            },
            [](MenuFocusTest& f) { return f.lastRowShown(*f.leaderboard()->getGlobalPanel()); } },
        MenuPress { "LeaderboardFailedListAskedAgain", [](MenuFocusTest& f) { f.openFailedLeaderboard(); },
            [](MenuFocusTest& f) { return f.failureTarget(); },
            [](MenuFocusTest& f) { return f.failureTarget() == nullptr && f.logged("FBFriendsRank !") == 2; } }),
    caseName<MenuPress>);

// --- The dialogs over a game: pause, revive, game over, bonus, rate ---------

class GameFocusTest : public InGameDialogTest {
public:
    void SetUp() override
    {
        InGameDialogTest::SetUp();
        m_keys = std::make_unique<FocusKeys>();
    }
    void TearDown() override
    {
        m_keys.reset();
        InGameDialogTest::TearDown();
        m_pictures.reset();
    }

    FocusKeys& keys() { return *m_keys; }
    static GameScene* layer() { return game(); }
    template <typename T> static T* shown() { return dialog<T>(); }
    static void loseGame(bool videoReady) { lose(videoReady); }
    static void passSeconds(float seconds) { stepSeconds(seconds); }
    /// The game-over dialog with the sister game's icon come from a loopback content server.
    void loseWithPromotion()
    {
        const std::optional<std::vector<std::uint8_t>> bytes = FileLookup::instance().readBytes("ui/goldstar.png");
        ASSERT_TRUE(bytes.has_value());
        m_pictures = std::make_unique<PictureServer>(std::string(bytes->begin(), bytes->end()));
        useMainThreadHttpClient();
        RuntimeConfig config = RuntimeConfig::current();
        config.contentServer = m_pictures->base();
        engine().replaceRuntimeConfig(std::move(config));
        lose(false);
        host().answer("showMiniIconCallback", "1");
        ASSERT_TRUE(pumpUntil([] { return shown<OverLayer>()->getSisterGameButton() != nullptr; }));
    }
    /// The coin bonus offer, after a golden brick and with a video ready.
    void offerBonus()
    {
        game()->setHasGoldenBrick(1);
        game()->setcountGoldenBrick(1);
        host().answer("vidRequestcb", "1");
        game()->CheckGameOver();
        ASSERT_NE(shown<BonusLayer>(), nullptr);
    }
    /// The rate prompt over the game-over dialog of a new best above twenty.
    void offerRating()
    {
        store().setInt(keys::topPoint, OverLayer::rateScoreThreshold + 1);
        game()->addChild(OverLayer::create(OverLayer::rateScoreThreshold + 1), 100);
        ASSERT_NE(ratePrompt(), nullptr);
    }
    static RateLayer* ratePrompt()
    {
        const OverLayer* over = shown<OverLayer>();
        return over ? childOf<RateLayer>(*over) : nullptr;
    }
    /// After a frame, whether the running scene is a new game (the first one logged too).
    bool newGameRuns()
    {
        stepFrames(1);
        return game() != nullptr && countGameLine("restart GAME!!!!") == 2;
    }
    static bool menuRuns()
    {
        stepFrames(1);
        return runningMenu() != nullptr;
    }
    int sent(std::string_view command) { return countCommandsNamed(command); }
    int logged(std::string_view line) const { return countGameLine(line); }
    int flushed(const std::string& key) const { return flushedInt(key, 0); }
    void scriptFirstRow() { scriptDraws(firstRow); }

private:
    std::unique_ptr<FocusKeys> m_keys;
    std::unique_ptr<PictureServer> m_pictures;
};

using GameScreen = ScreenCase<GameFocusTest>;
using GamePress = PressCase<GameFocusTest>;

/// The game once its pause button has slid in.
void openGame(GameFocusTest&)
{
    GameFocusTest::passSeconds(2.5f);
}

void openPause(GameFocusTest&)
{
    GameFocusTest::layer()->PauseGame();
}

void openRevive(GameFocusTest&)
{
    GameFocusTest::loseGame(true);
}

void openGameOver(GameFocusTest&)
{
    GameFocusTest::loseGame(false);
}

std::vector<Node*> pauseButtons(GameFocusTest&)
{
    const PauseLayer& pause = *GameFocusTest::shown<PauseLayer>();
    return { pause.getContinueItem(), pause.getReplayItem(), pause.getMenuItem() };
}

std::vector<Node*> gameOverButtons(GameFocusTest&)
{
    const OverLayer& over = *GameFocusTest::shown<OverLayer>();
    return { over.getReplayItem(), over.getMenuItem(), over.getShareItem() };
}

class GameScreenTest : public GameFocusTest, public ::testing::WithParamInterface<GameScreen> { };

TEST_P(GameScreenTest, TabAndTheArrowsReachEveryButton)
{
    expectEveryWidgetReached<GameFocusTest>(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenTest,
    ::testing::Values(
        GameScreen { "Game", openGame,
            [](GameFocusTest&) { return std::vector<Node*> { GameFocusTest::layer()->focusBackWidget() }; }, false },
        GameScreen { "Pause", openPause, pauseButtons },
        GameScreen { "Revive", openRevive,
            [](GameFocusTest&) { return std::vector<Node*> { GameFocusTest::shown<EndLayer>()->getReviveItem() }; } },
        GameScreen { "GameOver", openGameOver, gameOverButtons },
        GameScreen { "GameOverWithThePromotion", [](GameFocusTest& f) { f.loseWithPromotion(); },
            [](GameFocusTest& f) {
                std::vector<Node*> widgets = gameOverButtons(f);
                widgets.push_back(GameFocusTest::shown<OverLayer>()->getSisterGameButton());
                return widgets;
            } },
        GameScreen { "CoinBonus", [](GameFocusTest& f) { f.offerBonus(); },
            [](GameFocusTest&) {
                const BonusLayer& bonus = *GameFocusTest::shown<BonusLayer>();
                return std::vector<Node*> { bonus.getCoinsItem(), bonus.getCloseItem() };
            } },
        GameScreen { "Rate", [](GameFocusTest& f) { f.offerRating(); },
            [](GameFocusTest&) {
                const RateLayer& rate = *GameFocusTest::ratePrompt();
                return std::vector<Node*> { rate.getHandButton(), rate.getRateButton(), rate.getCloseButton() };
            } }),
    caseName<GameScreen>);

class GamePressTest : public GameFocusTest, public ::testing::WithParamInterface<GamePress> { };

TEST_P(GamePressTest, KeysPressTheButtonAsATapWould)
{
    expectPressDone<GameFocusTest>(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Presses, GamePressTest,
    ::testing::Values(GamePress { "GamePause", openGame,
                          [](GameFocusTest&) -> Node* { return GameFocusTest::layer()->focusBackWidget(); },
                          [](GameFocusTest&) { return GameFocusTest::shown<PauseLayer>() != nullptr; } },
        GamePress { "GamePauseKey", openGame, nullptr,
            [](GameFocusTest&) { return GameFocusTest::shown<PauseLayer>() != nullptr; }, KeyCode::Pause },
        GamePress { "GameBackKey", openGame, nullptr,
            [](GameFocusTest&) { return GameFocusTest::shown<PauseLayer>() != nullptr; }, KeyCode::Back },
        GamePress { "PauseContinue", openPause,
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<PauseLayer>()->getContinueItem(); },
            [](GameFocusTest&) {
                return GameFocusTest::shown<PauseLayer>() == nullptr && !GameFocusTest::layer()->isPaused();
            } },
        GamePress { "PauseBackKeyContinues", openPause, nullptr,
            [](GameFocusTest&) {
                return GameFocusTest::shown<PauseLayer>() == nullptr && !GameFocusTest::layer()->isPaused();
            },
            KeyCode::Back },
        GamePress { "PauseReplay",
            [](GameFocusTest& f) {
                openPause(f);
                f.scriptFirstRow();
            },
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<PauseLayer>()->getReplayItem(); },
            [](GameFocusTest& f) { return f.newGameRuns(); } },
        GamePress { "PauseMainMenu", openPause,
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<PauseLayer>()->getMenuItem(); },
            [](GameFocusTest&) { return GameFocusTest::menuRuns(); } },
        GamePress { "Revive", openRevive,
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<EndLayer>()->getReviveItem(); },
            [](GameFocusTest& f) { return f.sent("javaPlayVid") == 1; } },
        GamePress { "GameOverReplay",
            [](GameFocusTest& f) {
                openGameOver(f);
                f.scriptFirstRow();
            },
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<OverLayer>()->getReplayItem(); },
            [](GameFocusTest& f) { return f.newGameRuns(); } },
        GamePress { "GameOverMainMenu", openGameOver,
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<OverLayer>()->getMenuItem(); },
            [](GameFocusTest&) { return GameFocusTest::menuRuns(); } },
        GamePress { "GameOverBackKeyGoesToTheMenu", openGameOver, nullptr,
            [](GameFocusTest&) { return GameFocusTest::menuRuns(); }, KeyCode::Back },
        GamePress { "GameOverShare", openGameOver,
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<OverLayer>()->getShareItem(); },
            [](GameFocusTest& f) { return f.sent("fbShare") == 1; } },
        GamePress { "GameOverSisterGame", [](GameFocusTest& f) { f.loseWithPromotion(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<OverLayer>()->getSisterGameButton(); },
            [](GameFocusTest& f) { return f.sent("miniGame") == 1; } },
        GamePress { "BonusGetCoins", [](GameFocusTest& f) { f.offerBonus(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<BonusLayer>()->getCoinsItem(); },
            [](GameFocusTest& f) { return f.sent("javaPlayVid") == 1; } },
        GamePress { "BonusClose", [](GameFocusTest& f) { f.offerBonus(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::shown<BonusLayer>()->getCloseItem(); },
            [](GameFocusTest&) { return GameFocusTest::shown<BonusLayer>() == nullptr; } },
        GamePress { "BonusBackKey", [](GameFocusTest& f) { f.offerBonus(); }, nullptr,
            [](GameFocusTest&) { return GameFocusTest::shown<BonusLayer>() == nullptr; }, KeyCode::Back },
        GamePress { "RateHand", [](GameFocusTest& f) { f.offerRating(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::ratePrompt()->getHandButton(); },
            [](GameFocusTest& f) { return f.logged("rateHand is clicked") == 1; } },
        GamePress { "Rate", [](GameFocusTest& f) { f.offerRating(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::ratePrompt()->getRateButton(); },
            [](GameFocusTest& f) { return f.flushed(keys::hasRated) == 1; } },
        GamePress { "RateClose", [](GameFocusTest& f) { f.offerRating(); },
            [](GameFocusTest&) -> Node* { return GameFocusTest::ratePrompt()->getCloseButton(); },
            [](GameFocusTest&) { return GameFocusTest::ratePrompt() == nullptr; } },
        GamePress { "RateBackKeyLeavesTheGameOverDialog", [](GameFocusTest& f) { f.offerRating(); }, nullptr,
            [](GameFocusTest&) {
                return GameFocusTest::ratePrompt() == nullptr && GameFocusTest::shown<OverLayer>() != nullptr;
            },
            KeyCode::Back }),
    caseName<GamePress>);

} // namespace
} // namespace yb::test
