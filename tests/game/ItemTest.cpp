// Pickups: pictures, bodies and the share of each effect the pickup carries out.
#include "Item.h"
#include "Brick.h"
#include "GameTestSupport.h"
#include "SettingsKeys.h"
#include "physics/PhysicsBody.h"
#include "text/BitmapLabel.h"

namespace yb::test {
namespace {

// Puts single pickups and bricks on the board of a continued game and calls getItem directly, so
// each effect is tested without having to aim a ball. Positions are board coordinates whose rows
// and columns lie 175.5 apart.
class ItemTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base comes first because it opens the store that the next statement writes to, and
        // the stage has to be stored before runGame builds the scene from it.
        GameTest::SetUp();
        // A continued game: the board starts empty.
        store().setInt(keys::nowStage, 3);
        m_game = runGame();
        ASSERT_NE(m_game, nullptr);
    }

    // Returns a non-owning pointer, with the board holding the item. Tests whose pickup may take
    // itself off the board keep a RefPtr, so that they can still inspect it afterwards.
    Item* addItem(const char* picture, int type, Vec2 position)
    {
        Item* item = Item::spriteWithFile(picture, type);
        EXPECT_NE(item, nullptr);
        item->setPosition(position);
        item->setTag(GameScene::firstItemTag + 1);
        m_game->getBoard()->addChild(item, 2);
        return item;
    }

    Brick* addBrick(int count, Vec2 position)
    {
        Brick* brick = Brick::spriteWithFile("ui/brick.png");
        brick->setPosition(position);
        brick->setType(Brick::typePlain);
        brick->setLabel();
        // The tag follows the count, so bricks with equal counts share a tag and the laser tests
        // tell them apart by position alone.
        brick->setTag(GameScene::firstBrickTag + count);
        brick->setCount(count);
        m_game->getBoard()->addChild(brick, 0);
        return brick;
    }

    GameScene* m_game = nullptr;
};

TEST_F(ItemTest, BodiesLetBallsThroughAndReportThem)
{
    const Item* item = addItem("ui/p_coin.png", Item::typeCoin, { 270, 1724 });
    const PhysicsBody* body = item->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), 2u);
    EXPECT_EQ(body->getContactTestBitmask(), 8u);
    EXPECT_EQ(body->getCollisionBitmask(), PhysicsBody::allBits);
}

TEST_F(ItemTest, TheExtraBallAndTheCoinCarryTheirRings)
{
    const Item* extra = addItem("ui/item_0.png", Item::typeExtraBall, { 94.5f, 1724 });
    ASSERT_EQ(extra->getChildrenCount(), 1u);
    const Node* ring = extra->getChildren().front();
    // Half the content size in the pickup's own space is the middle of its picture.
    EXPECT_EQ(ring->getPosition(), Vec2(extra->getContentSize().width / 2, extra->getContentSize().height / 2));
    EXPECT_EQ(ring->getNumberOfRunningActions(), 1u) << "the ring pulses for ever";

    const Item* coin = addItem("ui/p_coin.png", Item::typeCoin, { 270, 1724 });
    ASSERT_EQ(coin->getChildrenCount(), 1u);
    EXPECT_EQ(coin->getChildren().front()->getNumberOfRunningActions(), 0u);

    EXPECT_EQ(addItem("ui/item_3.png", Item::typeRandomBounce, { 445.5f, 1724 })->getChildrenCount(), 0u);
}

TEST_F(ItemTest, TheExtraBallCountsABallAndLeaves)
{
    RefPtr<Item> item = addItem("ui/item_0.png", Item::typeExtraBall, { 94.5f, 1724 });
    // Earlier sounds are dropped, so the single call expected below can only come from getItem.
    sounds().clearCalls();
    item->getItem();
    EXPECT_EQ(m_game->getNewBalls(), 1);
    EXPECT_EQ(item->getParent(), nullptr);
    // Leaving the board is not enough: a body still in the physics world could go on reporting
    // contacts.
    EXPECT_EQ(item->getPhysicsBody()->getWorld(), nullptr);
    ASSERT_EQ(sounds().calls().size(), 1u);
    EXPECT_EQ(sounds().calls()[0].effect.name, "music/hitball.wav");
    EXPECT_EQ(countGameLine("getItem - 0"), 1);
}

