// The row generator driven by scripted draws: which column holds the extra
// ball and the coin, when cells stay blank, and what the bricks carry.
#include "BoardReading.h"
#include "GameTestSupport.h"
#include "SettingsKeys.h"

#include <vector>

namespace yb::test {
namespace {

constexpr float newRowY = 2208 - 308.5f;

struct RowCase {
    const char* name;
    /// The stage the row is generated on (the stage before it is this minus one).
    int stage;
    int hasGoldenBrick;
    int countGoldenBrick;
    /// Pickup column, coin column (if drawn), then one per ordinary cell.
    std::vector<std::uint32_t> draws;
    const char* cells;
    /// The count of plain and double-count bricks (golden ones carry 10).
    int count;
};

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

class RowGeneratorTest : public GameTest, public ::testing::WithParamInterface<RowCase> { };

TEST_P(RowGeneratorTest, MakesTheRowTheDrawsDecide)
{
    const RowCase& row = GetParam();
    for (const std::uint32_t draw : row.draws) {
        scriptDraws({ draw });
    }
    // Stage 1 is the first row of a new game, made by the creation step; any
    // other is made by a game continued from the stage before, when asked.
    store().setInt(keys::nowStage, row.stage - 1);
    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    game->setHasGoldenBrick(row.hasGoldenBrick);
    game->setcountGoldenBrick(row.countGoldenBrick);
    if (row.stage > 1) {
        ASSERT_EQ(game->getBoard()->getChildrenCount(), 0u);
        game->SetBricks();
    }

    EXPECT_EQ(drawsLeft(), 0u) << "every scripted draw is used";
    EXPECT_EQ(game->getStage(), row.stage);
    const BoardRow made = readRow(*game, newRowY);
    EXPECT_EQ(made.cells, row.cells);
    for (std::size_t column = 0; column < made.cells.size(); ++column) {
        const char cell = made.cells[column];
        if (cell == 'p' || cell == 'd') {
            EXPECT_EQ(made.counts[column], row.count) << "column " << column;
        } else if (cell == 'g') {
            EXPECT_EQ(made.counts[column], 10) << "column " << column;
        }
    }
}

// Ordinary cells: at stages 1 … 3 the limit is 45, so 20 and 65 make bricks, 19 and 64 blanks.
INSTANTIATE_TEST_SUITE_P(Rows, RowGeneratorTest,
    ::testing::Values(RowCase { "Stage1CoinRightOfPickup", 1, 0, 0, { 0, 0, 20, 19, 64, 65, 44 }, "bcp..pp", 1 },
        // Every pickup column: 0 … 2 put the coin to the right, 3 … 6 to the left.
        RowCase { "Pickup0Coin6", 1, 0, 0, { 7, 5, 0, 0, 0, 0, 0 }, "b.....c", 1 },
        RowCase { "Pickup0Coin1", 1, 0, 0, { 0, 6, 0, 0, 0, 0, 0 }, "bc.....", 1 },
        RowCase { "Pickup1Coin6", 1, 0, 0, { 1, 4, 0, 0, 0, 0, 0 }, ".b....c", 1 },
        RowCase { "Pickup1Coin2", 1, 0, 0, { 8, 5, 0, 0, 0, 0, 0 }, ".bc....", 1 },
        RowCase { "Pickup2Coin3", 1, 0, 0, { 2, 0, 0, 0, 0, 0, 0 }, "..bc...", 1 },
        RowCase { "Pickup2Coin6", 1, 0, 0, { 2, 7, 0, 0, 0, 0, 0 }, "..b...c", 1 },
        RowCase { "Pickup3Coin2", 1, 0, 0, { 10, 2, 0, 0, 0, 0, 0 }, "..cb...", 1 },
        RowCase { "Pickup3Coin0", 1, 0, 0, { 3, 3, 0, 0, 0, 0, 0 }, "c..b...", 1 },
        RowCase { "Pickup4Coin3", 1, 0, 0, { 4, 3, 0, 0, 0, 0, 0 }, "...cb..", 1 },
        RowCase { "Pickup5Coin0", 1, 0, 0, { 5, 0, 0, 0, 0, 0, 0 }, "c....b.", 1 },
        RowCase { "Pickup6Coin5", 1, 0, 0, { 6, 11, 0, 0, 0, 0, 0 }, ".....cb", 1 },
        // Even stages leave the coin column empty without a draw for it.
        RowCase { "Stage2CoinColumnEmpty", 2, 0, 0, { 0, 0, 20, 20, 20, 20, 20 }, "b.ppppp", 2 },
        RowCase { "Stage4EvenBeatsModThree", 4, 0, 0, { 0, 0, 20, 20, 20, 20, 20 }, "b.ppppp", 4 },
        // Odd stages: a coin when stage mod 3 is 1, else an ordinary cell.
        RowCase { "Stage3CoinColumnOrdinary", 3, 0, 0, { 0, 0, 20, 20, 20, 20, 20, 20 }, "bpppppp", 3 },
        RowCase { "Stage7Coin", 7, 0, 0, { 0, 0, 20, 20, 20, 20, 20 }, "bcppppp", 7 },
        RowCase { "Stage9CoinColumnOrdinary", 9, 0, 0, { 0, 0, 19, 20, 20, 20, 20, 20 }, "b.ppppp", 9 },
        RowCase { "Stage13Coin", 13, 0, 0, { 0, 0, 20, 20, 20, 20, 20 }, "bcppppp", 13 },
        // The blank threshold: limit = stage / 4 + 45; a draw mod limit of 19 or less is blank.
        RowCase { "Stage20Limit50", 20, 0, 0, { 0, 0, 19, 20, 69, 70, 49 }, "b..d.dd", 40 },
        RowCase { "Stage100Limit70", 100, 0, 0, { 0, 0, 19, 20, 89, 90, 69 }, "b..d.dd", 200 },
        RowCase { "Stage101Limit70", 101, 0, 0, { 0, 0, 69, 89, 90, 20, 19, 70 }, "bp.pp..", 101 },
        // Counts: the stage, twice the stage on stages divisible by 5.
        RowCase { "Stage5DoubleCount", 5, 0, 0, { 0, 0, 20, 20, 20, 20, 20, 20 }, "bdddddd", 10 },
        RowCase { "Stage10DoubleCount", 10, 0, 0, { 0, 0, 20, 20, 20, 20, 20 }, "b.ddddd", 20 },
        // Stage 30: the leftmost brick is golden, the rest count 60.
        RowCase { "Stage30GoldenLeftmost", 30, 0, 0, { 3, 0, 19, 20, 20, 20, 20 }, "..gbddd", 60 },
        RowCase { "Stage30GoldenFlagSet", 30, 1, 0, { 3, 0, 20, 20, 20, 20, 20 }, "...b...", 60 },
        RowCase { "Stage30GoldenStillOnBoard", 30, 0, 1, { 3, 0, 20, 20, 20, 20, 20 }, ".ddbddd", 60 },
        RowCase { "Stage60GoldenLeftmost", 60, 0, 0, { 6, 0, 20, 20, 20, 20, 20 }, ".gddddb", 120 }),
    [](const ::testing::TestParamInfo<RowCase>& param) { return std::string(param.param.name); });

TEST_F(RowGeneratorTest, ANewGameMakesItsFirstRowWithTagsAndSerials)
{
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStage(), 1);
    EXPECT_EQ(readRow(*game, newRowY).cells, "bcppppp");

