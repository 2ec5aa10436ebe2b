// The ball-skin shop and the coin shop: the grid from good and bad
// catalogues, buying, selecting, the coin shop for what the balance does not
// cover, the counting coin labels, the video rewards, and a purchase that a
// kill cannot tear in half.
#include "ShopLayer.h"
#include "CoinShop.h"
#include "MainScene.h"
#include "MenuTestSupport.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "platform/HeadlessView.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/ParticleSystem.h"
#include "ui/ScrollView.h"

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace yb::test {
namespace {

// Exercises the two shops as a player meets them, then with damaged catalogues, and last under a
// killed process. Most tests write a catalogue and a balance first, open the shop from the menu,
// tap or select cells, and compare the cells' children with the settings store and the log. The
// balance and one unlock flag per skin, under the key built here, are the state that menu, shops
// and game share; a coin-change event tells the open labels about it. The kill test runs purchases
// in a forked child and checks afterwards that coins and skins on disk still add up.
std::string unlockKey(int n)
{
    return "isUnlocked_" + std::to_string(n);
}

// Recognises a cell's state by its children. A cell's tag is its skin number n, its picture also
// has tag n, the lock n + 50, the coin icon n + 100 and the price label n + 150. With 21 skins
// these ranges do not overlap.
class ShopTest : public MenuTest {
protected:
    /// The menu running, then its shop button tapped; the shop that opened.
    ShopLayer* openShop()
    {
        // Kept in the fixture so that tests can also check the menu behind the shop and open the
        // shop again.
        m_menu = runMenu();
        if (m_menu == nullptr) {
            return nullptr;
        }
        tap(*m_menu->getShopButton());
        return childOf<ShopLayer>(*m_menu);
    }

    void setCoins(int coins)
    {
        // Called before the shop opens, because labels and shops take their balance when they are
        // created.
        store().setInt(keys::coinNum, coins);
        store().flush();
    }

    /// Whether the cell shows the locked look: lock, coin icon and price, nothing else.
    static bool isLocked(const Button& cell, const std::string& price)
    {
        const int n = cell.getTag();
        const auto* label = dynamic_cast<const BitmapLabel*>(cell.getChildByTag(150 + n));
        return cell.getChildrenCount() == 3 && isPicture(cell.getChildByTag(n + 50), "bs_lock.png")
            && isPicture(cell.getChildByTag(n + 100), "bs_ballscoin.png") && label && label->getString() == price;
    }

    /// Whether the cell shows its skin picture alone (a burst may play over it).
    static bool isOwned(const Button& cell)
    {
        const int n = cell.getTag();
        for (const Node* child : cell.getChildren()) {
            // A purchase burst is tolerated, but any lock, icon or price left behind makes the
            // cell count as not owned. A cell without children passes this loop and fails at the
            // picture check after it.
            if (child->getTag() != n && !dynamic_cast<const ParticleSystem*>(child)) {
                return false;
            }
        }
        return isPicture(cell.getChildByTag(n), "ballskin_" + std::to_string(n) + ".png");
    }

    static bool isPicture(const Node* node, const std::string& frame)
    {
        // A dynamic_cast of a null pointer gives null, so a missing child simply counts as not
        // being the picture.
        const auto* sprite = dynamic_cast<const Sprite*>(node);
        return sprite && sprite->getSpriteFrame() == SpriteFrameCache::instance().getSpriteFrameByName(frame);
    }

    MainScene* m_menu = nullptr;
};

TEST_F(ShopTest, AFullCatalogueWithOnlySkinOneOwnedShowsItSelectedAndTwentyLockedCells)
{
    useCatalogue(catalogueOf(21));
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 100);
    EXPECT_EQ(shop->getBlackLayer()->getOpacity(), 255);
    ASSERT_NE(shop->getCell(1), nullptr);
    EXPECT_TRUE(isOwned(*shop->getCell(1)));
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(1));
    EXPECT_EQ(shop->getSelectedSkin(), 1);
    for (int n = 2; n <= 21; ++n) {
        ASSERT_NE(shop->getCell(n), nullptr) << n;
        EXPECT_TRUE(isLocked(*shop->getCell(n), std::to_string(10 * n))) << "skin " << n;
    }
    // Skin 1 comes for free and is left out of the count, so a player who has bought nothing owns
    // 0.
    EXPECT_EQ(shop->getOwnedCount(), 0);
    EXPECT_EQ(countGameLine("wtf size 21"), 1);
    EXPECT_EQ(countGameLine("totalOwn 0"), 1);
    EXPECT_EQ(countCommands("vidRequest", ""), 1) << "the shop asks for a video on entering";
}

