// Contacts on small boards: bricks broken, lasers fired by every pass,
// pickups taken once, landings counted once, the launch point moved by the
// first ball down, the extra balls joining, and the anti-stall pickup.
#include "BoardText.h"
#include "Brick.h"
#include "Item.h"
#include "MainScene.h"
#include "PlayTestSupport.h"
#include "SettingsKeys.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "platform/HeadlessView.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "text/BitmapLabel.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace yb::test {
namespace {

// Each record is x, y, kind and count. In the tests below kinds 4, 5 and 6 are bricks, 6 being
// golden; 10 is an extra ball, 11 a horizontal laser, 13 a random bounce and 14 a coin. The x
// values 94 and 1147 are whole-number forms of the column centres 94.5 and 1147.5.
std::string boardOf(const std::vector<BoardText::Record>& records)
{
    return BoardText::format(records);
}

/// The board's children at `x` (bricks and pickups), in child order. Non-owning.
std::vector<Node*> atColumn(const GameScene& game, float x)
{
    std::vector<Node*> found;
    for (Node* child : game.getBoard()->getChildren()) {
        // The x must be the very number given in the board record, as it is compared exactly.
        // Position alone is not enough, because a broken brick's particles appear on the board at
        // its place; the tag bound keeps untagged effects out.
        if (child->getPositionX() == x && child->getTag() >= GameScene::firstBrickTag) {
            found.push_back(child);
        }
    }
    return found;
}

int countSound(RecordingSoundBackend& backend, const std::string& name)
{
    int count = 0;
    for (const SoundCall& call : backend.calls()) {
        // Other kinds of call can carry the same effect name, so only plays are counted.
        count += call.kind == SoundCall::Kind::Play && call.effect.name == name ? 1 : 0;
    }
    return count;
}

// Tests here work in two ways. Some shoot a volley and let the physics run to the end of the turn;
// others hold a ball in place and deliver contacts by hand, where the exact number, order or
// position of the contacts matters.
class ContactTest : public PlayTest {
protected:
    /// Runs the volley to its end, with a blank row to follow it.
    void finishTurn(GameScene& game)
    {
        // The blank row's draws have to be queued before the frames run, because the new row is
        // made as the turn ends.
        scriptBlankRow(game);
        stepUntilReady(game);
        ASSERT_TRUE(game.isReady()) << "the turn did not end";
    }

    /// Stops `ball` at `at` and lets one frame bring its body there.
    static void holdBall(Node& ball, Vec2 at)
    {
        // With its speed left on, the ball would be carried away from `at` during the same frame.
        ball.getPhysicsBody()->setVelocity(Vec2(0, 0));
        ball.setPosition(at);
        stepFrames(1);
    }

    /// A contact between the two bodies, delivered to the game as the world would.
    static void contact(GameScene& game, Node& a, Node& b)
    {
        // The callers choose the order of the bodies: wall contacts below pass the walls first,
        // brick and pickup contacts the ball first.
        PhysicsContact touching(*a.getPhysicsBody(), *b.getPhysicsBody());
        EXPECT_TRUE(game.onContactBegin(touching));
    }

