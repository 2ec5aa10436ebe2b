// The saved board: the text written after a turn, the restore by kind, the
// round trip, and foreign texts read without harm.
#include "BoardText.h"
#include "Brick.h"
#include "Item.h"
#include "PlayTestSupport.h"
#include "SettingsKeys.h"
#include "scene/Director.h"
#include "text/BitmapLabel.h"
#include "ui/ParticleSystem.h"

#include <string>
#include <vector>

namespace yb::test {
namespace {

// Checks the board's text form at both ends: the exact bytes written to the settings store and the
// nodes rebuilt from them. A test starts a game from a stored board through continueGame, changes
// or saves it, and reads the result through reopenStore, which looks at the store afresh instead
// of at the game's memory. The parameterised suites feed single records and malformed texts down
// the same restore path, while the last two tests call BoardText directly. The same literal serves
// as the starting board and as the expected text of an empty one.
constexpr const char* emptyBoard = "{\"data\": []}";

// Adds row generation and a restart to the play fixture. A restart carries nothing over but the
// settings store, so whatever a test still finds afterwards must have been saved.
class SaveTest : public PlayTest {
protected:
    /// Generates the next row from `draws` and lets the loss-line test save it.
    void addRow(GameScene& game, std::initializer_list<std::uint32_t> draws)
    {
        // The draws are queued first because SetBricks consumes them while it builds the row. The
        // frames that follow let the row finish its descent, and the save comes only at the end of
        // that.
        scriptDraws(draws);
        game.SetBricks();
        stepFrames(40);
    }

    /// A new game scene in place of the running one, from what the store holds.
    GameScene* restart()
    {
        // The frame after the swap lets the new scene become the running one before runningGame
        // looks for it. Pointers into the earlier game must not be used after this.
        Director::instance().replaceScene(GameScene::createScene());
        stepFrames(1);
        return runningGame();
    }
};

TEST_F(SaveTest, ARowAfterOneDescentIsSavedAsTheExampleText)
{
    // Starting at stage 2 makes the generated row the one of stage 3, which is why 3 is expected
    // for the saved stage, the top point and the brick's count.
    GameScene* game = continueGame(emptyBoard, 2);
    // Stage 3: extra ball in column 3, a count-3 brick in column 0, the rest blank.
    addRow(*game, { 3, 1, 20, 0, 0, 0, 0, 0 });
    const std::unique_ptr<SettingsStore> saved = reopenStore();
    // A record is x, y, kind, count. Column 0 lies at x 94 and column 3 at 621; kind 4 is the
    // plain brick and kind 10 the extra ball, whose count is written as 0. The brick comes first
    // although the pickup's column is drawn first.
    EXPECT_EQ(saved->getText(keys::brickData, ""), "{\"data\": [[94,1724,4,3],[621,1724,10,0]]}");
    EXPECT_EQ(saved->getInt(keys::nowStage, 0), 3);
    EXPECT_EQ(saved->getInt(keys::nowBallCount, 0), 1);
    EXPECT_EQ(saved->getInt(keys::firstPositionX, 0), 621);
    EXPECT_EQ(saved->getInt(keys::topPoint, 0), 3);
}

TEST_F(SaveTest, SaveRestoreSaveGivesTheSameText)
{
    GameScene* game = continueGame(emptyBoard, 2, 3, 333);
    addRow(*game, { 3, 1, 20, 0, 44, 30, 0, 21 });
    addRow(*game, { 6, 2, 25, 40, 20, 30, 0 });
    const std::string saved = reopenStore()->getText(keys::brickData, "");
    ASSERT_EQ(BoardText::parse(saved)->size(), 10u);

    GameScene* restored = restart();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getStage(), 4);
    EXPECT_EQ(restored->getBallCount(), 3);
    EXPECT_FLOAT_EQ(restored->getLaunchPoint().x, 333);
    EXPECT_EQ(restored->getGuide(), nullptr);
    EXPECT_EQ(restored->boardText(), saved);
    restored->SaveBricksToDB();
    EXPECT_EQ(reopenStore()->getText(keys::brickData, ""), saved);
}

TEST_F(SaveTest, ACoinKeepsItsPlaceInTheTextThroughARestore)
{
    GameScene* game = continueGame(emptyBoard, 6);
    // Stage 7: extra ball in column 5, a coin in column 2.
    addRow(*game, { 5, 2, 20, 20, 20, 20, 20 });
    const std::string generated = reopenStore()->getText(keys::brickData, "");
    EXPECT_EQ(generated,
        "{\"data\": [[94,1724,4,7],[270,1724,4,7],[621,1724,4,7],[796,1724,4,7],[1147,1724,4,7],"
        "[445,1724,14,0],[972,1724,10,0]]}");
    GameScene* restored = restart();
    EXPECT_EQ(restored->boardText(), generated);
    // The coin stands before the extra ball in the text, so it is the first pickup restored and
    // takes serial 1. Restoring in another order would change both this tag and the next saved
    // text.
    const Node* coin = restored->getBoard()->getChildByTag(GameScene::firstItemTag + 1);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getLocalZOrder(), 2);
}