// The y axis points up, so the first skins lie in the highest row. Skin 1 is in row 6 at (30, 6 ×
// 387 + 30 = 2352) and skin 21 in row 0 at (2 × 384 + 30 = 798, 30). Seven rows of 387 give the
// inner height of 2709.
TEST_F(ShopTest, TheGridNumbersSkinsFromTheTopLeftInRowsOfThree)
{
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const ScrollView* grid = shop->getGrid();
    EXPECT_EQ(grid->getContentSize(), Size(1242 - 60, 1250));
    EXPECT_EQ(grid->getInnerContainerSize(), Size(1242 - 60, 2709));
    EXPECT_EQ(grid->getPosition(), Vec2(621, 1104 + 300));
    EXPECT_EQ(grid->getInnerContainer()->getChildrenCount(), 21u);
    for (int n = 1; n <= 21; ++n) {
        const Button* cell = shop->getCell(n);
        ASSERT_NE(cell, nullptr);
        const int row = 6 - (n - 1) / 3;
        const int column = (n - 1) % 3;
        EXPECT_EQ(cell->getPosition(), Vec2(column * 384.0f + 30, row * 387.0f + 30)) << "skin " << n;
        EXPECT_EQ(cell->getAnchorPoint(), Vec2(0, 0));
    }
    // A new container shows its top: the row of skins 1, 2, 3 is in the window.
    EXPECT_NEAR(centreOf(*shop->getCell(2)).y, 1404 - 357.0f / 2, 0.5);
}

// A cell with no price has nothing to sell, yet it stays tappable and leads to the coin shop, just
// as an unaffordable one does.
TEST_F(ShopTest, ACatalogueOfTenEntriesLeavesTheLastElevenCellsEmptyAndTheyOpenTheCoinShop)
{
    useCatalogue(catalogueOf(10));
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    for (int n = 2; n <= 10; ++n) {
        EXPECT_TRUE(isLocked(*shop->getCell(n), std::to_string(10 * n))) << "skin " << n;
    }
    for (int n = 11; n <= 21; ++n) {
        EXPECT_EQ(shop->getCell(n)->getChildrenCount(), 0u) << "skin " << n;
    }
    EXPECT_EQ(countLogContaining("lists 10 skins of 21"), 1);
    shop->selectItem(shop->getCell(15));
    EXPECT_NE(childOf<CoinShop>(*shop), nullptr);
    EXPECT_EQ(countGameLine("called CoinShopLayer!"), 1);
}

TEST_F(ShopTest, WithTheWholeBalanceAPurchaseLeavesZero)
{
    useCatalogue(catalogueOf(21));
    setCoins(100);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->selectItem(shop->getCell(10));
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 0);
    EXPECT_TRUE(store().getBool(unlockKey(10), false));
    EXPECT_EQ(shop->getSelectedSkin(), 10);
    EXPECT_EQ(store().getInt(keys::selectedSkin, 0), 10);
    EXPECT_TRUE(isOwned(*shop->getCell(10)));
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(10));
    EXPECT_EQ(childOf<CoinShop>(*shop), nullptr);
    EXPECT_EQ(countGameLine("buy successfully!"), 1);

    const std::unique_ptr<SettingsStore> onDisk = reopenStore();
    EXPECT_EQ(onDisk->getInt(keys::coinNum, -1), 0);
    EXPECT_TRUE(onDisk->getBool(unlockKey(10), false)) << "the skin is flushed with the debit";
    EXPECT_EQ(onDisk->getInt(keys::selectedSkin, 0), 10) << "and so is the choice";
}

TEST_F(ShopTest, ChoosingAnOwnedSkinIsFlushedAtOnce)
{
    useCatalogue(catalogueOf(21));
    store().setBool(unlockKey(4), true);
    store().flush();
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(*shop->getCell(4));
    EXPECT_EQ(reopenStore()->getInt(keys::selectedSkin, 0), 4);
    tap(*shop->getCell(1));
    EXPECT_EQ(reopenStore()->getInt(keys::selectedSkin, 0), 1);
}

// The coin shop opens before anything is written: balance, unlock flag, cell look and selection
// all stay as they were.
TEST_F(ShopTest, OneCoinShortOpensTheCoinShopAndChangesNothing)
{
    useCatalogue(catalogueOf(21));
    setCoins(99);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->selectItem(shop->getCell(10));
    const CoinShop* coinShop = childOf<CoinShop>(*shop);
    ASSERT_NE(coinShop, nullptr);
    EXPECT_EQ(coinShop->getLocalZOrder(), 100);
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 99);
    EXPECT_FALSE(store().getBool(unlockKey(10), false));
    EXPECT_TRUE(isLocked(*shop->getCell(10), "100"));
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(1));
}