    // The walls are a child of the running scene and not of the game node, hence the way through
    // the Director.
    static Node& walls() { return *Director::instance().getRunningScene()->getChildByTag(GameScene::wallTag); }
};

TEST_F(ContactTest, ACountOneBrickBreaksOnOneBall)
{
    GameScene* game = continueGame(boardOf({ { 621, 1200, 4, 1 } }));
    // An angle of 90 is straight up from the launch x of 621, so the ball meets whatever stands in
    // column 3.
    shoot(*game, 90);
    finishTurn(*game);
    EXPECT_TRUE(atColumn(*game, 621).empty());
    EXPECT_EQ(countSound(sounds(), "music/break.wav"), 1);
    EXPECT_EQ(game->getStage(), 6);
}

TEST_F(ContactTest, AHorizontalLaserHitsItsRowOnEveryPass)
{
    GameScene* game = continueGame(
        boardOf({ { 621, 1200, 11, 0 }, { 94, 1200, 4, 100 }, { 1147, 1200, 5, 100 }, { 94, 1375, 4, 100 } }), 10, 10);
    shoot(*game, 90);
    finishTurn(*game);
    const int passes = countGameLine("break_h");
    // Every ball goes up through it and comes down through it again.
    EXPECT_GE(passes, 10);
    ASSERT_EQ(atColumn(*game, 94).size(), 2u);
    const auto* rowBrick = dynamic_cast<Brick*>(atColumn(*game, 94)[0]);
    const auto* otherRow = dynamic_cast<Brick*>(atColumn(*game, 94)[1]);
    ASSERT_NE(rowBrick, nullptr);
    ASSERT_NE(otherRow, nullptr);
    EXPECT_EQ(rowBrick->getCount(), 100 - passes);
    EXPECT_EQ(dynamic_cast<Brick*>(atColumn(*game, 1147)[0])->getCount(), 100 - passes);
    EXPECT_EQ(otherRow->getCount(), 100);
    // The laser stays for the volley and goes with the turn.
    EXPECT_TRUE(atColumn(*game, 621).empty());
}

TEST_F(ContactTest, ACoinIsTakenOnceByATenBallVolley)
{
    GameScene* game = continueGame(boardOf({ { 621, 1200, 14, 0 } }), 10, 10);
    shoot(*game, 90);
    // Every "+1" label made, frame by frame: kept alive here, so that none can take another's address.
    std::vector<RefPtr<Node>> gains;
    const auto gainsShown = [game, &gains] {
        int shown = 0;
        for (Node* child : game->getChildren()) {
            if (const auto* label = dynamic_cast<const BitmapLabel*>(child); label && label->getString() == "+1") {
                if (std::find(gains.begin(), gains.end(), child) == gains.end()) {
                    gains.emplace_back(child);
                }
                ++shown;
            }
        }
        return shown;
    };
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        gainsShown();
    }
    EXPECT_EQ(gains.size(), 1u) << "one +1 for the one coin";
    EXPECT_EQ(gainsShown(), 0) << "the +1 label removes itself";
    finishTurn(*game);
    EXPECT_EQ(countGameLine("getItem - 4"), 1);
    // Stored with the board the turn ends in.
    stepFrames(40);
    EXPECT_EQ(store().getInt(keys::coinNum, 0), 1);
    EXPECT_EQ(game->getCoinLabel()->getString(), "1");
}

TEST_F(ContactTest, ACoinAfterACoinBonusShowsTheWholeBalanceAtOnce)
{
    GameScene* game = continueGame(boardOf({ { 621, 1200, 14, 0 } }));
    // What the bonus offer pays for a watched video.
    MainScene::setCoinNumberAdd(10);
    stepFrames(12);
    ASSERT_EQ(game->getCoinLabel()->getString(), "10");
    shoot(*game, 90);
    std::set<std::string> shown;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        shown.insert(game->getCoinLabel()->getString());
    }
    EXPECT_EQ(shown, (std::set<std::string> { "10", "11" }));
}

TEST_F(ContactTest, TwoFloorContactsOfOneBallCountOnce)
{
    GameScene* game = continueGame("{\"data\": []}", 5, 3);
    shoot(*game, 90);
    stepFrames(20);
    ASSERT_EQ(game->getShotBalls(), 3);
    Node* ball = game->getChildByTag(2);
    ASSERT_NE(ball, nullptr);
    // Below the resting height and not yet touching the floor's edge.
    holdBall(*ball, Vec2(621, 412 + 20));
    // Floor and sides belong to the same wall node, so the ball's position decides what a contact
    // means: here, at y 432, just under the resting height of 434, it is a landing.
    contact(*game, walls(), *ball);
    EXPECT_EQ(game->getReturnedBalls(), 1);
    // If this contact counted as well, the total would reach 3 with one of the three balls still
    // up.
    contact(*game, walls(), *ball);
    EXPECT_EQ(game->getReturnedBalls(), 1);
    EXPECT_FALSE(game->isReady());
    finishTurn(*game);
    EXPECT_EQ(game->getReturnedBalls(), 3);
}

TEST_F(ContactTest, TheFirstBallDownFixesTheNextLaunchPoint)
{
    GameScene* game = continueGame("{\"data\": []}", 5, 4);
    // The shot is slanted so that the ball comes down away from 621; straight up, an unchanged
    // launch point would prove nothing.
    shoot(*game, 60);
    finishTurn(*game);
    const Vec2 launch = game->getLaunchPoint();
    EXPECT_NE(launch.x, 621);
    EXPECT_FLOAT_EQ(launch.y, 414 + 20);
    EXPECT_FLOAT_EQ(game->getArrow()->getPositionX(), launch.x);
    EXPECT_EQ(game->getBallCountLabel()->getPosition(), Vec2(launch.x, launch.y + 60));
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x4");
    // Time for the later balls to roll to the launch point and be removed. Balls are tagged from
    // 1, so tags 1 to 4 cover this volley.
    stepFrames(30);
    // The other balls rolled to it and went.
    int balls = 0;
    for (const Node* child : game->getChildren()) {
        balls += child->getTag() >= 1 && child->getTag() <= 4 ? 1 : 0;
    }
    EXPECT_EQ(balls, 1);

    shoot(*game, 90);
    const Node* first = game->getChildByTag(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), launch);
}

