// The store holds one whole game at every moment: the coins a volley takes
// are stored with the board it ends in, a volley fired before the loss-line
// test of the turn before it changes neither that turn's save nor its
// pickups, no contact of a volley flushes the store, and a revival lands in
// one commit. What a kill would leave is read from a second store on the
// same file, which sees only what was flushed.
#include "BoardText.h"
#include "BonusLayer.h"
#include "EndLayer.h"
#include "InGameDialogTestSupport.h"
#include "Item.h"
#include "PlayTestSupport.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sound/SoundBackend.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/MenuItemImage.h"

#include <functional>
#include <string>
#include <vector>

namespace yb::test {
namespace {

/// A coin straight above the launch point, taken by the first ball of a volley at 90 degrees.
const std::string coinAbove = BoardText::format({ { 621, 1200, 14, 0 } });

/// The part of a flushed store that a kill leaves the next start.
struct Flushed {
    int coins = 0;
    int angle = 0;
    int stage = 0;
    int balls = 0;
    std::string board;

    bool operator==(const Flushed&) const = default;
    [[nodiscard]] bool boardHolds(const BoardText::Record& record) const
    {
        const auto records = BoardText::parse(board);
        return records && std::find(records->begin(), records->end(), record) != records->end();
    }
};

class WholeSaveTest : public PlayTest {
protected:
    [[nodiscard]] Flushed flushed() const
    {
        const std::unique_ptr<SettingsStore> saved = reopenStore();
        return { saved->getInt(keys::coinNum, 0), saved->getInt(keys::gameAngle, 0), saved->getInt(keys::nowStage, 0),
            saved->getInt(keys::nowBallCount, 0), saved->getText(keys::brickData, "") };
    }

