// Contacts of the volley: balls on bricks, through pickups, on the walls and
// the floor, and the end of the turn when the last ball is down.
#include "Brick.h"
#include "GameScene.h"
#include "Item.h"
#include "RandomSource.h"
#include "VolleyControls.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "render/Sprite.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace actions = yb::actions;
using yb::Vec2;

namespace {

constexpr int lastBallTag = 9999;
/// Balls stuck between the side walls get a random bounce after this many crossings.
constexpr int stallCrossings = 7;
/// Wall contacts this close in height and this close to mirror images count as a crossing.
constexpr float crossingHeight = 50;
constexpr float crossingMirror = 20;
/// A ball that has flown this many seconds of game time without landing is
/// turned towards the floor at random whenever it rises, at most once in
/// this many seconds: it comes down in short hops. Breaking bricks does not
/// hold that off: a ball can zig-zag between two rows for an hour, or bounce
/// above a dense board for minutes, breaking one now and then. A flat shot
/// over an empty board comes down within 18 s.
constexpr float longFlightSeconds = 20;
constexpr float hopSeconds = 0.25f;
/// One that has flown this close to level for this long is turned so too: bounces off the
/// walls, the ceiling and the bricks keep its slope, so such a ball crosses
/// to and fro for ever, too high above the bricks for the side-wall rule.
constexpr float shallowDegrees = 10;
constexpr float shallowSeconds = 10;
/// It leaves at 30 … 150 degrees below level, so that one coming off the
/// bricks below again and again hops along them to a gap.
constexpr std::uint32_t lowestStallTurn = 30;
constexpr std::uint32_t stallTurns = 121;
/// One that hops this long without coming this much lower is in a pocket
/// among strong bricks that it can leave only upwards: it is turned upwards
/// at random (30 … 150 degrees above level) and left to rise for a while.
constexpr float pocketSeconds = 3;
constexpr float pocketDepth = 20;
constexpr float pocketRiseSeconds = 1;
/// Balls fly back to the launch point in this time.
constexpr float recallTime = 0.2f;
constexpr const char* recallSound = "music/recoveryball.mp3";

bool isBall(int tag)
{
    return tag >= 0 && tag <= lastBallTag;
}

/// Whole seconds of a fall from `y` to `floor` at 600 units a second.
float fallTime(float y, float floor)
{
    // The inner cast drops the fraction: a fall of 1300 units takes 2 s, and one under 600 gives
    // 0, so the move is immediate.
    return static_cast<float>(static_cast<int>((y - floor) / 600));
}

} // namespace

bool GameScene::onContactBegin(yb::PhysicsContact& contact)
{
    yb::Node* a = contact.getNodeA();
    yb::Node* b = contact.getNodeB();
    if (a == nullptr || b == nullptr) {
        return true;
    }
    yb::Node& low = a->getTag() > b->getTag() ? *b : *a;
    yb::Node& high = a->getTag() > b->getTag() ? *a : *b;
    const int lowTag = low.getTag();
    const int highTag = high.getTag();
    if (isBall(lowTag) && highTag >= firstBrickTag && highTag <= lastBrickTag) {
        ballHitsBrick(high);
    } else if (isBall(lowTag) && highTag >= firstItemTag) {
        ballTakesPickup(low, high);
    } else if (lowTag == wallTag && highTag <= lastBallTag) {
        ballHitsWall(high);
    }
    endTurnIfAllDown();
    return true;
}

void GameScene::endTurnIfAllDown()
{
    if (m_returnedBalls == m_ballCount && !m_ready && !m_paused && m_playing) {
        endTurn();
    }
}

void GameScene::ballHitsBrick(yb::Node& node)
{
    auto* brick = dynamic_cast<Brick*>(&node);
    if (brick == nullptr) {
        return;
    }
    if (brick->getType() == Brick::typeGolden) {
        yb::log("hit golden brick!!!");
        // The coin becomes a child of the scene, not of the board, so the brick's position is
        // converted first.
        throwCoin(boardToLayer(brick->getPosition()));
    }
    // Any ball's brick hit restarts the stall count, which the whole volley shares.
    m_sideBounceCount = 0;
    brick->SetDopingCount(m_dopingCount);
    brick->disCount(m_stage, 1);
}