TEST_F(ContactTest, ThreeExtraBallsRiseAsPlusThreeAndJoinTheNextVolley)
{
    GameScene* game
        = continueGame(boardOf({ { 621, 900, 10, 0 }, { 621, 1200, 10, 0 }, { 621, 1500, 10, 0 } }), 20, 20);
    shoot(*game, 90);
    finishTurn(*game);
    EXPECT_EQ(game->getBallCount(), 23);
    const BitmapLabel* plus = nullptr;
    for (const Node* child : game->getChildren()) {
        if (const auto* label = dynamic_cast<const BitmapLabel*>(child); label && label->getString() == "+3") {
            plus = label;
        }
    }
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getPosition(), game->getLaunchPoint());
    EXPECT_EQ(countSound(sounds(), "music/recoveryball.mp3"), 3);
    EXPECT_EQ(game->getBallCountLabel()->getString(), "x23");
}

TEST_F(ContactTest, EightSideWallCrossingsDropARandomBounceAndABrickHitResetsTheCount)
{
    // The brick stands in column 0, away from the straight shot, so it is hit only by the contact
    // delivered below.
    GameScene* game = continueGame(boardOf({ { 94, 1724, 4, 50 } }));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    ASSERT_NE(ball, nullptr);
    const float left = 621 - 595;
    const float right = 621 + 595;
    const auto cross = [&](int times, bool startLeft) {
        for (int i = 0; i < times; ++i) {
            // The sides alternate from the one `startLeft` names: for a start on the left, x goes
            // 26, 1216, 26 and so on, all at height 1000.
            holdBall(*ball, Vec2((i % 2 == 0) == startLeft ? left : right, 1000));
            contact(*game, walls(), *ball);
        }
    };
    // The first contact has no earlier one to mirror.
    cross(6, true);
    // Six contacts make five crossings, and the last of them is on the right.
    EXPECT_EQ(game->getSideBounceCount(), 5);
    Node* brick = game->getBoard()->getChildByTag(GameScene::firstBrickTag + 1);
    ASSERT_NE(brick, nullptr);
    contact(*game, *ball, *brick);
    EXPECT_EQ(game->getSideBounceCount(), 0);
    EXPECT_EQ(dynamic_cast<Brick*>(brick)->getCount(), 49);

    // The last contact was on the right: the next on the left crosses.
    const int serial = game->getItemSerial();
    cross(7, true);
    // All seven count this time, as the hit on the brick cleared the count but not the side last
    // touched. One short of eight, no pickup has been made.
    EXPECT_EQ(game->getSideBounceCount(), 7);
    EXPECT_EQ(game->getItemSerial(), serial);
    cross(1, false);
    EXPECT_EQ(game->getSideBounceCount(), 0);
    // The eighth crossing sets the count back to 0 and makes a pickup under the next serial. It is
    // placed midway between the sides, (26 + 1216) / 2 = 621, at the ball's height.
    const auto* bounce = dynamic_cast<Item*>(game->getBoard()->getChildByTag(GameScene::firstItemTag + serial + 1));
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->getType(), Item::typeRandomBounce);
    EXPECT_EQ(bounce->getPosition(), Vec2(621, 1000));
}

struct StallCase {
    const char* name;
    std::vector<BoardText::Record> board;
    Vec2 start;
    Vec2 velocity;
    /// Seconds of game time after which the ball is turned.
    int seconds;
};

class StallTest : public ContactTest, public ::testing::WithParamInterface<StallCase> { };