// One stored kind with the node it must become. For kinds 4 to 6 the brick type equals the kind;
// for pickups the type is the kind minus 10, capped at 4, so 12 gives 2 and 15 gives 4.
struct KindCase {
    const char* name;
    int kind;
    /// 'b' brick, 'i' pickup, '-' nothing.
    char restored;
    // Ignored when nothing is restored, as is z.
    int type;
    int z;
};

class RestoreKindTest : public SaveTest, public ::testing::WithParamInterface<KindCase> { };

TEST_P(RestoreKindTest, EachKindRestoresAsItsBrickOrPickupOrNothing)
{
    const KindCase& kind = GetParam();
    GameScene* game = continueGame(BoardText::format({ { 445, 1548, kind.kind, 12 } }));
    const std::vector<Node*>& children = game->getBoard()->getChildren();
    if (kind.restored == '-') {
        EXPECT_TRUE(children.empty());
        // A dropped record must not use up a serial either, or the tags of later nodes would
        // shift.
        EXPECT_EQ(game->getBrickSerial() + game->getItemSerial(), 0);
        return;
    }
    ASSERT_EQ(children.size(), 1u);
    const Node* node = children[0];
    EXPECT_EQ(node->getPosition(), Vec2(445, 1548));
    EXPECT_EQ(node->getLocalZOrder(), kind.z);
    if (kind.restored == 'b') {
        const auto* brick = dynamic_cast<const Brick*>(node);
        ASSERT_NE(brick, nullptr);
        EXPECT_EQ(brick->getTag(), GameScene::firstBrickTag + 1);
        EXPECT_EQ(brick->getType(), kind.type);
        // The stored count is taken as it is, also for the double-count kind 5: 12 stays 12 and is
        // not doubled again on restore.
        EXPECT_EQ(brick->getCount(), 12);
        EXPECT_EQ(brick->getStartCount(), 12);
    } else {
        const auto* item = dynamic_cast<const Item*>(node);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), GameScene::firstItemTag + 1);
        EXPECT_EQ(item->getType(), kind.type);
    }
    // Restored golden bricks are not counted.
    EXPECT_EQ(game->getcountGoldenBrick(), 0);
    EXPECT_EQ(game->getHasGoldenBrick(), 0);
}

// The values sit on both sides of each limit: 3 and 7 around the bricks, 9 just below the pickups,
// and 15 and two thousand million above the last named kind, where everything tested is a coin.
INSTANTIATE_TEST_SUITE_P(Kinds, RestoreKindTest,
    ::testing::Values(KindCase { "Negative", -4, '-', 0, 0 }, KindCase { "Zero", 0, '-', 0, 0 },
        KindCase { "Two", 2, '-', 0, 0 }, KindCase { "Three", 3, '-', 0, 0 }, KindCase { "Plain", 4, 'b', 4, 0 },
        KindCase { "DoubleCount", 5, 'b', 5, 0 }, KindCase { "Golden", 6, 'b', 6, 0 },
        KindCase { "Seven", 7, '-', 0, 0 }, KindCase { "Nine", 9, '-', 0, 0 }, KindCase { "ExtraBall", 10, 'i', 0, 2 },
        KindCase { "LaserH", 11, 'i', 1, 2 }, KindCase { "LaserV", 12, 'i', 2, 2 },
        KindCase { "RandomBounce", 13, 'i', 3, 2 }, KindCase { "Coin", 14, 'i', 4, 2 },
        KindCase { "FifteenIsACoin", 15, 'i', 4, 2 }, KindCase { "LargeIsACoin", 2000000000, 'i', 4, 2 }),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// The stored text holds one count and no starting count, so a restored brick takes its remaining
// 40 as its start and is tinted as if it had never been hit.
TEST_F(SaveTest, ARestoredBrickShowsTheTintOfAnUndamagedOne)
{
    GameScene* game = continueGame(BoardText::format({ { 94, 1200, 4, 40 } }));
    const auto* brick = dynamic_cast<const Brick*>(game->getBoard()->getChildren().at(0));
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->getColor(), Color3B(212, 15, 186));
}

TEST_F(SaveTest, ABoardSavedWhileAnExplosionPlaysHasOneRecordPerBrickAndPickup)
{
    GameScene* game
        = continueGame(BoardText::format({ { 94, 1200, 4, 1 }, { 270, 1200, 4, 5 }, { 445, 1200, 12, 0 } }));
    auto* doomed = dynamic_cast<Brick*>(game->getBoard()->getChildByTag(GameScene::firstBrickTag + 1));
    ASSERT_NE(doomed, nullptr);
    // The brick has a count of 1, so this destroys it, and the explosion becomes a child of the
    // board. The save walks a board that holds more than bricks and pickups and must write neither
    // the effect nor the dead brick.
    doomed->disCount(5, 1);
    stepFrames(2);
    ASSERT_NE(childOf<ParticleSystem>(*game->getBoard()), nullptr);
    game->SaveBricksToDB();
    EXPECT_EQ(reopenStore()->getText(keys::brickData, ""), "{\"data\": [[270,1200,4,5],[445,1200,12,0]]}");
}