void GameScene::throwCoin(Vec2 from)
{
    yb::Sprite* coin = spriteOrEmpty(yb::Sprite::create("ui/p_coin.png"));
    coin->setPosition(from);
    addChild(coin, 2);
    const int k = static_cast<int>(RandomSource::drawMod(10));
    const int side = RandomSource::draw() % 2 == 1 ? -1 : 1;
    const int dx = 20 * k * side;
    const float height = coin->getContentSize().height;
    const float time = fallTime(from.y, floorLine() + height / 2);
    float targetX = from.x + static_cast<float>(dx);
    if (targetX < 0) {
        targetX += 150;
    }
    // The 150 keeps a coin thrown off the left edge of a 1242-wide screen on
    // it; read as "the coin comes to rest wholly on the screen", which holds
    // it from the right edge too, and on screens narrower than the board.
    targetX = onScreenX(targetX, coin->getContentSize().width);
    coin->runAction(actions::sequence({
        actions::easeSineOut(actions::moveBy(0.5f, Vec2(static_cast<float>(dx / 2), 200))),
        actions::easeSineIn(actions::moveTo(time, Vec2(targetX, floorLine() - 10 + height / 2))),
    }));
    m_coinEffects.emplace_back(coin);
}

void GameScene::ballTakesPickup(yb::Node& ball, yb::Node& node)
{
    auto* item = dynamic_cast<Item*>(&node);
    if (item == nullptr) {
        return;
    }
    const Vec2 onLayer = boardToLayer(item->getPosition());
    switch (item->getType()) {
    case Item::typeExtraBall:
        dropExtraBall(onLayer);
        break;
    case Item::typeCoin:
        showCoinGain(onLayer);
        break;
    case Item::typeRandomBounce:
        if (auto* sprite = dynamic_cast<yb::Sprite*>(&ball)) {
            // Angles from 0 to 179 have no downward part in setBallDirection: 0 sends the ball
            // straight left, 90 straight up.
            setBallDirection(*sprite, static_cast<int>(RandomSource::drawMod(180)));
        }
        // Listed rather than removed, so the pickup can turn further balls until endTurn clears
        // the list. Each touch adds another entry for the same item.
        m_usedItems.emplace_back(item);
        break;
    case Item::typeLaserH:
        // This flash hangs on the scene and spans its width; the item's y serves unchanged because
        // boardToLayer shifts only x. The vertical one hangs on the board, where the item's x is
        // already right.
        flashLaser("ui/laser_h.png", Vec2(m_visibleSize.width / 2, item->getPositionY()), *this);
        m_usedItems.emplace_back(item);
        break;
    case Item::typeLaserV:
        flashLaser("ui/laser_v.png", Vec2(item->getPositionX(), m_visibleSize.height / 2 + 100), *m_board);
        m_usedItems.emplace_back(item);
        break;
    default:
        break;
    }
    item->getItem();
}

void GameScene::dropExtraBall(Vec2 from)
{
    yb::Sprite* ball = spriteOrEmpty(yb::Sprite::create("balls/ball_2.png"));
    const float x = onScreenX(from.x, ball->getContentSize().width);
    ball->setPosition(x, from.y);
    addChild(ball, 2);
    const float rest = floorLine() + ball->getContentSize().height / 2;
    ball->runAction(actions::sequence({
        actions::easeSineOut(actions::moveBy(0.5f, Vec2(0, 200))),
        actions::easeSineIn(actions::moveTo(fallTime(from.y, rest), Vec2(x, rest))),
    }));
    m_ballEffects.emplace_back(ball);
}

void GameScene::showCoinGain(Vec2 at)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create("+1", hudFont, yb::TextHAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(0.6f);
    label->setColor(yb::Color3B(255, 255, 0));
    label->setPosition(onScreenX(at.x, label->getContentSize().width * label->getScaleX()), at.y);
    addChild(label, 2);
    label->runAction(actions::sequence({
        actions::spawn({ actions::moveBy(0.5f, Vec2(0, 30)), actions::fadeOut(0.5f) }),
        actions::removeSelf(),
    }));
}