TEST_F(ItemTest, TheCoinPaysOneCoinShownAtOnce)
{
    RefPtr<Item> item = addItem("ui/p_coin.png", Item::typeCoin, { 270, 1724 });
    // The shown number is compared with its value before the pickup, while the store starts empty
    // in its temporary directory and so must read exactly 1.
    const int shown = m_game->getCoinNumber();
    item->getItem();
    EXPECT_EQ(store().getInt(keys::coinNum, 0), 1);
    EXPECT_EQ(m_game->getCoinNumber(), shown + 1);
    EXPECT_EQ(m_game->getCoinLabel()->getString(), std::to_string(shown + 1));
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(countGameLine("getItem - 4"), 1);
}

TEST_F(ItemTest, AHorizontalLaserHitsItsRowOnEveryPass)
{
    // The first two bricks share the laser's y of 1724 and the third is one row higher at 1899.5.
    // Ten passes take the right brick from 12 to 2. The left one breaks on the first, so the other
    // nine also cover a row with a brick missing.
    RefPtr<Brick> left = addBrick(1, { 94.5f, 1724 });
    RefPtr<Brick> right = addBrick(12, { 1147.5f, 1724 });
    RefPtr<Brick> above = addBrick(12, { 1147.5f, 1899.5f });
    RefPtr<Item> laser = addItem("ui/item_1.png", Item::typeLaserH, { 621, 1724 });
    for (int pass = 0; pass < 10; ++pass) {
        laser->getItem();
    }
    EXPECT_EQ(left->getParent(), nullptr) << "broken on the first pass";
    EXPECT_EQ(right->getCount(), 2);
    EXPECT_EQ(above->getCount(), 12);
    EXPECT_EQ(laser->getParent(), m_game->getBoard()) << "lasers stay until the end of the turn";
    EXPECT_EQ(countGameLine("break_h"), 10);
}

TEST_F(ItemTest, AVerticalLaserHitsItsColumn)
{
    // The first two bricks share the laser's x of 621, one above and one below it, and each drops
    // from 5 to 4. The third is level with the low one but a column to the left, so it keeps its
    // 5.
    RefPtr<Brick> top = addBrick(5, { 621, 1899.5f });
    RefPtr<Brick> low = addBrick(5, { 621, 1022 });
    RefPtr<Brick> beside = addBrick(5, { 445.5f, 1022 });
    RefPtr<Item> laser = addItem("ui/item_2.png", Item::typeLaserV, { 621, 1373 });
    laser->getItem();
    EXPECT_EQ(top->getCount(), 4);
    EXPECT_EQ(low->getCount(), 4);
    EXPECT_EQ(beside->getCount(), 5);
    EXPECT_EQ(countGameLine("break_v"), 1);
}

TEST_F(ItemTest, TheRandomBounceOnlyPulses)
{
    RefPtr<Item> bounce = addItem("ui/item_3.png", Item::typeRandomBounce, { 621, 1373 });
    bounce->getItem();
    EXPECT_EQ(bounce->getParent(), m_game->getBoard());
    EXPECT_EQ(bounce->getNumberOfRunningActions(), 1u);
    // Ten frames are a sixth of a second, by which time the pulse has to be over and the scale
    // back at 1.
    stepFrames(10);
    EXPECT_FLOAT_EQ(bounce->getScale(), 1.0f);
}

TEST_F(ItemTest, AMissingPictureMakesNoPickup)
{
    EXPECT_EQ(Item::spriteWithFile("ui/no_such_item.png", Item::typeCoin), nullptr);
}

} // namespace
} // namespace yb::test
