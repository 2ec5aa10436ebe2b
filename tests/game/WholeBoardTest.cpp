// "Whole board on tall screens": on 1080 x 2340 the game scene shows the
// playfield's whole width between bands, and a seeded game plays to exactly
// the same stored state with the option on as with it off (a revival and a
// full board included); a replay shows the board as the player has it shown.
#include "GameScene.h"
#include "GameTestSupport.h"
#include "PlayBot.h"
#include "ReplayScene.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "platform/ScreenMapping.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace yb::test {
namespace {

constexpr Size tallScreen { 1080, 2340 };
constexpr int turns = 9;
constexpr std::uint32_t seed = 21;

/// A screen of a size that draws nothing: the fit needs only the size.
class BlankView : public View {
public:
    [[nodiscard]] Size frameSize() const override { return tallScreen; }
    void render(Scene&, const ViewFit&) override { }
    [[nodiscard]] std::string name() const override { return "blank"; }
};

/// Where a board point is drawn on the screen, in pixels.
Vec2 pixelOf(const GameScene& game, Vec2 onBoard)
{
    return ScreenMapping::pixelFromDesign(
        game.getBoard()->convertToWorldSpace(onBoard), tallScreen, Director::instance().getFit());
}

struct Outcome {
    std::string stored;
    /// The playfield's left and right edges on the screen, in pixels.
    float leftEdge = 0;
    float rightEdge = 0;
    /// Bricks and pickups with a corner off the screen, after the game.
    int cut = 0;
};

/// The bot's seeded game on the tall screen with the option as given: what
/// it stored (the board, stage, balls, launch x and coins) and where the playfield lies.
Outcome playTallGame(bool wholeBoard)
{
    TempDir data;
    const char* res = std::getenv("YB_RES_DIR");
    const std::unique_ptr<HeadlessGame> engine = res ? HeadlessGame::start(res, data.path() / "data", seed) : nullptr;
    if (!engine) {
        ADD_FAILURE() << "the engine did not start";
        return {};
    }
    Director::instance().setView(std::make_unique<BlankView>());
    Director::instance().setDesignResolution({ 1242, 2208 });
    SettingsStore::current().setBool(keys::wholeBoardOnTall, wholeBoard);
    HeadlessGame::runGame();
    PlayBot bot(seed);
    if (!playTurns(bot, turns)) {
        return {};
    }
    const GameScene* game = HeadlessGame::game();
    if (game == nullptr) {
        ADD_FAILURE() << "no game runs";
        return {};
    }
    SettingsStore& store = SettingsStore::current();
    Outcome outcome;
    for (const char* key : { keys::nowStage, keys::nowBallCount, keys::firstPositionX, keys::coinNum }) {
        outcome.stored += std::string(key) + "=" + std::to_string(store.getInt(key, -1)) + " ";
    }
    outcome.stored += store.getText(keys::brickData, "");
    outcome.leftEdge = pixelOf(*game, Vec2(0, 1000)).x;
    outcome.rightEdge = pixelOf(*game, Vec2(GameScene::playfieldWidth, 1000)).x;
    for (const Node* piece : game->getBoard()->getChildren()) {
        const Size size = piece->getContentSize();
        const Vec2 lowLeft = ScreenMapping::pixelFromDesign(
            piece->convertToWorldSpace(Vec2()), tallScreen, Director::instance().getFit());
        const Vec2 highRight = ScreenMapping::pixelFromDesign(
            piece->convertToWorldSpace(Vec2(size.width, size.height)), tallScreen, Director::instance().getFit());
        if (lowLeft.x < 0 || highRight.x > tallScreen.width) {
            ++outcome.cut;
        }
    }
    return outcome;
}

class WholeBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogSink([](std::string_view, std::string_view) {});
    }
    void TearDown() override { setLogSink({}); }
};

TEST_F(WholeBoardTest, TheTallScreenShowsThePlayfieldWhollyAndPlaysTheSame)
{
    const Outcome cut = playTallGame(false);
    const Outcome whole = playTallGame(true);
    ASSERT_FALSE(cut.stored.empty());
    EXPECT_EQ(whole.stored, cut.stored) << "the same shots store the same game";

    // Off: the fixed-height fit centres the playfield on the visible width
    // of 1020, so its edges lie at -111 and 1131 units, past the screen's.
    const float unit = 2340.0f / 2208;
    EXPECT_NEAR(cut.leftEdge, -111 * unit, 0.5f);
    EXPECT_NEAR(cut.rightEdge, 1131 * unit, 0.5f);
    EXPECT_GT(cut.cut, 0) << "the outer columns reach past the edges";
    // On: the playfield fills the screen's width exactly.
    EXPECT_NEAR(whole.leftEdge, 0, 0.5f);
    EXPECT_NEAR(whole.rightEdge, 1080, 0.5f);
    EXPECT_EQ(whole.cut, 0);
}

TEST_F(WholeBoardTest, AReplayShowsTheBoardAsThePlayerHasItShown)
{
    for (const bool wholeBoard : { false, true }) {
        TempDir data;
        const char* res = std::getenv("YB_RES_DIR");
        const std::unique_ptr<HeadlessGame> engine
            = res ? HeadlessGame::start(res, data.path() / "data", seed) : nullptr;
        ASSERT_NE(engine, nullptr);
        SettingsStore::current().setBool(keys::wholeBoardOnTall, wholeBoard);
        // The replay plays on a store of its own: the player's option is carried over.
        Scene* replay = ReplayScene::createScene(ReplayFile::Recording {});
        ASSERT_NE(replay, nullptr);
        EXPECT_EQ(replay->getFitPolicy(), wholeBoard ? FitPolicy::WholeWidth : FitPolicy::FixedHeight);
        ReplayScene::leave();
        EXPECT_EQ(SettingsStore::current().getBool(keys::wholeBoardOnTall, !wholeBoard), wholeBoard);
    }
}

} // namespace
} // namespace yb::test
