// Aiming: the touch callbacks, the arrow and the angle of the drag, and the
// keyboard's way to the same aim and release.
#include "GameScene.h"
#include "PlayObserver.h"
#include "VolleyControls.h"
#include "actions/Actions.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "physics/PhysicsContactListener.h"
#include "render/Sprite.h"
#include "scene/Director.h"

#include <algorithm>
#include <cmath>

using yb::Vec2;

namespace {

/// Touches at or above this distance below the top edge do not aim.
constexpr float topBand = 209;
/// Shorter drags show no arrow.
constexpr double deadZone = 40;
constexpr int lowestAngle = GameScene::lowestShootAngle;
constexpr int highestAngle = GameScene::highestShootAngle;
constexpr float arrowTurnTime = 0.2f;

/// A press of a side arrow key turns the aim one degree; held, it goes on
/// turning at this many degrees a second.
constexpr float keyTurnSpeed = 45;
/// How far from the launch point the keyboard's aim point lies.
constexpr float keyAimReach = 300;

int clampAngle(double degrees)
{
    const int angle = static_cast<int>(degrees);
    if (angle <= lowestAngle - 1) {
        return lowestAngle;
    }
    return angle > highestAngle ? highestAngle : angle;
}

} // namespace

void GameScene::addPlayListeners()
{
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();
    yb::TouchListener* touches = yb::TouchListener::create();
    touches->onBegan = [this](yb::Touch& touch, yb::Event& event) { return onTouchBegan(touch, event); };
    touches->onMoved = [this](yb::Touch& touch, yb::Event& event) { onTouchMoved(touch, event); };
    touches->onEnded = [this](yb::Touch& touch, yb::Event& event) { onTouchEnded(touch, event); };
    dispatcher.addListenerWithSceneGraphPriority(touches, this);

    yb::PhysicsContactListener* contacts = yb::PhysicsContactListener::create();
    contacts->onContactBegin = [this](yb::PhysicsContact& contact) { return onContactBegin(contact); };
    dispatcher.addListenerWithSceneGraphPriority(contacts, this);

    yb::KeyListener* keys = yb::KeyListener::create();
    keys->onPressed = [this](yb::KeyCode key, yb::Event&) { onKeyPressed(key); };
    keys->onReleased = [this](yb::KeyCode key, yb::Event&) {
        if ((key == yb::KeyCode::Left && m_keyTurn < 0) || (key == yb::KeyCode::Right && m_keyTurn > 0)) {
            m_keyTurn = 0;
        }
    };
    dispatcher.addListenerWithSceneGraphPriority(keys, this);
}

bool GameScene::canAimAt(Vec2 point) const
{
    return m_ready && !m_paused && takesPlayerInput() && point.y < m_visibleSize.height - topBand;
}

void GameScene::removeGuide()
{
    if (m_guide != nullptr) {
        m_guide->removeFromParent(true);
        m_guide = nullptr;
    }
}

bool GameScene::onTouchBegan(yb::Touch& touch, yb::Event&)
{
    removeGuide();
    m_keyboardAiming = false;
    beginAim(convertToNodeSpace(touch.getLocation()));
    return true;
}

void GameScene::onTouchMoved(yb::Touch& touch, yb::Event&)
{
    moveAim(convertToNodeSpace(touch.getLocation()));
}

void GameScene::onTouchEnded(yb::Touch& touch, yb::Event&)
{
    releaseAim(convertToNodeSpace(touch.getLocation()));
}

void GameScene::beginAim(Vec2 point)
{
    if (canAimAt(point)) {
        m_aimOrigin = m_launchPoint;
        m_aimTouch = point;
        getAngle();
    }
}

void GameScene::moveAim(Vec2 point)
{
    if (canAimAt(point)) {
        // From the launch point, as the start of a drag sets it: a drag whose
        // start was refused (in the top band, or during the volley that moved
        // the launch point) has no origin of its own.
        m_aimOrigin = m_launchPoint;
        m_aimTouch = point;
        getAngle();
    }
}

void GameScene::releaseAim(Vec2 point)
{
    if (!canAimAt(point) || !m_aiming) {
        return;
    }
    // The last accepted point, not the release point.
    const int angle = clampAngle(GetDegree(m_aimTouch, m_aimOrigin));
    if (m_observer) {
        // Before the store gets the volley: a kill never leaves one stored unrecorded.
        m_observer->shotFired(m_steps, angle);
    }
    launchVolley(angle);
}