// Widens from nothing and fades, gone after 0.1 s. `at` is in the coordinates of `parent`, and no
// brick loses count here.
void GameScene::flashLaser(const char* picture, Vec2 at, yb::Node& parent)
{
    yb::Sprite* flash = spriteOrEmpty(yb::Sprite::create(picture));
    flash->setPosition(at);
    flash->setScale(0, 1);
    parent.addChild(flash, 2);
    flash->runAction(
        actions::sequence({ actions::scaleTo(0.05f, 1, 1), actions::fadeOut(0.05f), actions::removeSelf() }));
}

void GameScene::ballHitsWall(yb::Node& ball)
{
    yb::PhysicsBody* body = ball.getPhysicsBody();
    const Vec2 at = body != nullptr ? body->getPosition() : ball.getPosition();
    // Must come before m_lastWallHit is overwritten, since it compares this contact with the
    // previous one, whichever ball made that.
    preventStall(at, ball.getContentSize().width);
    const float rest = floorLine() + ball.getContentSize().height / 2;
    // Walls and floor arrive through the same handler; only the height tells a landing from a
    // bounce.
    if (at.y < rest) {
        landBall(ball, Vec2(at.x, rest));
    }
    if (body != nullptr) {
        m_lastWallHit = at;
    }
}

void GameScene::preventStall(Vec2 at, float ballWidth)
{
    // Only side-wall contacts make a crossing: balls of one volley hitting
    // the ceiling at its middle one after another are mirror images of
    // each other too, and are not stuck.
    const bool onSideWall = std::abs(at.x - m_visibleSize.width / 2) > playfieldWidth / 2 - ballWidth;
    // Mirror-image contacts add up to the screen width: at width 720, x 20 and then 695 give 715,
    // within 700 to 740, while two hits on the left wall give about 40.
    const float mirrored = m_lastWallHit.x + at.x;
    if (!onSideWall || at.y <= m_bottomSpace / 2 + 130 || std::abs(m_lastWallHit.y - at.y) >= crossingHeight
        || mirrored < m_visibleSize.width - crossingMirror || mirrored > m_visibleSize.width + crossingMirror) {
        return;
    }
    // The eighth crossing places the pickup. Contacts that are no crossing leave the count as it
    // stands.
    if (++m_sideBounceCount <= stallCrossings) {
        return;
    }
    // The board's centre at the ball's height, which every crossing passes.
    addPickup("ui/item_3.png", Item::typeRandomBounce, Vec2(playfieldWidth / 2, at.y));
    m_sideBounceCount = 0;
}

void GameScene::landBall(yb::Node& ball, Vec2 launchPoint)
{
    const auto inFlight = std::find_if(m_ballsInFlight.begin(), m_ballsInFlight.end(),
        [&ball](const FlyingBall& flying) { return flying.sprite->getTag() == ball.getTag(); });
    if (inFlight == m_ballsInFlight.end()) {
        return;
    }
    const yb::RefPtr<yb::Sprite> landed = inFlight->sprite;
    m_ballsInFlight.erase(inFlight);
    ++m_returnedBalls;
    if (yb::PhysicsBody* body = landed->getPhysicsBody()) {
        body->setVelocity(Vec2(0, 0));
        body->removeFromWorld();
    }
    if (m_returnedBalls != 1) {
        landed->runAction(actions::sequence({ actions::moveTo(recallTime, m_launchPoint), actions::removeSelf() }));
        return;
    }
    placeLandedBall(landed->getTag(), launchPoint);
    landed->removeFromParent(true);
}

void GameScene::placeLandedBall(int tag, Vec2 launchPoint)
{
    // The first ball down fixes where the next volley starts.
    m_landedBallTag = tag;
    m_launchPoint = launchPoint;
    m_landedBall = spriteOrEmpty(yb::Sprite::createWithSpriteFrameName(m_ballImage));
    m_landedBall->setPosition(m_launchPoint);
    m_landedBall->setTag(m_landedBallTag);
    addChild(m_landedBall, 2);
    m_arrow->setPosition(m_launchPoint);
    m_helpLine->setOpacity(100);
}