TEST_F(ShopTest, BuyingSkinFiveReportsTheSkinAndTheNumberBought)
{
    useCatalogue(catalogueOf(21));
    // One skin is owned beforehand so that the two reported numbers differ: the skin bought is 5
    // and the total becomes 2. Skin 5 costs 50, which takes 500 to 450.
    store().setBool(unlockKey(9), true);
    setCoins(500);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getOwnedCount(), 1);
    // Drops the sounds made while opening the shop, so that the count below covers the purchase
    // alone.
    sounds().clearCalls();
    tap(*shop->getCell(5));
    EXPECT_EQ(countCommands("traceSimpleEvent", "购买了第5个皮肤"), 1);
    EXPECT_EQ(countCommands("traceSimpleEvent", "拥有了2个皮肤"), 1);
    EXPECT_EQ(shop->getOwnedCount(), 2);
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 450);
    EXPECT_EQ(sounds().calls().size(), 1u) << "the purchase effect's click";
    const ParticleSystem* burst = childOf<ParticleSystem>(*shop->getCell(5));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 99);
    EXPECT_EQ(burst->getPosition(), shop->getCell(5)->getChildByTag(5)->getPosition());
    EXPECT_FALSE(burst->isBlendAdditive());
}

TEST_F(ShopTest, ReopeningKeepsTheSelectionAndTheBoughtSkins)
{
    useCatalogue(catalogueOf(21));
    setCoins(200);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(*shop->getCell(6));
    tap(*shop->getCell(4));
    // The third tap hits a skin that is already owned, so it changes the selection back and costs
    // nothing: 60 and 40 are taken once each.
    tap(*shop->getCell(6));
    EXPECT_EQ(shop->getSelectedSkin(), 6);
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 200 - 60 - 40);

    const Node* closeButton = nullptr;
    for (const Node* child : shop->getChildren()) {
        // The close button has no accessor. It is the first child of the one shop child at z 11
        // that has four children, so a change to that bar's layout also has to be made here.
        if (child->getLocalZOrder() == 11 && child->getChildrenCount() == 4) {
            closeButton = child->getChildren().front();
        }
    }
    ASSERT_NE(closeButton, nullptr);
    tap(*closeButton);
    EXPECT_EQ(childOf<ShopLayer>(*m_menu), nullptr);

    tap(*m_menu->getShopButton());
    // The first shop has been removed, so its pointer and its cells are replaced before further
    // use. The new shop rebuilds its cells from the stored flags and the stored selection.
    shop = childOf<ShopLayer>(*m_menu);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(6));
    EXPECT_TRUE(isOwned(*shop->getCell(4)));
    EXPECT_TRUE(isOwned(*shop->getCell(6)));
    EXPECT_TRUE(isLocked(*shop->getCell(5), "50"));
    EXPECT_EQ(shop->getOwnedCount(), 2);
    EXPECT_EQ(countGameLine("selected skin is  6"), 1);
}

TEST_F(ShopTest, TheSelectedSkinIsTheBallOfTheNextGame)
{
    useCatalogue(catalogueOf(21));
    setCoins(30);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The 30 coins are exactly the price of skin 3. The purchase also selects it, and the next
    // game derives the name of the small picture from that.
    tap(*shop->getCell(3));
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBallImage(), "ballskin_3_small.png");
}

TEST_F(ShopTest, ExactlyOneCellShowsTheSelectedLook)
{
    std::unique_ptr<HeadlessView> view = HeadlessView::create(1242, 2208);
    ASSERT_NE(view, nullptr);
    // The Director takes ownership of the view, so a plain pointer is kept for reading pixels. At
    // 1242 × 2208 one design unit is one pixel, which lets world positions be used without
    // scaling.
    HeadlessView* screen = view.get();
    Director::instance().setView(std::move(view));
    useCatalogue(catalogueOf(21));
    store().setBool(unlockKey(2), true);
    store().setBool(unlockKey(8), true);
    store().setInt(keys::selectedSkin, 8);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The pixels come from a drawn frame, so one has to run after the shop opens and again after
    // each change of selection.
    stepFrames(1);

    /// A point on the cell's frame, halfway up its left side.
    const auto frameColour = [&](int n) {
        const Button* cell = shop->getCell(n);
        const Vec2 at = cell->convertToWorldSpace(Vec2(6, cell->getContentSize().height / 2));
        // World y counts up from the bottom and pixel rows count down from the top, hence 2208 −
        // y. A point off the screen gives a default colour.
        return screen->pixelAt(static_cast<int>(at.x), static_cast<int>(2208 - at.y)).value_or(Color4B {});
    };
    const Color4B selectedLook = frameColour(8);
    const Color4B normalLook = frameColour(1);
    // If the two looks had the same colour at this point, the loops below would prove nothing.
    ASSERT_NE(selectedLook, normalLook);
    // Nine cells are sampled because the window is 1250 high and shows three full rows, 3 × 387 =
    // 1161; the sample points of later rows lie below it.
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(frameColour(n), n == 8 ? selectedLook : normalLook) << "skin " << n;
    }

    // Skin 2 is already owned, so the tap moves the selection without a purchase. Cell 8 must go
    // back to the normal look in the same step.
    tap(*shop->getCell(2));
    stepFrames(1);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(frameColour(n), n == 2 ? selectedLook : normalLook) << "skin " << n;
    }
}

