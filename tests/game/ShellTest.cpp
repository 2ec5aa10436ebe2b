// The application shell: start-up with the fixed-height fit, the coin
// operations, and the text table with every kind of bad file.
#include "GameApp.h"
#include "GameTestSupport.h"
#include "LFStrings.h"
#include "MainScene.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileLookup.h"
#include "platform/HeadlessView.h"
#include "render/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"

#include <climits>
#include <fstream>

namespace yb::test {
namespace {

// Drives the parts around the game: launching on a screen of a given size, pausing and resuming,
// changing the coin balance, and loading the caption table. GameAppTest hands the Director a
// headless view and then lets GameApp configure it, so the view has to exist before the launch.
// The coin tests compare the stored balance with the number of change events heard. The table
// tests point the file lookup at a temporary directory, write a JSON file there and call
// LFStrings, whose table is static and is therefore emptied or kept between loads by the calls
// themselves.
class GameAppTest : public GameTest {
protected:
    /// Launches a GameApp on a headless screen of `width` × `height` pixels.
    void launch(int width, int height)
    {
        std::unique_ptr<HeadlessView> view = HeadlessView::create(width, height);
        ASSERT_NE(view, nullptr);
        // The Director takes ownership of the view, and didFinishLaunching reads the screen size
        // from it, so this must come first.
        Director::instance().setView(std::move(view));
        EXPECT_TRUE(m_app.didFinishLaunching());
        ASSERT_NE(Director::instance().getRunningScene(), nullptr) << "a first scene runs";
    }

    /// A game continued from a stored stage (so no draws are needed) under the launched fit.
    GameScene* continueGame()
    {
        store().setInt(keys::nowStage, 3);
        return runGame();
    }

    GameApp m_app;
};

TEST_F(GameAppTest, LaunchingSetsUpTheScreenAndTheTextTable)
{
    // The fixture has loaded the text table: empty it, so that only the launch can fill it.
    TempDir noTexts;
    FileLookup::instance().clearSearchPaths();
    FileLookup::instance().addSearchPath(noTexts.path().string());
    ASSERT_FALSE(LFStrings::init());
    ASSERT_FALSE(LFStrings::haveValue("TEXT_LANGUAGE_003"));
    FileLookup::instance().clearSearchPaths();
    FileLookup::instance().addSearchPath(resDir().string());

    launch(1080, 1920);
    const Director& director = Director::instance();
    EXPECT_EQ(director.getVisibleSize(), Size(1242, 2208));
    EXPECT_FLOAT_EQ(director.getFit().scale, 1920.0f / 2208);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(director.getView()->keepScreenOn());
    EXPECT_EQ(FileLookup::instance().searchPaths().back(), "res") << "appended after the existing paths";
    EXPECT_EQ(FileLookup::instance().searchPaths().front(), resDir().string());
    EXPECT_EQ(LFStrings::getValue("TEXT_LANGUAGE_003"), "BEST");
    const MainScene* menu = nullptr;
    for (const Node* child : Director::instance().getRunningScene()->getChildren()) {
        menu = menu ? menu : dynamic_cast<const MainScene*>(child);
    }
    ASSERT_NE(menu, nullptr) << "the first scene is the menu";
    EXPECT_EQ(menu->getBestLabel()->getString(), "BEST: 0") << "the table is loaded before the first scene";
    GameScene* game = continueGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBoard()->getPositionX(), 0);
}

TEST_F(GameAppTest, ATallScreenSeesANarrowerAreaWithTheBoardCentred)
{
    launch(1080, 2340);
    // 1080 × 2208 / 2340 is about 1019.08, which is rounded up to 1020.
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(1020, 2208));
    GameScene* game = continueGame();
    ASSERT_NE(game, nullptr);
    // Half the difference between the visible and the full width: (1020 − 1242) / 2 = −111. The
    // wall below is placed by its middle instead, at 1020 / 2 = 510.
    EXPECT_EQ(game->getBoard()->getPositionX(), -111) << "the playfield overhangs both edges";
    EXPECT_EQ(Director::instance().getRunningScene()->getChildByTag(GameScene::wallTag)->getPositionX(), 510);
    bool backdropFound = false;
    for (const Node* child : game->getChildren()) {
        // The backdrop has no tag to look it up by, so it is recognised by its type and its y. The
        // flag makes the test fail if no child matches, since the checks inside would then never
        // run.
        if (dynamic_cast<const ColorLayer*>(child) && child->getPositionY() == 414) {
            backdropFound = true;
            EXPECT_EQ(child->getPositionX(), -111);
            EXPECT_EQ(child->getContentSize(), Size(1242, 2208 - 628));
        }
    }
    EXPECT_TRUE(backdropFound);
}