    std::vector<int> brickTags;
    std::vector<int> itemTags;
    for (const Node* child : game->getBoard()->getChildren()) {
        if (dynamic_cast<const Brick*>(child)) {
            brickTags.push_back(child->getTag());
            EXPECT_EQ(child->getLocalZOrder(), 0);
        } else if (dynamic_cast<const Item*>(child)) {
            itemTags.push_back(child->getTag());
            EXPECT_EQ(child->getLocalZOrder(), 2);
        }
    }
    EXPECT_EQ(brickTags, (std::vector<int> { 10001, 10002, 10003, 10004, 10005 }));
    EXPECT_EQ(itemTags, (std::vector<int> { 20001, 20002 }));

    // The next row goes on counting, after the first has come down.
    stepFrames(40);
    scriptDraws({ 6, 1, 20, 19, 20, 20, 20 });
    game->SetBricks();
    EXPECT_EQ(readRow(*game, newRowY).cells, "p..pppb");
    EXPECT_EQ(game->getBrickSerial(), 9);
    EXPECT_EQ(game->getItemSerial(), 3);
    EXPECT_NE(game->getBoard()->getChildByTag(10009), nullptr);
    EXPECT_NE(game->getBoard()->getChildByTag(20003), nullptr);
    EXPECT_EQ(countGameLine("blank!"), 1);
}

TEST_F(RowGeneratorTest, ACellEmptiedByTheGoldenFlagStillTakesASerial)
{
    store().setInt(keys::nowStage, 29);
    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    game->setHasGoldenBrick(1);
    scriptDraws({ 3, 0, 20, 19, 20, 20, 20 });
    game->SetBricks();
    EXPECT_EQ(game->getBrickSerial(), 4);
    EXPECT_EQ(game->getcountGoldenBrick(), 0);
}

TEST_F(RowGeneratorTest, AGoldenBrickIsCounted)
{
    store().setInt(keys::nowStage, 29);
    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    scriptDraws({ 3, 0, 20, 20, 20, 20, 20 });
    game->SetBricks();
    EXPECT_EQ(game->getcountGoldenBrick(), 1);
    EXPECT_EQ(game->getBrickSerial(), 5);
}

} // namespace
} // namespace yb::test