TEST_F(ShopTest, TheVideoButtonPaysTwentyCoinsOnlyForAWatchedVideo)
{
    setCoins(5);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getVideoButton()->getPosition(), Vec2(621, 1104 + 600));
    tap(*shop->getVideoButton());
    EXPECT_EQ(countCommands("javaPlayVid", ""), 0) << "no video is ready";

    // The answer "1" marks a video as ready, and until then a tap plays nothing. Playing and
    // paying are separate steps: the "0" that follows reports an unfinished video and leaves the 5
    // coins alone.
    host().answer("vidRequestcb", "1");
    tap(*shop->getVideoButton());
    EXPECT_EQ(countCommands("javaPlayVid", ""), 1);
    host().answer("playVidcb", "0");
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 5);
    EXPECT_EQ(countGameLine("failed to finish vid"), 1);

    watchVideoThrough(*shop->getVideoButton());
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 25);
    EXPECT_EQ(countGameLine("Successfully finish vid, coinNumber is now 25"), 1);
    EXPECT_EQ(m_menu->getCoinLabel()->getString(), "25") << "the menu behind jumps";
    // One request was made on entering and one more follows, so a new video is not asked for on
    // each tap.
    EXPECT_EQ(countCommands("vidRequest", ""), 2) << "the next video is asked for";
}

// The change reaches the open views in different ways: the menu label jumps to the new balance,
// while the labels of both shops and of the game move one coin per frame towards it.
TEST_F(ShopTest, ACoinChangeReachesTheMenuTheShopsAndTheGameAtOnce)
{
    setCoins(10);
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    MainScene* menu = MainScene::create();
    ShopLayer* shop = ShopLayer::create();
    CoinShop* coinShop = CoinShop::create();
    ASSERT_TRUE(menu && shop && coinShop);
    // All three are placed under the running scene so that they get the event and the per-frame
    // updates.
    Director::instance().getRunningScene()->addChild(menu, 50);
    menu->addChild(shop, 100);
    shop->addChild(coinShop, 100);

    MainScene::setCoinNumberAdd(5);
    EXPECT_EQ(menu->getCoinLabel()->getString(), "15");
    EXPECT_EQ(shop->getCoinLabel()->getString(), "10");
    EXPECT_EQ(coinShop->getCoinLabel()->getString(), "10");
    // The shop's own balance changes with the event although its label still shows 10. Purchases
    // can thus depend on the current amount while the label is still counting.
    EXPECT_EQ(shop->getCoinCount(), 15);
    EXPECT_EQ(coinShop->getCoinCount(), 10) << "the coin shop keeps the balance it was made with";
    for (int shown = 11; shown <= 15; ++shown) {
        stepFrames(1);
        EXPECT_EQ(shop->getCoinLabel()->getString(), std::to_string(shown));
        EXPECT_EQ(coinShop->getCoinLabel()->getString(), std::to_string(shown));
        EXPECT_EQ(game->getCoinLabel()->getString(), std::to_string(shown));
    }
    // Further frames must not carry the label past its target.
    stepFrames(3);
    EXPECT_EQ(shop->getCoinLabel()->getString(), "15");

    // The target drops from 15 to 12, and after one frame the label has reached 14.
    MainScene::setCoinNumberMinus(3);
    stepFrames(1);
    EXPECT_EQ(shop->getCoinLabel()->getString(), "14") << "and down again, a unit a frame";
}