TEST_F(GameAppTest, TheBackgroundStopsTheFrameLoopAndTheForegroundRestartsIt)
{
    launch(1080, 1920);
    m_app.didEnterBackground();
    EXPECT_FALSE(Director::instance().isAnimating());
    // Taken after the stop, so the five steps that follow must leave it unchanged, and after the
    // resume exactly five more frames are counted.
    const std::uint64_t frames = Director::instance().getFrameCount();
    stepFrames(5);
    EXPECT_EQ(Director::instance().getFrameCount(), frames);
    m_app.willEnterForeground();
    EXPECT_TRUE(Director::instance().isAnimating());
    stepFrames(5);
    EXPECT_EQ(Director::instance().getFrameCount(), frames + 5);
}

TEST_F(GameAppTest, TheSurfaceHasEightBitChannelsDepthAndStencil)
{
    const SurfaceAttributes surface = m_app.surfaceAttributes();
    EXPECT_EQ(surface.red, 8);
    EXPECT_EQ(surface.green, 8);
    EXPECT_EQ(surface.blue, 8);
    EXPECT_EQ(surface.alpha, 8);
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);
}

// Counts the coin-change events, so a test can tell one announcement from none or from a repeated
// one.
class CoinOperationsTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the listener is added to the Director's dispatcher.
        GameTest::SetUp();
        m_listener = CustomListener::create(events::coinChange, [this](CustomEvent&) { ++m_announced; });
        // A fixed priority is used because the fixture has no scene node to tie the listener to.
        Director::instance().getEventDispatcher().addListenerWithFixedPriority(m_listener.get(), 1);
    }

    RefPtr<CustomListener> m_listener;
    int m_announced = 0;
};

TEST_F(CoinOperationsTest, AddingStoresFlushesAndAnnouncesOnce)
{
    store().setInt(keys::coinNum, 10);
    MainScene::setCoinNumberAdd(5);
    // Reading through a reopened store shows that the new balance was flushed and did not just
    // stay in memory.
    EXPECT_EQ(reopenStore()->getInt(keys::coinNum, 0), 15);
    EXPECT_EQ(m_announced, 1);
}

TEST_F(CoinOperationsTest, TakingAwayDoesNotStopAtZero)
{
    store().setInt(keys::coinNum, 15);
    MainScene::setCoinNumberMinus(20);
    // 15 − 20 is stored as −5. The operation does not check whether the balance covers the amount,
    // so callers have to do that before they take coins.
    EXPECT_EQ(reopenStore()->getInt(keys::coinNum, 0), -5);
    EXPECT_EQ(m_announced, 1);
}

// Both operations saturate. INT_MAX + 50 and INT_MIN − 1 would overflow a signed int, which is
// undefined behaviour in C++.
TEST_F(CoinOperationsTest, ABalanceAtTheLimitStaysThere)
{
    store().setInt(keys::coinNum, INT_MAX);
    MainScene::setCoinNumberAdd(50);
    EXPECT_EQ(store().getInt(keys::coinNum, 0), INT_MAX);
    store().setInt(keys::coinNum, INT_MIN);
    MainScene::setCoinNumberMinus(1);
    EXPECT_EQ(store().getInt(keys::coinNum, 0), INT_MIN);
}

/// The text table read from a package directory of the test's own.
class TextTableTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The usual resource path is removed so that a missing or broken table cannot be hidden by
        // the real one.
        FileLookup::instance().clearSearchPaths();
        FileLookup::instance().addSearchPath(m_package.path().string());
    }

    void writeTable(const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is complete on
        // disk before the next call reads it. Writing again replaces the earlier table.
        std::ofstream(m_package.path() / "GameText_en.json", std::ios::binary) << text;
    }

    TempDir m_package;
};

TEST_F(TextTableTest, AMissingFileLeavesEveryCaptionEmpty)
{
    EXPECT_FALSE(LFStrings::init());
    EXPECT_EQ(countGameLine("UserManage::LoadUsers parse json error!"), 1);
    // The lookup itself logs the line counted next, so these two checks cannot change places.
    EXPECT_EQ(LFStrings::getValue("TEXT_LANGUAGE_003"), "");
    EXPECT_EQ(countGameLine("Waring : LFStrings::getValue --> _key[TEXT_LANGUAGE_003] is not found!"), 1);
    EXPECT_EQ(LFStrings::getLanguage(), "en");
}