TEST_P(StallTest, AStuckBallIsTurnedTowardsTheFloorAndComesDown)
{
    GameScene* game = continueGame(boardOf(GetParam().board));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    ASSERT_NE(ball, nullptr);
    holdBall(*ball, GetParam().start);
    ball->getPhysicsBody()->setVelocity(GetParam().velocity);
    // 60 + 0: 60 degrees below level, to the left.
    scriptDraws({ 0 });
    stepFrames(60 * GetParam().seconds - 40);
    EXPECT_EQ(drawsLeft(), 1u) << "not turned yet";
    EXPECT_GT(countSound(sounds(), "music/break.wav"), 20) << "it hits the bricks all along";
    stepFrames(60);
    EXPECT_EQ(drawsLeft(), 0u) << "turned";
    scriptBlankRow(*game);
    const int frames = stepUntilReady(*game, 60 * 20);
    EXPECT_TRUE(game->isReady());
    EXPECT_LT(frames, 60 * 10) << "down within seconds";
}

INSTANTIATE_TEST_SUITE_P(Stalls, StallTest,
    ::testing::Values(
        // Level between two strong bricks: flat for 10 s.
        StallCase { "LevelBetweenTwoBricks", { { 445, 1200, 4, 1000 }, { 796, 1200, 4, 1000 } }, Vec2(621, 1200),
            Vec2(350, 0), 10 },
        // Up and down between two strong bricks: in flight for 20 s.
        StallCase { "UpAndDownBetweenTwoBricks", { { 621, 1500, 4, 1000 }, { 621, 1000, 4, 1000 } }, Vec2(621, 1250),
            Vec2(0, 350), 20 }),
    [](const ::testing::TestParamInfo<StallCase>& param) { return std::string(param.param.name); });

TEST_F(ContactTest, AfterTwentySecondsInFlightABallHopsDown)
{
    // Two full rows of strong bricks two rows apart, the ball between them.
    std::vector<BoardText::Record> rows;
    for (int column = 0; column < GameScene::columns; ++column) {
        const int x = static_cast<int>(94.5f + 175.5f * static_cast<float>(column));
        rows.push_back({ x, 1200, 4, 1000 });
        rows.push_back({ x, 1551, 4, 1000 });
    }
    GameScene* game = continueGame(boardOf(rows));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    ASSERT_NE(ball, nullptr);
    holdBall(*ball, Vec2(621, 1375));
    ball->getPhysicsBody()->setVelocity(Vec2(0, 350));
    float highest = 0;
    for (int frame = 0; frame < 60 * 19; ++frame) {
        stepFrames(1);
        highest = std::max(highest, ball->getPositionY());
    }
    EXPECT_GT(highest, 1440) << "up to the upper row until then";

    // Each time it comes off the lower row it is turned down again, at most four times a second.
    for (int turn = 0; turn < 20; ++turn) {
        scriptDraws({ static_cast<std::uint32_t>(turn * 6) });
    }
    stepFrames(60);
    const std::size_t left = drawsLeft();
    stepFrames(60 * 4);
    EXPECT_GE(left - drawsLeft(), 4u) << "turned again and again";
    EXPECT_LE(left - drawsLeft(), 16u) << "four times a second at most";
}