TEST_F(ShopTest, TheCoinShopStacksOverTheSkinShopAndTwoVideosPayForty)
{
    useCatalogue(catalogueOf(21));
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // No coins have been set, so skin 2 at a price of 20 cannot be bought and the tap opens the
    // coin shop.
    tap(*shop->getCell(2));
    CoinShop* coinShop = childOf<CoinShop>(*shop);
    ASSERT_NE(coinShop, nullptr);
    EXPECT_EQ(coinShop->getPosition(), Vec2(0, 0));
    EXPECT_EQ(coinShop->getBlackLayer()->getOpacity(), 255);
    const Button* entry = coinShop->getFreeCoinsEntry();
    ASSERT_NE(entry, nullptr);

    // Each finished video pays 20 coins, added to the stored balance and not to the coin shop's
    // copy, which remains 0. That is why the second payment gives 40 and does not overwrite the
    // first with 20.
    watchVideoThrough(*entry);
    watchVideoThrough(*entry);
    EXPECT_EQ(countGameLine("itemFree!"), 2);
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 40);
    EXPECT_EQ(countCommands("traceSimpleEvent", "成功观看激励视频领取金币"), 2);
    EXPECT_EQ(countGameLine("Successfully finish vid, coinNumber is now 0"), 2)
        << "the coin shop reports the balance it was made with";
    EXPECT_EQ(m_menu->getCoinLabel()->getString(), "40");
    // Counting from 0 to 40 at one coin per frame takes 40 frames.
    stepFrames(40);
    EXPECT_EQ(coinShop->getCoinLabel()->getString(), "40");
    EXPECT_EQ(shop->getCoinLabel()->getString(), "40");

    host().answer("vidRequestcb", "1");
    tap(*entry);
    // Just the answer "1" pays. "2" is neither success nor the plain "0", and it must give no
    // coins and no event.
    host().answer("playVidcb", "2");
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 40);
    EXPECT_EQ(countCommands("traceSimpleEvent", "成功观看激励视频领取金币"), 2) << "no event for an unfinished video";

    // Closing returns to the skin shop, which can now afford skin 2.
    coinShop->removeFromParent();
    tap(*shop->getCell(2));
    EXPECT_TRUE(store().getBool(unlockKey(2), false));
}

TEST_F(ShopTest, AVideoAnswerAfterTheShopClosedStillPays)
{
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    host().answer("vidRequestcb", "1");
    tap(*shop->getVideoButton());
    shop->removeFromParent();
    stepFrames(2);
    host().answer("playVidcb", "1");
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 20);
    EXPECT_EQ(countGameLine("Successfully finish vid, coinNumber is now 20"), 1)
        << "the stored balance, not the gone shop's";
    EXPECT_EQ(m_menu->getCoinLabel()->getString(), "20");
    EXPECT_EQ(countCommands("vidRequest", ""), 2) << "the next video is asked for";
}

/// A phone screen, in pixels.
struct ScreenCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenCase& screen, std::ostream* out)
{
    *out << screen.name;
}

/// The shops on screens from 9:16 to 9:21: the visible area is 2208 high
/// and narrower than the 1242 of the design as the screen is taller.
class TallScreenShopTest : public ShopTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        Director::instance().setView(HeadlessView::create(GetParam().width, GetParam().height));
        m_visible = Director::instance().getVisibleSize();
    }

    static float midX(const Rect& box) { return (box.minX() + box.maxX()) / 2; }
    static bool holds(const Rect& outer, const Rect& inner)
    {
        return outer.minX() <= inner.minX() && inner.maxX() <= outer.maxX() && outer.minY() <= inner.minY()
            && inner.maxY() <= outer.maxY();
    }

    /// Where `node` is drawn, in design units.
    static Rect onScreen(const Node& node) { return node.nodeToWorldTransform().boundsOf(node.getContentSize()); }

    [[nodiscard]] bool isWhollyOnScreen(const Rect& box) const
    {
        return box.minX() >= 0 && box.maxX() <= m_visible.width && box.minY() >= 0 && box.maxY() <= m_visible.height;
    }

    /// The header as on the 1242 wide screen of 9:16: the close button as far
    /// from the left edge, the title in the middle, the coin icon and label
    /// as far from the right edge, all on the screen and clear of each other.
    void expectHeaderAsOnNineBySixteen(const ShopDialog& shop) const
    {
        const menus::ShopHeader& header = shop.getHeader();
        const Rect close = onScreen(*header.closeButton);
        const Rect title = onScreen(*header.titleLabel);
        const Rect icon = onScreen(*header.coinIcon);
        const Rect coins = onScreen(*header.coinLabel);
        for (const Rect& box : { close, title, icon, coins }) {
            EXPECT_TRUE(isWhollyOnScreen(box)) << box.minX() << " to " << box.maxX() << " of " << m_visible.width;
        }
        EXPECT_NEAR(close.minX(), 54, 0.5);
        EXPECT_NEAR(midX(title), m_visible.width / 2, 0.5);
        EXPECT_NEAR(midX(icon), m_visible.width - (1242 - (621 + 400)), 0.5);
        EXPECT_NEAR(midX(coins), m_visible.width - (1242 - (621 + 500)), 0.5);
        EXPECT_LE(close.maxX() + 20, title.minX());
        EXPECT_LE(title.maxX() + 20, icon.minX());
        if (m_visible.width == 1242) {
            EXPECT_FLOAT_EQ(header.titleLabel->getScale(), 1.2f) << "9:16 leaves the title its full size";
        }
    }

    Size m_visible;
};

