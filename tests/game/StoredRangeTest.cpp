// A stored game is read within what play can write: a tampered or damaged
// store starts a game that plays, with each value held logged.
#include "BoardText.h"
#include "PlayTestSupport.h"
#include "SettingsKeys.h"
#include "render/Sprite.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace yb::test {
namespace {

struct StoredCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    int stage;
    int balls;
    /// A volley in flight is fired again at the start.
    bool fires;
};

class StoredRangeTest : public PlayTest, public ::testing::WithParamInterface<StoredCase> { };

TEST_P(StoredRangeTest, AStoredValueOutOfRangeIsHeldAndTheGamePlays)
{
    const StoredCase& stored = GetParam();
    store().setText(keys::brickData, BoardText::format({ { 94, 1724, 4, 3 } }));
    store().setInt(keys::nowStage, 5);
    store().setInt(keys::nowBallCount, 2);
    for (const auto& [key, value] : stored.stored) {
        store().setInt(key, value);
    }
    store().flush();
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStage(), stored.stage);
    EXPECT_EQ(game->getBallCount(), stored.balls);
    const float halfBall = game->getChildByTag(1)->getContentSize().width / 2;
    EXPECT_GE(game->getLaunchPoint().x, halfBall) << "on the floor between the walls";
    EXPECT_LE(game->getLaunchPoint().x, 1242 - halfBall);
    EXPECT_EQ(game->getBallImage(), "ballskin_1_small.png");
    EXPECT_EQ(countLogContaining("stored "), 1) << "held and logged";
    EXPECT_EQ(game->getShotBalls() > 0, stored.fires);

    if (!stored.fires) {
        shoot(*game, 90);
    }
    scriptBlankRow(*game);
    stepUntilReady(*game, 60 * 60);
    ASSERT_TRUE(game->isReady()) << "the volley never landed";
    EXPECT_EQ(game->getStage(), stored.stage + 1);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredRangeTest,
    ::testing::Values(StoredCase { "LargestStage", { { keys::nowStage, INT_MAX } }, 10'000'000, 2, false },
        StoredCase { "MoreBallsThanRows", { { keys::nowBallCount, INT_MAX } }, 5, 6, false },
        StoredCase { "LaunchFarRight", { { keys::firstPositionX, 100000 }, { keys::gameAngle, 90 } }, 5, 2, true },
        StoredCase { "LaunchFarLeft", { { keys::firstPositionX, INT_MIN }, { keys::gameAngle, 90 } }, 5, 2, true },
        StoredCase { "FlatAngle", { { keys::gameAngle, 180 } }, 5, 2, true },
        StoredCase { "DownwardAngle", { { keys::gameAngle, -40 } }, 5, 2, true },
        StoredCase { "NoSuchSkin", { { keys::selectedSkin, 999 } }, 5, 2, false }),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.name); });

struct LargeBoardCase {
    const char* name;
    int records;
    std::size_t restored;
    const char* logged;
};

class LargeBoardTest : public PlayTest, public ::testing::WithParamInterface<LargeBoardCase> { };

TEST_P(LargeBoardTest, ABoardLargerThanAGameCanHoldIsCutOrDropped)
{
    std::vector<BoardText::Record> records;
    for (int i = 0; i < GetParam().records; ++i) {
        records.push_back({ 94 + 175 * (i % 7), 700 + i % 1000, 4, 5 });
    }
    GameScene* game = continueGame(BoardText::format(records));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBoard()->getChildrenCount(), GetParam().restored);
    EXPECT_EQ(countLogContaining(GetParam().logged), 1);
    EXPECT_TRUE(game->isReady());
}

INSTANTIATE_TEST_SUITE_P(Boards, LargeBoardTest,
    ::testing::Values(LargeBoardCase { "TwoThousandRecords", 2000, 500, "2000 records, the first 500 restored" },
        LargeBoardCase { "TwoHundredThousandRecords", 200'000, 0, "a board text of 2940010 bytes is not restored" }),
    [](const ::testing::TestParamInfo<LargeBoardCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace yb::test
