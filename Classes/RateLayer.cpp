#include "RateLayer.h"

#include "MenuWidgets.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"

namespace actions = yb::actions;

namespace {

/// Where star 1 stands, as a part of the panel's width, and the step to the
/// next star as a part of a star's width.
constexpr double firstStarX = 0.164;
// Below 1, so neighbouring star pictures overlap by about a tenth of their width.
constexpr double starStep = 0.89;
constexpr double starHeight = 0.725;
/// Stars 4 and 5 stand this much closer.
constexpr double lastStarsNudge = 2;

/// One cycle of a star that lights `lit` seconds after the first: every
/// cycle lasts 1.2 s, so the stars stay in step and go dark together.
yb::Action* starCycle(float lit)
{
    // Waiting, fading in, staying lit and fading out add up to lit + 0.2 + (0.8 - lit) + 0.2 = 1.2
    // s. The value of lit must not exceed 0.8, or the middle delay turns negative; the largest in
    // use is 0.6.
    constexpr float fade = 0.2f;
    constexpr float shown = 0.8f;
    yb::Action* light
        = actions::sequence({ actions::fadeIn(fade), actions::delay(shown - lit), actions::fadeOut(fade) });
    return actions::repeatForever(lit > 0 ? actions::sequence({ actions::delay(lit), light }) : light);
}

} // namespace

RateLayer* RateLayer::create()
{
    return createWith<RateLayer>();
}

bool RateLayer::init()
{
    if (!InGameDialog::init()) {
        return false;
    }
    addCover(230);
    m_panel = menus::fileSprite("ui/rateframe.png");
    m_panel->setPosition(m_visibleSize.width / 2, partOf(0.5, m_visibleSize.height));
    addStars();
    addButtons();
    addChild(m_panel, 0);
    animate();
    return true;
}

void RateLayer::addStars()
{
    const yb::Size frame = m_panel->getContentSize();
    // All stars are made before any is placed, because the spacing needs the first one's width.
    for (int i = 0; i < starCount; ++i) {
        m_stars[i] = menus::fileSprite("ui/goldstar.png");
    }
    const double starWidth = m_stars[0]->getContentSize().width;
    for (int i = 0; i < starCount; ++i) {
        // With a panel 1000 wide and stars 100 wide, star 1 stands at 164, star 3 at 164 + 178 =
        // 342 and star 4 at 164 + 267 - 2 = 429.
        const double x = firstStarX * frame.width + i * starStep * starWidth - (i >= 3 ? lastStarsNudge : 0);
        m_stars[i]->setPosition(static_cast<float>(x), partOf(starHeight, frame.height));
        m_panel->addChild(m_stars[i]);
    }
}

void RateLayer::addButtons()
{
    const yb::Size frame = m_panel->getContentSize();
    m_handButton = yb::Button::create("ui/rate_hand.png", "ui/rate_hand.png", "ui/rate_hand.png");
    m_handButton->setPosition(frame.width, partOf(0.55, frame.height));
    // The handlers hold the dialog without owning it; the buttons sit in its own tree.
    menus::onTouchEnded(*m_handButton, [this] { onHand(); });
    m_panel->addChild(m_handButton);

    m_rateButton = yb::Button::create("ui/btn_rate.png", "ui/btn_rate_pressed.png", "ui/btn_rate.png");
    m_rateButton->setPosition(frame.width / 2, partOf(0.2, frame.height));
    menus::onTouchEnded(*m_rateButton, [this] { onRate(); });
    m_panel->addChild(m_rateButton);

    m_closeButton = yb::Button::create("ui/rate_close.png", "ui/rate_close.png", "ui/rate_close.png");
    m_closeButton->setPosition(partOf(0.92, frame.width), partOf(0.9, frame.height));
    menus::onTouchEnded(*m_closeButton, [this] { onClose(); });
    m_panel->addChild(m_closeButton);
}

void RateLayer::animate()
{
    // Star 1 is always lit; each further star lights 0.2 s after the one before.
    for (int i = 1; i < starCount; ++i) {
        // Index 1 starts at once and index 4 after 0.6 s.
        m_stars[i]->runAction(starCycle(0.2f * static_cast<float>(i - 1)));
    }
    m_handButton->runAction(
        actions::repeatForever(actions::sequence({ actions::fadeIn(0.8f), actions::fadeOut(0.8f) })));
}

void RateLayer::stopActions()
{
    m_handButton->stopAllActions();
    // Stopping can leave the hand at any opacity, so it is hidden outright.
    m_handButton->setVisible(false);
    for (int i = 1; i < starCount; ++i) {
        m_stars[i]->stopAllActions();
        m_stars[i]->setVisible(true);
        // A star stopped in mid-fade keeps its opacity, which setVisible does not change; this
        // very short fade brings it to full. Star 1 never had an action, so the loop skips it.
        m_stars[i]->runAction(actions::fadeIn(0.01f));
    }
}

void RateLayer::onHand()
{
    yb::log("rateHand is clicked");
    menus::playClick();
    stopActions();
}

void RateLayer::onRate()
{
    yb::log("rateusBtn is clicked");
    // Stored for good before the store's review page sends the app to the
    // background, where it may be killed: the prompt must not come back.
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::hasRated, 1);
    static_cast<void>(store.flush());
    SDKManager::GetIsPraise();
    menus::playClick();
    removeFromParent();
}

// Stores nothing, so "hasRated" keeps its value.
void RateLayer::onClose()
{
    yb::log("closeRate is clicked");
    menus::playClick();
    removeFromParent();
}

yb::Node* RateLayer::focusBackWidget() const
{
    return m_closeButton;
}