    /// Steps frames until `done` holds, at most `limit`; false when it never did.
    static bool stepUntil(const std::function<bool()>& done, int limit = 60 * 60)
    {
        for (int frame = 0; frame < limit && !done(); ++frame) {
            stepFrames(1);
        }
        return done();
    }
};

TEST_F(WholeSaveTest, AtEveryFrameTheCoinIsOnTheStoredBoardOrInTheStoredBalance)
{
    GameScene* game = continueGame(coinAbove, 5, 3);
    shoot(*game, 90);
    scriptBlankRow(*game);
    Flushed last = flushed();
    ASSERT_EQ(last.angle, 90);
    int changes = 0;
    std::string torn;
    for (int frame = 0; frame < 60 * 20 && !(game->isReady() && changes > 0); ++frame) {
        stepFrames(1);
        const Flushed now = flushed();
        const bool onBoard = now.boardHolds({ 621, 1200, 14, 0 });
        if (torn.empty() && now.coins != (onBoard ? 0 : 1)) {
            torn = "frame " + std::to_string(frame) + ": " + std::to_string(now.coins) + " coins, " + now.board;
        }
        if (!(now == last)) {
            ++changes;
            last = now;
        }
    }
    EXPECT_EQ(torn, "") << "the coin paid with the board that still holds it, or neither";
    EXPECT_TRUE(game->isReady());
    EXPECT_EQ(last.coins, 1);
    EXPECT_EQ(last.angle, 0);
    EXPECT_EQ(last.stage, 6);
    // One commit, at the loss-line test: none from inside the volley's contacts.
    EXPECT_EQ(changes, 1);
}

TEST_F(WholeSaveTest, AVolleyFiredAgainAfterAKillPaysItsCoinOnce)
{
    GameScene* game = continueGame(coinAbove, 5, 3);
    shoot(*game, 90);
    ASSERT_TRUE(stepUntil([game] { return game->getCoinNumber() == 1; }));
    stepFrames(5);

    // The program ends here: the next start has only what was flushed.
    engine().replaceSettings(reopenStore());
    scriptBlankRow(*game);
    Director::instance().replaceScene(GameScene::createScene());
    stepFrames(1);
    GameScene* restarted = runningGame();
    ASSERT_NE(restarted, nullptr);
    ASSERT_EQ(restarted->getShotBalls(), 1) << "the interrupted volley is fired again";
    ASSERT_TRUE(stepUntil([restarted] { return restarted->isReady(); }));
    stepFrames(40);
    EXPECT_EQ(flushed().coins, 1);
    EXPECT_EQ(restarted->getCoinLabel()->getString(), "1");
}

TEST_F(WholeSaveTest, NoContactOfAVolleyFlushesTheStoreAndItsTurnIsStoredAtTheLossLineTest)
{
    // On the straight-up path: an extra ball, a coin, a laser and a brick
    // that sends the balls back down; the last landing ends the turn.
    GameScene* game = continueGame(
        BoardText::format({ { 621, 1000, 10, 0 }, { 621, 1200, 14, 0 }, { 621, 1400, 11, 0 }, { 621, 1600, 4, 30 } }),
        5, 3);
    // A write pending before each contact is still pending after it unless
    // the game flushed the store while handling it.
    int contacts = 0;
    int flushedInside = 0;
    PhysicsContactListener* before = PhysicsContactListener::create();
    before->onContactBegin = [](PhysicsContact&) {
        SettingsStore::current().setInt("contact_probe", 1);
        return true;
    };
    PhysicsContactListener* after = PhysicsContactListener::create();
    after->onContactBegin = [&contacts, &flushedInside](PhysicsContact&) {
        ++contacts;
        flushedInside += SettingsStore::current().hasPendingWrites() ? 0 : 1;
        return true;
    };
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.addListenerWithFixedPriority(before, -1);
    dispatcher.addListenerWithFixedPriority(after, 1);

    shoot(*game, 90);
    scriptBlankRow(*game);
    stepUntilReady(*game);
    ASSERT_TRUE(game->isReady());
    EXPECT_EQ(flushed().angle, 90) << "not stored at the landing that ends the turn";
    stepFrames(40);
    dispatcher.removeListener(before);
    dispatcher.removeListener(after);

    EXPECT_GT(contacts, 10) << "pickups, brick hits and landings";
    EXPECT_EQ(flushedInside, 0);
    const Flushed saved = flushed();
    EXPECT_EQ(saved.angle, 0);
    EXPECT_EQ(saved.coins, 1);
    EXPECT_EQ(saved.stage, 6);
    EXPECT_EQ(saved.balls, 4);
}

/// A volley fired in the frame after the last one ends, before that turn's loss-line test.
class QuickVolleyTest : public WholeSaveTest {
protected:
    void SetUp() override
    {
        WholeSaveTest::SetUp();
        // A laser, an extra ball and a random bounce off the straight-up path; a blank row follows.
        m_game = continueGame(
            BoardText::format({ { 270, 1400, 11, 0 }, { 972, 1400, 10, 0 }, { 94, 1400, 13, 0 } }), 5, 2);
        ASSERT_NE(m_game, nullptr);
        shoot(*m_game, 90);
        scriptBlankRow(*m_game);
        stepUntilReady(*m_game);
        ASSERT_TRUE(m_game->isReady());
        m_settled = m_game->boardText();
        stepFrames(1);
        shoot(*m_game, 60);
        // Each pass through the random bounce turns a ball to 60 degrees;
        // what is left of these draws makes the row after the quick volley.
        for (int pass = 0; pass < 200; ++pass) {
            scriptDraws({ 60 });
        }
        ASSERT_FALSE(m_game->isReady());
        m_ball = m_game->getChildByTag(1);
        ASSERT_NE(m_ball, nullptr);
    }

    /// The board's pickup of `type`, or null. Non-owning.
    [[nodiscard]] Node* pickup(int type) const
    {
        for (Node* child : m_game->getBoard()->getChildren()) {
            const auto* item = dynamic_cast<Item*>(child);
            if (item != nullptr && item->getType() == type) {
                return child;
            }
        }
        return nullptr;
    }

    /// The ball of the quick volley passes through the pickup.
    void take(Node& item)
    {
        PhysicsContact touching(*m_ball->getPhysicsBody(), *item.getPhysicsBody());
        m_game->onContactBegin(touching);
    }