TEST_F(SaveTest, AnEmptyBoardSavesAsAnEmptyArray)
{
    GameScene* game = continueGame("");
    EXPECT_TRUE(game->getBoard()->getChildren().empty());
    game->SaveBricksToDB();
    // The fallback "?" tells a stored empty array from a key that was never written.
    EXPECT_EQ(reopenStore()->getText(keys::brickData, "?"), emptyBoard);
}

TEST_F(SaveTest, ALostGameIsNotSaved)
{
    // The brick at y 495 is low enough for CheckGameOver to end the game.
    GameScene* game = continueGame(BoardText::format({ { 94, 495, 4, 1 } }), 9);
    game->CheckGameOver();
    ASSERT_FALSE(game->isPlaying());
    // The marker is flushed before the save is tried, so finding it again proves that
    // SaveBricksToDB wrote nothing over it.
    store().setText(keys::brickData, "kept");
    store().flush();
    game->SaveBricksToDB();
    EXPECT_EQ(reopenStore()->getText(keys::brickData, ""), "kept");
}

struct ForeignCase {
    const char* name;
    const char* text;
    /// The board text of what is restored.
    const char* restored;
    // True just for text that is no JSON at all. Valid JSON of the wrong shape restores an empty
    // board without the log line.
    bool parseFails;
};

class ForeignTextTest : public SaveTest, public ::testing::WithParamInterface<ForeignCase> { };

// Stage, ball count and launch position are stored under keys of their own, so an unusable board
// text must not reset them or keep the game from becoming ready.
TEST_P(ForeignTextTest, ForeignTextRestoresWhatItCanAndKeepsTheGameGoing)
{
    GameScene* game = continueGame(GetParam().text, 7, 3, 500);
    EXPECT_EQ(game->boardText(), GetParam().restored);
    EXPECT_EQ(countGameLine("GetBricksFromDB: Parsing to document failed"), GetParam().parseFails ? 1 : 0);
    EXPECT_EQ(game->getStage(), 7);
    EXPECT_EQ(game->getBallCount(), 3);
    EXPECT_TRUE(game->isReady());
}

// Two kinds of bad element behave differently. An array that is too short or holds a non-integer
// is skipped and reading goes on, so the record at 270 survives; an element that is no array ends
// the reading, so the record after the 7 is lost. 3000000000 counts as a non-integer because it
// does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, ForeignTextTest,
    ::testing::Values(ForeignCase { "NotJson", "{\"data\": [[94,1724,4,3]", "{\"data\": []}", true },
        ForeignCase { "NoData", "{\"board\": [[94,1724,4,3]]}", "{\"data\": []}", false },
        ForeignCase { "DataNotAnArray", "{\"data\": {\"0\": [94,1724,4,3]}}", "{\"data\": []}", false },
        ForeignCase { "TopLevelArray", "[[94,1724,4,3]]", "{\"data\": []}", false },
        ForeignCase {
            "ShortRecordSkipped", "{\"data\": [[94,1724,4],[270,1724,4,3]]}", "{\"data\": [[270,1724,4,3]]}", false },
        ForeignCase { "NonIntegersSkipped",
            "{\"data\": [[94.5,1724,4,3],[94,\"1724\",4,3],[94,1724,true,3],[94,1724,4,3000000000],[270,1724,4,3]]}",
            "{\"data\": [[270,1724,4,3]]}", false },
        ForeignCase { "LongerRecordsReadTheirFirstFour", "{\"data\": [[94,1724,4,3,9,\"x\"]]}",
            "{\"data\": [[94,1724,4,3]]}", false },
        ForeignCase { "StopsAtTheFirstNonArray", "{\"data\": [[94,1724,4,3],7,[270,1724,4,3]]}",
            "{\"data\": [[94,1724,4,3]]}", false },
        ForeignCase { "DeepNesting", "{\"data\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
            "{\"data\": []}", false }),
    [](const ::testing::TestParamInfo<ForeignCase>& param) { return std::string(param.param.name); });

TEST(BoardTextTest, NestingTooDeepForARecursiveParserIsRefusedQuietly)
{
    // A parser that called itself once per bracket would need 200000 stack frames here. The text
    // is valid JSON, so the result has a value, but its one element holds no four integers and
    // yields no record.
    const std::string deep = "{\"data\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    const std::optional<std::vector<BoardText::Record>> records = BoardText::parse(deep);
    ASSERT_TRUE(records.has_value());
    EXPECT_TRUE(records->empty());
}

TEST(BoardTextTest, TheFormatHasOneSpaceAndNoOther)
{
    EXPECT_EQ(BoardText::format({}), "{\"data\": []}");
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int. Both ends of the range must come out in full.
    EXPECT_EQ(BoardText::format({ { -5, 0, 4, -2147483647 - 1 }, { 2147483647, 1, 14, 0 } }),
        "{\"data\": [[-5,0,4,-2147483648],[2147483647,1,14,0]]}");
}

} // namespace
} // namespace yb::test
