#include "VolleyControls.h"

#include "GameScene.h"
#include "scene/Director.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

#include <string>

namespace {

/// The ceiling of the playfield lies this far below the top of the screen.
constexpr float ceilingBelowTop = 207.5f;
/// The buttons' centres: under the ceiling, either side of the middle.
constexpr float buttonsBelowCeiling = 62;
constexpr float buttonsApart = 150;

} // namespace

VolleyControls* VolleyControls::create(yb::Size visible, bool enabled, Callbacks callbacks)
{
    return createWith<VolleyControls>(visible, enabled, std::move(callbacks));
}

VolleyControls::VolleyControls(yb::Size visible, bool enabled, Callbacks callbacks)
    : m_visible(visible)
    , m_enabled(enabled)
    , m_callbacks(std::move(callbacks))
{
}

bool VolleyControls::init()
{
    if (!Node::init()) {
        return false;
    }
    const float y = m_visible.height - ceilingBelowTop - buttonsBelowCeiling;
    m_fastForward = yb::MenuItemImage::create("ui/fastforward.png", "", [this](yb::Ref*) { pressFastForward(); });
    m_fastForward->setPosition(m_visible.width / 2 - buttonsApart / 2, y);
    m_recall = yb::MenuItemImage::create("ui/recall.png", "", [this](yb::Ref*) { pressRecall(); });
    m_recall->setPosition(m_visible.width / 2 + buttonsApart / 2, y);
    m_menu = yb::Menu::create({ m_fastForward, m_recall });
    m_menu->setAnchorPoint(yb::Vec2(0, 0));
    m_menu->setPosition(0, 0);
    addChild(m_menu);

    // The speed beside the fast-forward button, on its far side from recall.
    m_speedLabel = yb::BitmapLabel::create("", GameScene::hudFont, yb::TextHAlignment::Right);
    m_speedLabel->setAnchorPoint(yb::Vec2(1, 0.5f));
    m_speedLabel->setScale(0.6f);
    m_speedLabel->setColor(yb::Color3B::white());
    m_speedLabel->setPosition(m_fastForward->getPositionX() - m_fastForward->getContentSize().width / 2 - 12, y);
    addChild(m_speedLabel);
    show(false);
    return true;
}

void VolleyControls::lastBallLaunched()
{
    m_flown = 0;
}

void VolleyControls::advance(float seconds)
{
    if (m_flown < 0) {
        return;
    }
    m_flown += seconds;
    if (m_flown >= showAfter && m_enabled && !isShown()) {
        show(true);
    }
}

void VolleyControls::turnEnded()
{
    m_flown = -1;
    show(false);
    applySpeed(1);
}

void VolleyControls::pressFastForward()
{
    if (!isShown()) {
        return;
    }
    yb::SoundEngine::instance().playEffect("music/button.wav", false, 1.0f, 0.0f, 1.0f);
    applySpeed(m_speed >= topSpeed ? 1 : m_speed * 2);
    if (m_callbacks.speedChanged) {
        m_callbacks.speedChanged(m_speed);
    }
}

void VolleyControls::pressRecall()
{
    if (!isShown()) {
        return;
    }
    yb::SoundEngine::instance().playEffect("music/button.wav", false, 1.0f, 0.0f, 1.0f);
    if (m_callbacks.recall) {
        m_callbacks.recall();
    }
}

void VolleyControls::setSpeed(int speed)
{
    applySpeed(speed);
}

bool VolleyControls::isShown() const
{
    return m_menu->isVisible();
}

void VolleyControls::onExit()
{
    // The next scene starts at 1, whatever this one was at.
    m_speed = 1;
    yb::Director::instance().setTimeScale(1);
    Node::onExit();
}

void VolleyControls::show(bool shown)
{
    m_menu->setVisible(shown);
    m_speedLabel->setVisible(shown && m_speed > 1);
}

void VolleyControls::applySpeed(int speed)
{
    m_speed = speed;
    yb::Director::instance().setTimeScale(speed);
    m_speedLabel->setString("x" + std::to_string(speed));
    m_speedLabel->setVisible(isShown() && speed > 1);
}
