// Bricks: the tint table, hits, breaking, and the golden brick.
#include "Brick.h"
#include "GameTestSupport.h"
#include "SettingsKeys.h"
#include "physics/PhysicsBody.h"
#include "text/BitmapLabel.h"
#include "ui/ParticleSystem.h"

namespace yb::test {
namespace {

struct TintCase {
    int startCount;
    int count;
    Color3B tint;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is named as, say,
// "15 of 20" and not as raw bytes.
void PrintTo(const TintCase& tint, std::ostream* out)
{
    *out << tint.count << " of " << tint.startCount;
}

class TintTest : public ::testing::TestWithParam<TintCase> { };

TEST_P(TintTest, ComesFromTheCountsBand)
{
    const TintCase& tint = GetParam();
    const Color3B got = Brick::tintFor(tint.startCount, tint.count);
    // As int, a channel prints as a number in a failure message, whatever small type holds it.
    EXPECT_EQ(int(got.r), int(tint.tint.r));
    EXPECT_EQ(int(got.g), int(tint.tint.g));
    EXPECT_EQ(int(got.b), int(tint.tint.b));
}

// In the second case a quarter of the 20 is gone and 15 lies in the 13 to 30 band, whose undamaged
// tint is 234, 34, 94; the channels move by -23, +43 and -21.
INSTANTIATE_TEST_SUITE_P(WorkedValues, TintTest,
    ::testing::Values(TintCase { 10, 10, { 144, 207, 46 } }, TintCase { 20, 15, { 211, 77, 73 } },
        TintCase { 100, 100, { 46, 197, 163 } }, TintCase { 40, 40, { 212, 15, 186 } },
        // Half gone in the second band: 144 + 50.5, 207 - 13, 46 - 17.5.
        TintCase { 12, 6, { 194, 194, 28 } },
        // 43 r is 14.999999 as a float; added to 46 in double it stays below 61.
        TintCase { 129, 84, { 60, 153, 134 } }, TintCase { 1, 0, { 245, 181, 46 } },
        // No count given yet counts as undamaged.
        TintCase { 0, 0, { 245, 181, 46 } }));

// Undamaged bricks on both sides of every band edge; 50 belongs to the last band.
INSTANTIATE_TEST_SUITE_P(BandEdges, TintTest,
    ::testing::Values(TintCase { 5, 5, { 245, 181, 46 } }, TintCase { 6, 6, { 144, 207, 46 } },
        TintCase { 12, 12, { 144, 207, 46 } }, TintCase { 13, 13, { 234, 34, 94 } },
        TintCase { 30, 30, { 234, 34, 94 } }, TintCase { 31, 31, { 212, 15, 186 } },
        TintCase { 49, 49, { 212, 15, 186 } }, TintCase { 50, 50, { 46, 197, 163 } },
        TintCase { 51, 51, { 89, 15, 246 } }, TintCase { 69, 69, { 89, 15, 246 } },
        TintCase { 70, 70, { 46, 197, 163 } },
        // The band follows the count left, not the start count.
        TintCase { 60, 50, { 53, 176, 149 } }, TintCase { 60, 49, { 216, 18, 169 } }));

// Puts single bricks on an otherwise empty board and hits them by calling disCount directly, so
// the results do not depend on a ball's path.
class BrickTest : public GameTest {
protected:
    /// A brick on `game`'s board, as the row generator makes one.
    Brick* addBrick(GameScene& game, int type, int count, Vec2 position = { 94.5f, 1899.5f })
    {
        Brick* brick = Brick::spriteWithFile(type == Brick::typeGolden ? "ui/goldblock.png" : "ui/brick.png");
        EXPECT_NE(brick, nullptr);
        brick->setPosition(position);
        brick->setType(type);
        brick->setLabel();
        // Every brick made here gets the same tag; the tests keep the returned pointer and never
        // look a brick up by tag.
        brick->setTag(GameScene::firstBrickTag + 500);
        // The first count given also becomes the start count, against which later damage is
        // tinted, so this one call fixes both.
        brick->setCount(count);
        game.getBoard()->addChild(brick, 0);
        return brick;
    }

    /// A game continued from a stored stage, so its board starts empty.
    GameScene* emptyBoardGame()
    {
        // The stage has to be in the store before the game starts, since that is what makes it
        // continue a game; no bricks are stored with it here.
        store().setInt(keys::nowStage, 3);
        return runGame();
    }

    // Reads the count as the player sees it, from the first bitmap label among the brick's
    // children. Without a label it returns a text that equals no count, so the comparison fails
    // with a readable reason.
    static std::string labelOf(const Brick& brick)
    {
        for (const Node* child : brick.getChildren()) {
            if (const auto* label = dynamic_cast<const BitmapLabel*>(child)) {
                return label->getString();
            }
        }
        return "(no label)";
    }