TEST_F(ContactTest, ABallInAPocketOpenOnlyUpwardsIsTurnedUpOutOfIt)
{
    // Strong bricks left of, right of and below two cells; above them the
    // board is open.
    GameScene* game = continueGame(boardOf({ { 445, 1200, 4, 1000 }, { 796, 1200, 4, 1000 }, { 445, 1375, 4, 1000 },
        { 796, 1375, 4, 1000 }, { 621, 1024, 4, 1000 } }));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    ASSERT_NE(ball, nullptr);
    holdBall(*ball, Vec2(621, 1200));
    ball->getPhysicsBody()->setVelocity(Vec2(0, 350));
    for (std::uint32_t draw = 0; draw < 400; ++draw) {
        scriptDraws({ draw * 37 % 241 });
    }
    int frames = 0;
    while (game->getReturnedBalls() == 0 && frames < 60 * 60) {
        stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(game->getReturnedBalls(), 1);
    // Turned only towards the floor whenever it rose, it stayed there for minutes.
    EXPECT_LT(frames, 60 * 40) << "out of the pocket and down well within a minute";
}

TEST_F(ContactTest, CeilingHitsInTheMiddleAreNoCrossings)
{
    GameScene* game = continueGame("{\"data\": []}", 12, 12);
    shoot(*game, 90);
    stepFrames(60 * 3);
    EXPECT_EQ(game->getSideBounceCount(), 0);
    EXPECT_EQ(countGameLine("getItem - 3"), 0);
}

TEST_F(ContactTest, ARandomBounceRedirectsTheBallByTheDraw)
{
    GameScene* game = continueGame(boardOf({ { 621, 1000, 13, 0 } }));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    Node* bounce = game->getBoard()->getChildByTag(GameScene::firstItemTag + 1);
    ASSERT_NE(bounce, nullptr);
    // Queued after the shot and right before the contact, so that the contact is what uses the
    // draw.
    scriptDraws({ 180 + 30 });
    contact(*game, *ball, *bounce);
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    // The ball leaves to the left, 30 degrees above the horizontal, at a speed of 350: 350 cos 30
    // = 303.11 and 350 sin 30 = 175.
    EXPECT_NEAR(velocity.x, -303.11, 0.01);
    EXPECT_NEAR(velocity.y, 175.0, 0.01);
    EXPECT_EQ(bounce->getParent(), game->getBoard()) << "it stays for the rest of the volley";
}

TEST_F(ContactTest, AGoldenBrickThrowsACoinEveryHitAndPaysNothingYet)
{
    GameScene* game = continueGame(boardOf({ { 270, 1200, 6, 10 } }));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    Node* brick = game->getBoard()->getChildByTag(GameScene::firstBrickTag + 1);
    // k = 3 to the left: 60 units; then k = 9 to the right: 180 units.
    scriptDraws({ 3, 1, 9, 2 });
    contact(*game, *ball, *brick);
    contact(*game, *ball, *brick);
    EXPECT_EQ(countGameLine("hit golden brick!!!"), 2);
    EXPECT_EQ(dynamic_cast<Brick*>(brick)->getCount(), 8);
    stepFrames(60 * 3);
    // Thrown up, then down to the floor, where they stay.
    std::vector<Vec2> coins;
    for (const Node* child : game->getChildren()) {
        if (child->getLocalZOrder() == 2 && child->getPositionY() == 404 + child->getContentSize().height / 2) {
            coins.push_back(child->getPosition());
        }
    }
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_FLOAT_EQ(coins[0].x, 270 - 60);
    EXPECT_FLOAT_EQ(coins[1].x, 270 + 180);
    EXPECT_EQ(store().getInt(keys::coinNum, 0), 0);
}

TEST_F(ContactTest, OnAScreenNarrowerThanTheBoardTheEffectsOfTheOuterColumnsStayOnIt)
{
    // 1080 x 2340: 1019 units wide, so the outer columns are half cut off.
    Director::instance().setView(HeadlessView::create(1080, 2340));
    const float width = Director::instance().getVisibleSize().width;
    ASSERT_LT(width, 1100);
    GameScene* game = continueGame(boardOf({ { 94, 1200, 6, 10 }, { 1147, 1200, 6, 10 }, { 94, 1548, 14, 0 },
        { 1147, 1548, 14, 0 }, { 94, 1372, 10, 0 }, { 1147, 1372, 10, 0 } }));
    shoot(*game, 90);
    Node* ball = game->getChildByTag(1);
    ASSERT_NE(ball, nullptr);
    // Thrown as far out as a coin goes: 180 units to the left, then to the right.
    scriptDraws({ 9, 1, 9, 2 });
    const std::vector<RefPtr<Node>> touched(
        game->getBoard()->getChildren().begin(), game->getBoard()->getChildren().end());
    for (const RefPtr<Node>& node : touched) {
        contact(*game, *ball, *node);
    }
    const auto wholly = [width](const Node& node) {
        const float half = node.getContentSize().width * node.getScaleX() / 2;
        return node.getPositionX() >= half && node.getPositionX() <= width - half;
    };
    int shown = 0;
    for (const Node* child : game->getChildren()) {
        if (const auto* label = dynamic_cast<const BitmapLabel*>(child); label && label->getString() == "+1") {
            EXPECT_TRUE(wholly(*label)) << "+1 at " << label->getPositionX();
            ++shown;
        }
    }
    EXPECT_EQ(shown, 2);
    stepFrames(60 * 3);
    int resting = 0;
    for (const Node* child : game->getChildren()) {
        const auto* sprite = dynamic_cast<const Sprite*>(child);
        // On the floor line, where the HUD's coin icon is not.
        if (sprite != nullptr && child->getLocalZOrder() == 2 && child->getTag() == 0 && child->getPositionY() > 404
            && child->getPositionY() < 404 + child->getContentSize().height) {
            EXPECT_TRUE(wholly(*child)) << "resting at " << child->getPositionX();
            ++resting;
        }
    }
    // Two thrown coins and two extra balls come to rest at the bottom.
    EXPECT_EQ(resting, 4);
}

} // namespace
} // namespace yb::test