TEST_P(TallScreenShopTest, TheSkinShopsHeaderAndItsWholeGridShowAndTheRightColumnTakesTaps)
{
    useCatalogue(catalogueOf(21));
    setCoins(1234);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    expectHeaderAsOnNineBySixteen(*shop);

    const Rect window = onScreen(*shop->getGrid());
    EXPECT_NEAR(midX(window), m_visible.width / 2, 0.5);
    for (int n = 1; n <= 9; ++n) {
        const Rect cell = onScreen(*shop->getCell(n));
        EXPECT_TRUE(holds(window, cell) && isWhollyOnScreen(cell))
            << "skin " << n << " at " << cell.minX() << " to " << cell.maxX();
    }
    for (int n : { 3, 6, 9 }) {
        tap(*shop->getCell(n));
        EXPECT_TRUE(store().getBool(unlockKey(n), false)) << "skin " << n << " bought";
    }
}

TEST_P(TallScreenShopTest, TheCoinShopsHeaderAndItsWholeEntryShow)
{
    m_menu = runMenu();
    ASSERT_NE(m_menu, nullptr);
    setCoins(1234);
    tap(*m_menu->getCoinButton());
    CoinShop* shop = childOf<CoinShop>(*m_menu);
    ASSERT_NE(shop, nullptr);
    expectHeaderAsOnNineBySixteen(*shop);

    const Button& entry = *shop->getFreeCoinsEntry();
    EXPECT_TRUE(isWhollyOnScreen(onScreen(entry)));
    // The watch button, at the entry's right end.
    host().answer("vidRequestcb", "1");
    const Vec2 watch
        = entry.convertToWorldSpace(Vec2(entry.getContentSize().width - 60, entry.getContentSize().height / 2));
    touch(TouchPhase::Began, watch);
    touch(TouchPhase::Ended, watch);
    EXPECT_EQ(countCommands("javaPlayVid", ""), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TallScreenShopTest,
    ::testing::Values(ScreenCase { "NineBySixteen", 1080, 1920 }, ScreenCase { "NineByNineteenAndAHalf", 1080, 2340 },
        ScreenCase { "NineByTwentyOne", 1080, 2520 }),
    [](const ::testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

/// A catalogue text and the price texts the shop takes from it (empty: none).
struct CatalogueCase {
    const char* name;
    std::string json;
    // May be shorter than the grid. Skins past its end are expected to have no price.
    std::vector<std::string> prices;
    // Part of a log line that reading this catalogue must write exactly once.
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages. Without it the struct would appear as raw bytes.
void PrintTo(const CatalogueCase& given, std::ostream* out)
{
    *out << given.name;
}

class CatalogueTest : public MenuTest, public ::testing::WithParamInterface<CatalogueCase> { };

// Tests the reader alone first and then a shop built from the same text, so a failure shows which
// of the two is wrong.
TEST_P(CatalogueTest, WhatTheCatalogueLacksBecomesEmptyCells)
{
    const CatalogueCase& given = GetParam();
    const std::vector<std::optional<std::string>> prices = ShopLayer::readCatalogue(given.json);
    // The result has one entry per cell whatever the catalogue holds: missing entries are filled
    // with no value, and surplus ones are cut off.
    ASSERT_EQ(prices.size(), 21u);
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string expected = i < given.prices.size() ? given.prices[i] : "";
        EXPECT_EQ(prices[i].value_or(""), expected) << "skin " << i + 1;
        EXPECT_EQ(prices[i].has_value(), !expected.empty()) << "skin " << i + 1;
    }
    // Checked before the shop is created, because the shop reads the catalogue again and would log
    // the same line a second time.
    EXPECT_EQ(countLogContaining(given.logged), 1) << given.logged;

    useCatalogue(given.json);
    Director::instance().runWithScene(Scene::create());
    ShopLayer* shop = ShopLayer::create();
    ASSERT_NE(shop, nullptr);
    Director::instance().getRunningScene()->addChild(shop);
    EXPECT_EQ(shop->getCell(1)->getChildrenCount(), 1u) << "skin 1 is always there";
    // A priced cell has its lock, icon and label, which makes three children. One without a price
    // has none.
    EXPECT_EQ(shop->getCell(2)->getChildrenCount(), given.prices.size() > 1 && !given.prices[1].empty() ? 3u : 0u);
    // Nothing is expected of this tap except that the shop survives it, with or without a price in
    // the cell.
    tap(*shop->getCell(3));
    stepFrames(2);
}

// Must match the prices catalogueOf writes, "10" to "100".
std::vector<std::string> tenPrices()
{
    std::vector<std::string> prices;
    for (int n = 1; n <= 10; ++n) {
        prices.push_back(std::to_string(10 * n));
    }
    return prices;
}

// Thirty entries for 21 cells, priced "1" to "30". The comma goes before each entry but the first,
// which keeps the text valid JSON.
std::string longCatalogue()
{
    std::string json = "[";
    for (int n = 1; n <= 30; ++n) {
        json += (n > 1 ? ",{\"price\":\"" : "{\"price\":\"") + std::to_string(n) + "\"}";
    }
    return json + "]";
}

// The texts expected from longCatalogue. Asking for 21 of them states that entries 22 to 30 are
// ignored.
std::vector<std::string> firstPrices(int count)
{
    std::vector<std::string> prices;
    for (int n = 1; n <= count; ++n) {
        prices.push_back(std::to_string(n));
    }
    return prices;
}

// An entry without a text price still takes its place, so later ones do not move up: "80" belongs
// to skin 3 and "12" to skin 5. A price written as a number is not accepted, even where its value
// would do.
INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueTest,
    ::testing::Values(CatalogueCase { "Missing", "", {}, "Parsing to document failed" },
        CatalogueCase { "NoJson", "[{\"price\": \"5\"", {}, "Parsing to document failed" },
        CatalogueCase { "AnObject", "{\"price\": \"5\"}", {}, "is no JSON array of skins" },
        CatalogueCase { "NumberPrices", "[{\"price\": 0}, {\"price\": 50}, {\"price\": \"80\"}]", { "", "", "80" },
            "skin 1 has no text \"price\"" },
        CatalogueCase { "OtherElements", "[\"0\", null, [1], {\"cost\": \"9\"}, {\"price\": \"12\"}]",
            { "", "", "", "", "12" }, "skin 2 has no text \"price\"" },
        CatalogueCase { "TenEntries", catalogueOf(10), tenPrices(), "lists 10 skins of 21" },
        CatalogueCase { "ThirtyEntries", longCatalogue(), firstPrices(21), "wtf size 30" }),
    [](const ::testing::TestParamInfo<CatalogueCase>& param) { return param.param.name; });

// A missing file ends like an unreadable one: the parse failure is logged once, skin 1 stays
// usable and the other cells lead to the coin shop.
TEST_F(ShopTest, WithoutACatalogueFileEveryCellButTheFirstIsEmpty)
{
    TempDir empty;
    FileLookup::instance().clearSearchPaths();
    FileLookup::instance().addSearchPath(empty.path().string());
    Director::instance().runWithScene(Scene::create());
    ShopLayer* shop = ShopLayer::create();
    ASSERT_NE(shop, nullptr);
    Director::instance().getRunningScene()->addChild(shop);
    EXPECT_TRUE(isOwned(*shop->getCell(1)));
    for (int n = 2; n <= 21; ++n) {
        EXPECT_EQ(shop->getCell(n)->getChildrenCount(), 0u) << "skin " << n;
    }
    EXPECT_EQ(countGameLine("Parsing to document failed"), 1);
    shop->selectItem(shop->getCell(2));
    EXPECT_NE(childOf<CoinShop>(*shop), nullptr);
}

TEST_F(ShopTest, AnOwnedSkinShowsWithoutAPriceOnlyALockedOneNeedsIt)
{
    // Skin 2's price is a number, skin 3 has none, the catalogue ends at skin 4.
    useCatalogue(R"([{"price":"10"},{"price":20},{"cost":"30"},{"price":"40"}])");
    for (int n : { 2, 3, 10 }) {
        store().setBool(unlockKey(n), true);
    }
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    for (int n : { 2, 3, 10 }) {
        EXPECT_TRUE(isOwned(*shop->getCell(n))) << "skin " << n;
    }
    EXPECT_TRUE(isLocked(*shop->getCell(4), "40"));
    for (int n : { 5, 11 }) {
        EXPECT_EQ(shop->getCell(n)->getChildrenCount(), 0u) << "skin " << n << " is locked and has no price";
    }
    EXPECT_EQ(shop->getOwnedCount(), 3);
    tap(*shop->getCell(3));
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(3));
    EXPECT_EQ(store().getInt(keys::selectedSkin, 0), 3);
}

TEST_F(ShopTest, ALockedSkinStoredAsChosenIsNotBoughtWhenTheShopOpens)
{
    useCatalogue(catalogueOf(21));
    setCoins(30);
    store().setInt(keys::selectedSkin, 3);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(store().getBool(unlockKey(3), false));
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 30);
    EXPECT_TRUE(isLocked(*shop->getCell(3), "30"));
    EXPECT_EQ(shop->getSelectedCell(), shop->getCell(1));
    EXPECT_EQ(store().getInt(keys::selectedSkin, 0), 1) << "the ball of the next game is an owned one";
    EXPECT_EQ(childOf<CoinShop>(*shop), nullptr);

    tap(*shop->getCell(2));
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 10);
    stepFrames(25);
    EXPECT_EQ(shop->getCoinLabel()->getString(), "10");
}

