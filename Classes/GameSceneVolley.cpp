// The volley: every ball of the player leaves the launch point, one every
// 0.07 s, in the aimed direction.
#include "GameScene.h"
#include "PlayObserver.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "actions/Actions.h"
#include "physics/PhysicsBody.h"
#include "render/Sprite.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"

#include <cmath>

using yb::Vec2;

namespace {

constexpr float launchInterval = 0.07f;
/// Recalled balls fly down in this time, as landed ones fly to the launch point.
constexpr float recallTime = 0.2f;
/// Balls report contacts with pickups and bounce off walls and bricks.
constexpr std::uint32_t ballCategory = 8;
constexpr std::uint32_t ballContactTest = 2;
constexpr std::uint32_t ballCollision = 1;

} // namespace

void GameScene::StartShoot()
{
    // The last volley's, if no restart would fire it again: they are not this one's.
    storeLooseCoins();
    storeVolleyStart();
    m_shotMarker = spriteOrEmpty(yb::Sprite::createWithSpriteFrameName(m_ballImage));
    m_shotMarker->setPosition(m_launchPoint);
    addChild(m_shotMarker, 0);
    removeChildByTag(m_landedBallTag, true);

    m_returnedBalls = 0;
    m_ballsInFlight.clear();
    m_shotBalls = 0;
    m_sideBounceCount = 0;
    m_shootPosition = m_launchPoint;
    m_lastWallHit = Vec2(0, 0);
    m_newBalls = 0;
    m_landedBallTag = 0;
    m_volleyOpen = true;
    m_volleyResumable = true;
    SetAndShootBall();
}

void GameScene::storeVolleyStart()
{
    // A volley interrupted by the end of the program is fired again at the
    // next start, from the board it started from.
    if (m_settledStored) {
        yb::SettingsStore& store = yb::SettingsStore::current();
        store.setInt(keys::gameAngle, m_shootAngle);
        store.flush();
    } else if (!m_settled.isLost()) {
        // Fired before the loss-line test of the last turn stored its board.
        storeSettledGame(m_shootAngle);
    }
    // A board its test will find lost is never stored: the store keeps the
    // turn before it, with that turn's volley to fire again.
}

void GameScene::SetAndShootBall()
{
    ++m_shotBalls;
    m_ballCountLabel->setString(ballCountText(m_ballCount - m_shotBalls));

    yb::Sprite* ball = createBall(m_shotBalls);
    addChild(ball, 5);
    m_ballsInFlight.push_back({ ball });
    setBallDirection(*ball, m_shootAngle);

    if (m_shotBalls >= m_ballCount) {
        if (m_shotMarker != nullptr) {
            m_shotMarker->removeFromParent(true);
            m_shotMarker = nullptr;
        }
        // Squashed flat until the next row brings it back.
        m_ballCountLabel->runAction(yb::actions::scaleTo(0.3f, 0.6f, 0));
        m_volleyControls->lastBallLaunched();
        return;
    }
    runAction(yb::actions::sequence(
        { yb::actions::delay(launchInterval), yb::actions::call([this]() { SetAndShootBall(); }) }));
}

yb::Sprite* GameScene::createBall(int tag)
{
    yb::Sprite* ball = spriteOrEmpty(yb::Sprite::createWithSpriteFrameName(m_ballImage));
    ball->setAnchorPoint(Vec2(0.5f, 0));
    ball->setPosition(m_shootPosition);
    ball->setTag(tag);
    yb::PhysicsBody* body
        = yb::PhysicsBody::createCircle(ball->getContentSize().width / 2, yb::PhysicsMaterial { 1, 1, 0 });
    if (body != nullptr) {
        body->setGravityEnable(false);
        body->setCategoryBitmask(ballCategory);
        body->setContactTestBitmask(ballContactTest);
        body->setCollisionBitmask(ballCollision);
        ball->setPhysicsBody(body);
    }
    return ball;
}

void GameScene::setBallDirection(yb::Sprite& ball, int degrees) const
{
    yb::PhysicsBody* body = ball.getPhysicsBody();
    if (body == nullptr) {
        return;
    }
    const double theta = degrees * 3.141592 / 180;
    body->setVelocity(
        Vec2(static_cast<float>(-m_ballSpeed * std::cos(theta)), static_cast<float>(m_ballSpeed * std::sin(theta))));
}

bool GameScene::recallBalls()
{
    if (m_shotBalls < m_ballCount || m_ballsInFlight.empty()) {
        return false;
    }
    // Where the first ball landed; the launch point while none has.
    const Vec2 floorPoint = m_launchPoint;
    std::vector<yb::RefPtr<yb::Sprite>> recalled;
    for (const FlyingBall& flying : m_ballsInFlight) {
        yb::Sprite& ball = *flying.sprite;
        if (yb::PhysicsBody* body = ball.getPhysicsBody()) {
            body->setVelocity(Vec2(0, 0));
            body->removeFromWorld();
        }
        ball.runAction(yb::actions::moveTo(recallTime, floorPoint));
        recalled.push_back(flying.sprite);
    }
    m_ballsInFlight.clear();
    if (m_observer) {
        m_observer->recalled(m_steps);
    }
    runAction(yb::actions::sequence({ yb::actions::delay(recallTime),
        yb::actions::call([this, recalled = std::move(recalled)]() { landRecalledBalls(recalled); }) }));
    return true;
}

void GameScene::landRecalledBalls(const std::vector<yb::RefPtr<yb::Sprite>>& balls)
{
    for (const yb::RefPtr<yb::Sprite>& ball : balls) {
        ++m_returnedBalls;
        if (m_returnedBalls == 1) {
            placeLandedBall(ball->getTag(), m_launchPoint);
        }
        ball->removeFromParent(true);
    }
    endTurnIfAllDown();
}
