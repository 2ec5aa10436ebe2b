// The new-game guide: shown on a new game only, gone at the first touch, and
// the curved, eased move of its hand.
#include "LFStrings.h"
#include "PlayTestSupport.h"
#include "actions/Action.h"
#include "render/Sprite.h"
#include "text/BitmapLabel.h"

#include <algorithm>

namespace yb::test {
namespace {

class GuideTest : public PlayTest {
protected:
    GameScene* newGame()
    {
        scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
        return runGame();
    }
};

TEST_F(GuideTest, ANewGameShowsTheGuideWithItsHandAndText)
{
    GameScene* game = newGame();
    const Sprite* guide = game->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getParent(), game);
    EXPECT_EQ(guide->getPosition(), Vec2(621, 1204));
    EXPECT_EQ(guide->getLocalZOrder(), 99);
    const BitmapLabel* text = childOf<BitmapLabel>(*guide);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), LFStrings::getValue("TEXT_LANGUAGE_006"));
    const Size picture = guide->getContentSize();
    EXPECT_EQ(text->getPosition(), Vec2(picture.width / 2, -picture.height - 150));
    const Sprite* hand = childOf<Sprite>(*guide);
    ASSERT_NE(hand, nullptr);
    const Vec2 start(0, -hand->getContentSize().height / 2);
    EXPECT_EQ(hand->getPosition(), start);

    // Once along and back, then it rests where it began.
    stepFrames(90);
    EXPECT_NEAR(hand->getPositionX(), picture.width + hand->getContentSize().width / 2, 0.01);
    stepFrames(60 + 90 + 10);
    EXPECT_NEAR(hand->getPositionX(), 0, 0.01);
    EXPECT_NEAR(hand->getPositionY(), start.y, 0.01);
    EXPECT_EQ(game->getGuide(), guide) << "it stays until the first touch";
}

TEST_F(GuideTest, AContinuedGameHasNoGuide)
{
    const GameScene* game = continueGame("{\"data\": []}");
    EXPECT_EQ(game->getGuide(), nullptr);
}

TEST_F(GuideTest, ATouchBeforeTheHandIsDoneRemovesTheGuideAtOnce)
{
    GameScene* game = newGame();
    stepFrames(30);
    // In the top band: it removes the guide and aims at nothing.
    pressAndRelease(Vec2(300, 2100));
    EXPECT_EQ(game->getGuide(), nullptr);
    const auto& children = game->getChildren();
    EXPECT_TRUE(std::none_of(
        children.begin(), children.end(), [](const Node* child) { return child->getLocalZOrder() == 99; }));
    EXPECT_TRUE(game->isReady());
}

TEST_F(GuideTest, TheHandsPathBulgesByTheRiseAndTheTiltedX)
{
    GameScene* game = continueGame("{\"data\": []}");
    RefPtr<Node> hand(Node::create());
    hand->setPosition(Vec2(0, 0));
    // The guide's numbers with a 600-wide picture and a 100-wide hand.
    RefPtr<Action> move(GameScene::getEaseSineInOut(1.5f, Vec2(0, 0), Vec2(650, 0), 15, 75));
    game->addChild(hand.get());
    hand->runAction(move.get());
    // Halfway in time is halfway along the curve: (P0 + 3 P1 + 3 P2 + P3) / 8,
    // with P1 = (288.9, 15 + 0.2588 · 288.9) and P2 = (325, 15 + 0.2588 · 325).
    stepFrames(45);
    EXPECT_NEAR(hand->getPositionX(), (3 * 288.889 + 3 * 325 + 650) / 8, 0.05);
    EXPECT_NEAR(hand->getPositionY(), (3 * 89.769 + 3 * 99.116) / 8, 0.05);
    stepFrames(46);
    EXPECT_NEAR(hand->getPositionX(), 650, 0.01);
    EXPECT_NEAR(hand->getPositionY(), 0, 0.01);
}

} // namespace
} // namespace yb::test