    // Counts direct children of the board only: a break effect hangs there and not on the brick,
    // which leaves the board when it breaks.
    int particlesOnBoard(const GameScene& game) const
    {
        int count = 0;
        for (const Node* child : game.getBoard()->getChildren()) {
            count += dynamic_cast<const ParticleSystem*>(child) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BrickTest, ACountOneBrickBreaksOnTheFirstHit)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    // Breaking takes the brick off the board, so the test holds its own reference to be able to
    // read the brick afterwards.
    RefPtr<Brick> brick = addBrick(*game, Brick::typePlain, 1);
    // Drops whatever was recorded while the game started, so that the calls checked below come
    // from the hit alone.
    sounds().clearCalls();

    brick->disCount(3, 1);

    EXPECT_EQ(brick->getCount(), 0);
    EXPECT_EQ(labelOf(*brick), "0");
    EXPECT_EQ(brick->getColor(), (Color3B { 245, 181, 46 }));
    EXPECT_EQ(brick->getParent(), nullptr);
    // The breaking hit makes one sound call, the break sound, with no separate hit sound beside
    // it. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(sounds().calls().size(), 1u);
    EXPECT_EQ(sounds().calls()[0].effect.name, "music/break.wav");
    ASSERT_EQ(particlesOnBoard(*game), 1);
    for (const Node* child : game->getBoard()->getChildren()) {
        if (dynamic_cast<const ParticleSystem*>(child)) {
            // Brick and effect are both placed in board coordinates, so the positions compare
            // directly, and the brick keeps its position after removal. Layer 2 draws the effect
            // above the bricks, which are added at 0.
            EXPECT_EQ(child->getPosition(), brick->getPosition());
            EXPECT_EQ(child->getLocalZOrder(), 2);
        }
    }
}

TEST_F(BrickTest, EveryHitSoundsAndRetints)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    Brick* brick = addBrick(*game, Brick::typePlain, 20);
    brick->setColorBrick();
    EXPECT_EQ(brick->getColor(), (Color3B { 234, 34, 94 }));
    sounds().clearCalls();
    for (int hit = 0; hit < 5; ++hit) {
        brick->disCount(20, 1);
    }
    EXPECT_EQ(brick->getCount(), 15);
    EXPECT_EQ(labelOf(*brick), "15");
    EXPECT_EQ(brick->getColor(), (Color3B { 211, 77, 73 }));
    // None of the five hits breaks the brick, so there is one sound call for each and the brick is
    // still on the board.
    EXPECT_EQ(sounds().calls().size(), 5u);
    EXPECT_EQ(brick->getParent(), game->getBoard());
}

TEST_F(BrickTest, AHitBeyondTheCountStopsAtZero)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    RefPtr<Brick> brick = addBrick(*game, Brick::typePlain, 3);
    brick->SetDopingCount(2);
    brick->disCount(3, 2);
    // One hit takes the 3 to 0 and not below it, and the brick breaks just as it does on an exact
    // 0.
    EXPECT_EQ(brick->getCount(), 0);
    EXPECT_EQ(brick->getParent(), nullptr);
}

TEST_F(BrickTest, AGoldenBrickNeedsTenHitsStaysUntintedAndIsCountedWhenBroken)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    RefPtr<Brick> brick = addBrick(*game, Brick::typeGolden, 10);
    // This brick is made by hand, so the game's count of golden bricks is raised by hand too; the
    // break below has to bring it back to 0.
    game->addcountGoldenBrick();
    for (int hit = 0; hit < 9; ++hit) {
        brick->disCount(30, 1);
        // White leaves the picture's own colours as they are, whereas a plain brick is retinted on
        // each hit.
        EXPECT_EQ(brick->getColor(), Color3B::white());
    }
    EXPECT_EQ(brick->getParent(), game->getBoard());
    EXPECT_EQ(game->getHasGoldenBrick(), 0);

    // The tenth hit: nine have left a count of 1 with the flag still 0, so the flag is raised by
    // the break and not by a hit.
    brick->disCount(30, 1);

    EXPECT_EQ(brick->getParent(), nullptr);
    EXPECT_EQ(game->getHasGoldenBrick(), 1);
    EXPECT_EQ(game->getcountGoldenBrick(), 0);
    EXPECT_EQ(countGameLine("Brick::playParticle!!!"), 1);
}

TEST_F(BrickTest, TheFirstCountIsTheStartCount)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    Brick* brick = addBrick(*game, Brick::typePlain, 40);
    brick->setColorBrick();
    EXPECT_EQ(brick->getStartCount(), 40);
    EXPECT_EQ(brick->getColor(), (Color3B { 212, 15, 186 }));
    // A later count must leave the start count at 40. If it followed down to 35, the two would be
    // equal again and the brick would be tinted as undamaged.
    brick->setCount(35);
    EXPECT_EQ(brick->getStartCount(), 40);
}

TEST_F(BrickTest, LargeCountsAreShownInFull)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    Brick* brick = addBrick(*game, Brick::typeDoubleCount, 100);
    EXPECT_EQ(labelOf(*brick), "100");
    brick->setCount(123456);
    EXPECT_EQ(labelOf(*brick), "123456");
}

TEST_F(BrickTest, TheBodyIsAStaticBoxThatReportsBalls)
{
    GameScene* game = emptyBoardGame();
    ASSERT_NE(game, nullptr);
    Brick* brick = addBrick(*game, Brick::typePlain, 4);
    const PhysicsBody* body = brick->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), PhysicsBody::allBits);
    EXPECT_EQ(body->getContactTestBitmask(), 8u);
    EXPECT_EQ(body->getCollisionBitmask(), PhysicsBody::allBits);
    // Columns are 175.5 apart, so a brick 162 wide leaves 13.5 between neighbours.
    EXPECT_EQ(brick->getContentSize(), Size(162, 162));
}

TEST_F(BrickTest, AMissingPictureMakesNoBrick)
{
    // The factory reports a missing picture by returning null, not by making a brick with nothing
    // to draw, so callers have to check the result.
    EXPECT_EQ(Brick::spriteWithFile("ui/no_such_brick.png"), nullptr);
}

} // namespace
} // namespace yb::test