TEST_F(ShopTest, APurchaseNeverTakesTheBalanceBelowZero)
{
    useCatalogue(catalogueOf(21));
    setCoins(30);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Lowered behind the shop's back, without a coin change.
    setCoins(10);
    tap(*shop->getCell(3));
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 10);
    EXPECT_FALSE(store().getBool(unlockKey(3), false));
    EXPECT_NE(childOf<CoinShop>(*shop), nullptr) << "what the balance does not cover opens the coin shop";
}

TEST_F(ShopTest, PricesAreReadAsTheCLibraryReadsNumbers)
{
    // Entry n is the price of skin n. " 30 coins" is read as 30, with the leading space and the
    // trailing words ignored, while text without digits, a negative number and one too large for
    // an int must not lead to a sale.
    useCatalogue("[{\"price\":\"0\"},{\"price\":\" 30 coins\"},{\"price\":\"abc\"},{\"price\":\"-5\"},"
                 "{\"price\":\"99999999999999\"}]");
    setCoins(1000);
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->selectItem(shop->getCell(2));
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 970) << "leading digits";
    for (int n : { 3, 4, 5 }) {
        shop->selectItem(shop->getCell(n));
        EXPECT_FALSE(store().getBool(unlockKey(n), false)) << "skin " << n << " is not for sale";
    }
    // Still 1000 − 30. The negative price in particular must not add coins.
    EXPECT_EQ(store().getInt(keys::coinNum, -1), 970);
}