TEST_F(TextTableTest, ABrokenFileKeepsTheTableItHad)
{
    writeTable(R"({"UserList": [{"key": "TEXT_LANGUAGE_003", "value": "BEST"}]})");
    ASSERT_TRUE(LFStrings::init());
    // The list and the outer object are left unclosed. parseFile replaces the table only after a
    // successful parse and so keeps "BEST", while init clears first and ends with nothing.
    writeTable(R"({"UserList": [{"key": "TEXT_LANGUAGE_003", "value": "NEW"})");
    EXPECT_FALSE(LFStrings::parseFile());
    EXPECT_EQ(LFStrings::getValue("TEXT_LANGUAGE_003"), "BEST");
    EXPECT_FALSE(LFStrings::init()) << "init empties the table first";
    EXPECT_FALSE(LFStrings::haveValue("TEXT_LANGUAGE_003"));
}

// Pairs are stored in file order and the last one wins. A member beside UserList does no harm.
TEST_F(TextTableTest, ALaterKeyReplacesAnEarlierOne)
{
    writeTable(R"({"UserList": [{"key": "TEXT_LANGUAGE_003", "value": "FIRST"},
                                {"key": "TEXT_LANGUAGE_003", "value": "SECOND"}], "Other": 1})");
    ASSERT_TRUE(LFStrings::init());
    EXPECT_EQ(LFStrings::getValue("TEXT_LANGUAGE_003"), "SECOND");
}

// A pair counts only if both key and value are JSON strings. Numbers are not turned into text, so
// neither "1" nor "K2" exists, while an empty key with an empty value is a proper pair.
TEST_F(TextTableTest, ElementsThatAreNoTextPairsAreSkipped)
{
    writeTable(R"({"UserList": [1, "a", null, [], {"key": 1, "value": "x"}, {"key": "K"}, {"value": "V"},
                                {"key": "K2", "value": 2}, {"key": "A", "value": "B"}, {"key": "", "value": ""}]})");
    ASSERT_TRUE(LFStrings::init());
    EXPECT_EQ(LFStrings::getValue("A"), "B");
    EXPECT_TRUE(LFStrings::haveValue(""));
    EXPECT_FALSE(LFStrings::haveValue("K"));
    EXPECT_FALSE(LFStrings::haveValue("K2"));
    EXPECT_FALSE(LFStrings::haveValue("1"));
}

class TextTableShapeTest : public TextTableTest, public ::testing::WithParamInterface<const char*> { };

// Success means that the file was valid JSON, not that it held captions. Callers cannot conclude
// from a true result that a key exists.
TEST_P(TextTableShapeTest, ParsesButLoadsNothing)
{
    writeTable(GetParam());
    EXPECT_TRUE(LFStrings::init());
    EXPECT_FALSE(LFStrings::haveValue("TEXT_LANGUAGE_003"));
    EXPECT_EQ(countGameLine("UserManage::LoadUsers parse json error!"), 0);
}

// The last shape differs from a good table in letter case alone, so member names are matched
// exactly.
INSTANTIATE_TEST_SUITE_P(OddShapes, TextTableShapeTest,
    ::testing::Values("{}", "[]", "42", "\"text\"", R"({"UserList": {}})", R"({"UserList": []})",
        R"({"UserList": "TEXT_LANGUAGE_003"})", R"({"userlist": [{"key": "a", "value": "b"}]})"));

TEST_F(TextTableTest, DeepNestingIsNoProblem)
{
    writeTable(std::string(200000, '[') + std::string(200000, ']'));
    EXPECT_TRUE(LFStrings::init());
}

TEST_F(TextTableTest, TheDevicesLanguageIsLoggedButEnglishIsLoaded)
{
    writeTable(R"({"UserList": [{"key": "TEXT_LANGUAGE_003", "value": "BEST"}]})");
    Director::instance().setLanguageCode("zh");
    ASSERT_TRUE(LFStrings::init());
    EXPECT_EQ(countGameLine("My phone language is zh"), 1);
    EXPECT_EQ(LFStrings::getLanguage(), "en");
    EXPECT_EQ(LFStrings::getValue("TEXT_LANGUAGE_003"), "BEST");

    // A stored language takes precedence over the device's code, as the second log line shows.
    // Neither one changes which file is read.
    store().setText(keys::language, "fr");
    ASSERT_TRUE(LFStrings::init());
    EXPECT_EQ(countGameLine("My phone language is fr"), 1);
    EXPECT_EQ(LFStrings::getLanguage(), "en");
}

TEST_F(TextTableTest, AGameWithoutATextTableShowsAnEmptyCaption)
{
    EXPECT_FALSE(LFStrings::init());
    // The order matters: init must fail while only the empty package is searched, and the game
    // then needs the real directory for its pictures. The table is not loaded again, so the
    // caption stays empty.
    FileLookup::instance().addSearchPath(resDir().string());
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBestCaption()->getString(), "");
}

} // namespace
} // namespace yb::test