void GameScene::watchForStalledBalls(float dt)
{
    const float shallowSpeed = static_cast<float>(m_ballSpeed) * std::sin(shallowDegrees * 3.14159265f / 180);
    for (FlyingBall& flying : m_ballsInFlight) {
        const yb::PhysicsBody* body = flying.sprite->getPhysicsBody();
        if (body == nullptr) {
            continue;
        }
        flying.seconds += dt;
        flying.shallowFor = std::abs(body->getVelocity().y) < shallowSpeed ? flying.shallowFor + dt : 0;
        const bool longFlight = flying.seconds >= longFlightSeconds;
        if (longFlight && body->getPosition().y < flying.lowestY - pocketDepth) {
            flying.lowestY = body->getPosition().y;
            flying.lowestAt = flying.seconds;
        }
        if (longFlight && flying.seconds - flying.lowestAt >= pocketSeconds && flying.seconds >= flying.risesUntil) {
            setBallDirection(*flying.sprite, stallTurn());
            flying.risesUntil = flying.seconds + pocketRiseSeconds;
            flying.lowestY = std::numeric_limits<float>::max();
            flying.lowestAt = flying.seconds;
            flying.turnedAt = flying.seconds;
            continue;
        }
        const bool hops = longFlight && flying.seconds >= flying.risesUntil && body->getVelocity().y > 0
            && flying.seconds - flying.turnedAt >= hopSeconds;
        if (!hops && flying.shallowFor < shallowSeconds) {
            continue;
        }
        // Towards the floor: a random bounce upwards, like the pickup's,
        // cannot bring down a ball that keeps crossing random-bounce pickups,
        // which turn it upwards again (a volley of 167 s over an almost
        // empty board), and one that only changes its slope now and then
        // leaves a ball above a dense board bouncing there for minutes.
        setBallDirection(*flying.sprite, -stallTurn());
        flying.shallowFor = 0;
        flying.turnedAt = flying.seconds;
    }
}

int GameScene::stallTurn()
{
    return static_cast<int>(lowestStallTurn + RandomSource::drawMod(stallTurns));
}

void GameScene::endTurn()
{
    m_ready = true;
    m_volleyOpen = false;
    m_volleyControls->turnEnded();
    if (m_volleyResumable) {
        // Stored with the board this turn ends in; those of a volley no
        // restart fires again are stored at the next frame.
        m_settledCoins += std::exchange(m_volleyCoins, 0);
    }
    // Before the row and the descent, which leave the board to be stored
    // next: the pickups used by this volley are not on it.
    removeUsedItems();
    SetBricks();
    if (m_newBalls > 0) {
        showNewBalls();
    }
    recallEffects(m_ballEffects);
}

void GameScene::removeUsedItems()
{
    for (const yb::RefPtr<yb::Node>& item : m_usedItems) {
        // An item listed twice has lost its parent by its second entry and is skipped.
        if (item->getParent() == m_board) {
            m_board->removeChild(item.get(), true);
        }
    }
    m_usedItems.clear();
}

void GameScene::showNewBalls()
{
    yb::BitmapLabel* label
        = yb::BitmapLabel::create("+" + IntToString(m_newBalls), hudFont, yb::TextHAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(0.6f);
    label->setColor(yb::Color3B(41, 192, 36));
    label->setPosition(m_launchPoint);
    label->setOpacity(0);
    addChild(label, 2);
    label->runAction(actions::sequence({
        actions::delay(0.2f),
        actions::fadeIn(0.1f),
        actions::moveBy(0.5f, Vec2(0, 100)),
        actions::removeSelf(),
    }));
}

void GameScene::recallEffects(std::vector<yb::RefPtr<yb::Sprite>>& effects)
{
    for (const yb::RefPtr<yb::Sprite>& effect : effects) {
        yb::SoundEngine::instance().playEffect(recallSound, false, 1.0f, 0.0f, 1.0f);
        // A hop or fall still running would pull against the flight to the launch point.
        effect->stopAllActions();
        effect->runAction(actions::sequence({ actions::moveTo(recallTime, m_launchPoint), actions::removeSelf() }));
    }
    effects.clear();
}

// Takes the board as centred across the screen, with the same heights: at screen width 720 and
// playfield width 700, x grows by 10.
Vec2 GameScene::boardToLayer(Vec2 onBoard) const
{
    return Vec2(onBoard.x + (m_visibleSize.width - playfieldWidth) / 2, onBoard.y);
}

float GameScene::onScreenX(float x, float width) const
{
    // A screen narrower than the board (taller than 9:16) cuts off its outer
    // columns; what a pickup there shows, and a coin thrown from a brick
    // there, is drawn where the player can see it.
    return std::clamp(x, width / 2, std::max(width / 2, m_visibleSize.width - width / 2));
}