bool GameScene::fireVolley(int angle)
{
    if (!m_ready || m_paused || angle < lowestAngle || angle > highestAngle) {
        return false;
    }
    removeGuide();
    launchVolley(angle);
    return true;
}

void GameScene::launchVolley(int angle)
{
    m_ready = false;
    m_aiming = false;
    m_arrow->runAction(yb::actions::scaleTo(arrowTurnTime, 0));
    m_helpLine->setScale(0);
    m_shootAngle = angle;
    StartShoot();
}

void GameScene::getAngle()
{
    const double dx = static_cast<double>(m_aimTouch.x) - m_aimOrigin.x;
    const double dy = static_cast<double>(m_aimTouch.y) - m_aimOrigin.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > deadZone && m_aimTouch.y > m_aimOrigin.y) {
        if (!m_aiming) {
            m_arrow->runAction(yb::actions::scaleTo(arrowTurnTime, 1.0f));
            m_aiming = true;
        }
        const int angle = clampAngle(GetDegree(m_aimTouch, m_aimOrigin));
        m_helpLine->setScale(1);
        m_arrow->setRotation(static_cast<float>(angle));
    } else if (m_aiming) {
        m_arrow->runAction(yb::actions::scaleTo(arrowTurnTime, 0));
        m_aiming = false;
        m_helpLine->setScale(0);
    }
}

double GameScene::GetDegree(Vec2 a, Vec2 b)
{
    // The precisions are part of the result: the angle is truncated to whole
    // degrees, and a different rounding moves a few drags by one degree.
    const float radians = std::atan2(a.y - b.y, b.x - a.x);
    const float scaled = radians * 180.0f;
    return static_cast<double>(scaled) / 3.1415926535;
}

void GameScene::onKeyPressed(yb::KeyCode key)
{
    // Dialogs swallow every touch; keys must not reach the game under them either.
    if (hasDialog() || !takesPlayerInput()) {
        return;
    }
    switch (key) {
    case yb::KeyCode::Left:
    case yb::KeyCode::Right:
        m_keyTurn = key == yb::KeyCode::Left ? -1 : 1;
        m_keyTurnCredit = 0;
        turnKeyboardAim(m_keyTurn);
        break;
    case yb::KeyCode::Up:
        turnKeyboardAim(90 - m_keyboardAngle);
        break;
    case yb::KeyCode::Space:
    case yb::KeyCode::Enter:
        if (m_keyboardAiming) {
            m_keyboardAiming = false;
            releaseAim(m_aimTouch);
        }
        break;
    case yb::KeyCode::F:
        m_volleyControls->pressFastForward();
        break;
    case yb::KeyCode::R:
        m_volleyControls->pressRecall();
        break;
    default:
        break;
    }
}

void GameScene::turnHeldKey(float dt)
{
    if (m_keyTurn == 0 || hasDialog()) {
        return;
    }
    m_keyTurnCredit += dt * keyTurnSpeed;
    for (; m_keyTurnCredit >= 1; m_keyTurnCredit -= 1) {
        turnKeyboardAim(m_keyTurn);
    }
}

void GameScene::turnKeyboardAim(int degrees)
{
    removeGuide();
    if (!m_keyboardAiming) {
        // A key aim starts straight up, or where the last touch aim pointed.
        m_keyboardAngle = m_aiming ? static_cast<int>(m_arrow->getRotation()) : 90;
    }
    m_keyboardAngle = std::clamp(m_keyboardAngle + degrees, lowestAngle, highestAngle);
    // Half a degree into the wanted whole degree, so that the truncation of
    // the drag's angle gives exactly it.
    const double radians = (m_keyboardAngle + 0.5) * 3.14159265358979 / 180;
    const Vec2 point(m_launchPoint.x - keyAimReach * static_cast<float>(std::cos(radians)),
        m_launchPoint.y + keyAimReach * static_cast<float>(std::sin(radians)));
    if (!m_keyboardAiming) {
        beginAim(point);
    } else {
        moveAim(point);
    }
    m_keyboardAiming = m_aiming;
}