    GameScene* m_game = nullptr;
    Node* m_ball = nullptr;
    /// The board text when the first volley's turn ended, before its descent.
    std::string m_settled;
};

TEST_F(QuickVolleyTest, TheTurnBeforeIsStoredAsItsDescentLeftIt)
{
    Node* extraBall = pickup(Item::typeExtraBall);
    ASSERT_NE(extraBall, nullptr);
    take(*extraBall);
    ASSERT_EQ(m_game->getNewBalls(), 1);
    stepFrames(40);
    const Flushed saved = flushed();
    EXPECT_EQ(saved.stage, 6);
    EXPECT_EQ(saved.balls, 2);
    EXPECT_EQ(saved.angle, 60) << "the quick volley is in flight on that board";
    EXPECT_EQ(saved.board, "{\"data\": [[270,1224,11,0],[972,1224,10,0],[94,1224,13,0],[94,1724,10,0]]}");
}

TEST_F(QuickVolleyTest, ItsLaserAndRandomBounceStayOnTheBoardUntilItsOwnTurnEnds)
{
    Node* laser = pickup(Item::typeLaserH);
    Node* bounce = pickup(Item::typeRandomBounce);
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(bounce, nullptr);
    take(*laser);
    take(*bounce);
    stepFrames(40);
    EXPECT_EQ(laser->getParent(), m_game->getBoard()) << "the laser removed from under its volley";
    EXPECT_EQ(bounce->getParent(), m_game->getBoard()) << "the random bounce removed from under its volley";
    scriptBlankRow(*m_game);
    stepUntilReady(*m_game);
    EXPECT_EQ(pickup(Item::typeLaserH), nullptr) << "gone with its turn";
    EXPECT_EQ(pickup(Item::typeRandomBounce), nullptr) << "gone with its turn";
}

TEST_F(QuickVolleyTest, AGoldenBrickItBreaksNeverOpensASecondBonusOffer)
{
    SDKManager::isHaveVideo = true;
    // As a golden brick broken by the quick volley leaves it.
    m_game->setHasGoldenBrick(1);
    stepFrames(40);
    ASSERT_NE(childOf<BonusLayer>(*m_game), nullptr);
    scriptBlankRow(*m_game);
    stepUntilReady(*m_game);
    stepFrames(40);
    int offers = 0;
    for (const Node* child : m_game->getChildren()) {
        offers += dynamic_cast<const BonusLayer*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(offers, 1);
}

/// Calls a probe when an effect of the given name starts; plays nothing.
class ProbeSoundBackend final : public SoundBackend {
public:
    ProbeSoundBackend(std::string effect, std::function<void()> probe)
        : m_effect(std::move(effect))
        , m_probe(std::move(probe))
    {
    }
    [[nodiscard]] bool load(const std::string&) override { return true; }
    [[nodiscard]] bool play(unsigned, const SoundEffect& effect, float) override
    {
        if (effect.name == m_effect) {
            m_probe();
        }
        return true;
    }
    void stop(unsigned) override { }
    void stopAll() override { }
    void setVolume(float) override { }

private:
    std::string m_effect;
    std::function<void()> m_probe;
};

class RevivalCommitTest : public InGameDialogTest { };

TEST_F(RevivalCommitTest, TheRevivalLandsInOneCommit)
{
    lose(true);
    ASSERT_NE(dialog<EndLayer>(), nullptr);
    tap(*dialog<EndLayer>()->getReviveItem());
    const std::string lostBoard = reopenStore()->getText(keys::brickData, "");

    // The click of a watched video sounds between its answer and the revival.
    std::vector<std::string> seen;
    auto look = [this, &seen] {
        const std::unique_ptr<SettingsStore> saved = reopenStore();
        seen.push_back(std::to_string(saved->getInt(keys::connect, 0)) + " "
            + std::to_string(saved->getInt(keys::isOver, 0)) + " " + saved->getText(keys::brickData, ""));
    };
    SoundEngine::instance().setBackend(std::make_unique<ProbeSoundBackend>("music/button.wav", look));
    host().answer("playVidcb", "1");
    look();
    SoundEngine::instance().setBackend(nullptr);

    const std::string revived = "1 0 " + game()->boardText();
    ASSERT_NE(revived, "1 0 " + lostBoard) << "the revival clears rows";
    ASSERT_EQ(seen.size(), 2u);
    for (const std::string& state : seen) {
        EXPECT_TRUE(state == "0 1 " + lostBoard || state == revived) << state;
    }
    EXPECT_EQ(seen.back(), revived);
}

} // namespace
} // namespace yb::test