/// Every price of the shipped-style catalogue used by the kill test, and their sum.
constexpr int killSkins = 21;
int killPrice(int n)
{
    return 10 * n;
}
// Starts at 2 because skin 1 is never paid for. The sum is 10 × (2 + … + 21) = 2300, which buys
// the whole grid down to a balance of 0.
int killTotal()
{
    int total = 0;
    for (int n = 2; n <= killSkins; ++n) {
        total += killPrice(n);
    }
    return total;
}

/// The child's work: buy every skin in order, give them all back and choose
/// skin 1 again in one write group, and again, until it is killed. Tells the
/// parent through `ready` once set up.
[[noreturn]] void purchaseUntilKilled(const std::filesystem::path& directory, int ready)
{
    setLogSink([](std::string_view, std::string_view) {});
    Engine::running()->replaceSettings(SettingsStore::open(directory));
    SettingsStore& store = SettingsStore::current();
    store.setInt(keys::coinNum, killTotal());
    store.flush();
    const char byte = 1;
    static_cast<void>(write(ready, &byte, 1));
    for (int round = 0; round < 100000; ++round) {
        Scene* scene = Scene::create();
        ShopLayer* shop = ShopLayer::create();
        scene->addChild(shop);
        Director::instance().runWithScene(scene);
        for (int n = 2; n <= killSkins; ++n) {
            shop->selectItem(shop->getCell(n));
        }
        for (int n = 2; n <= killSkins; ++n) {
            store.setBool(unlockKey(n), false);
        }
        store.setInt(keys::selectedSkin, 1);
        store.setInt(keys::coinNum, killTotal());
        store.flush();
        Director::instance().mainLoop(1.0f / 60);
    }
    _exit(0);
}

TEST_F(ShopTest, APurchaseKilledAtAnyMomentLeavesTheDebitTheSkinAndTheChoiceOrNoneOfThem)
{
    useCatalogue(catalogueOf(killSkins));
    // The child must not share the fixture's database connection.
    engine().replaceSettings(SettingsStore::openInMemory());
    TempDir runs;
    // Fixed, so that a failing kill can be replayed.
    constexpr std::uint32_t seed = 20240611;
    std::printf("kill delays drawn with seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 30000);
    for (int run = 0; run < 25; ++run) {
        const std::filesystem::path directory = runs.path() / std::to_string(run);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            purchaseUntilKilled(directory, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1);
        close(pipeEnds[0]);
        const int microseconds = delay(random);
        usleep(static_cast<useconds_t>(microseconds));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const std::unique_ptr<SettingsStore> left = SettingsStore::open(directory);
        int spent = 0;
        for (int n = 2; n <= killSkins; ++n) {
            spent += left->getBool(unlockKey(n), false) ? killPrice(n) : 0;
        }
        const int coins = left->getInt(keys::coinNum, -1);
        if (coins + spent != killTotal()) {
            ADD_FAILURE() << "run " << run << " killed after " << microseconds << " µs: " << coins << " coins left and "
                          << spent << " spent of " << killTotal();
        }
        // Skins are bought in order, each chosen as it is bought.
        int lastBought = 1;
        for (int n = 2; n <= killSkins && left->getBool(unlockKey(n), false); ++n) {
            lastBought = n;
        }
        const int chosen = left->getInt(keys::selectedSkin, 1);
        if (chosen != lastBought) {
            ADD_FAILURE() << "run " << run << " killed after " << microseconds << " µs: skin " << chosen
                          << " chosen, skin " << lastBought << " bought last";
        }
    }
}

} // namespace
} // namespace yb::test
