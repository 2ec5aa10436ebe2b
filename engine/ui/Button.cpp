/*
 * A touchable node that shows a normal, pressed or disabled image and reports touch phases and
 * clicks to callbacks. init registers a listener that routes a touch through touchBegan,
 * touchMoved and touchEnded. m_tracking is true while the press belongs to the button, and
 * m_highlighted drives the look. An enclosing scroll view is told of the touch as well and may
 * take the press over, after which the button reports one Cancelled and stays silent.
 */
#include "ui/Button.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "ui/HitTest.h"
#include "ui/ScrollView.h"

#include <utility>

namespace yb {

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled, ImageSource source)
{
    Button* button = createWith<Button>();
    if (button) {
        button->loadTextures(normal, pressed, disabled, source);
    }
    return button;
}

bool Button::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({ 0.5f, 0.5f });
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch, Event&) { return touchBegan(touch); };
    listener->onMoved = [this](Touch& touch, Event&) { touchMoved(touch); };
    listener->onEnded = [this](Touch& touch, Event&) { touchEnded(touch, false); };
    listener->onCancelled = [this](Touch& touch, Event&) { touchEnded(touch, true); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Button::loadTextures(
    std::string_view normal, std::string_view pressed, std::string_view disabled, ImageSource source)
{
    m_normal = loadImage(normal, source);
    m_pressed = loadImage(pressed, source);
    m_disabled = loadImage(disabled, source);
    setContentSize(m_normal ? m_normal->getContentSize() : Size());
}

void Button::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        // m_tracking is left alone, so a press in progress finishes as Cancelled if the button is
        // still disabled when the touch ends.
        m_highlighted = false;
    }
}

void Button::setPressedZoom(bool enabled, float zoomScale)
{
    m_zoomOnPress = enabled;
    m_zoomScale = zoomScale;
}

bool Button::touchBegan(const Touch& touch)
{
    if (!m_enabled || !isTouchOnNode(*this, touch.location)) {
        return false;
    }
    // A callback may release the button, so a reference is held until the method is done.
    const RefPtr<Button> keepAlive(this);
    m_tracking = true;
    m_highlighted = true;
    m_scroll = enclosingScrollView(*this);
    if (m_scroll) {
        m_scroll->interceptTouch(TouchPhase::Began, touch);
    }
    report(TouchEventType::Began);
    return true;
}

void Button::touchMoved(const Touch& touch)
{
    const RefPtr<Button> keepAlive(this);
    // A local copy, because onExit clears m_scroll and could run during the call below.
    const RefPtr<ScrollView> scroll = m_scroll;
    const bool takenOver = scroll && scroll->interceptTouch(TouchPhase::Moved, touch);
    // Checked after forwarding: once the scroll view has taken over, it still receives the moves
    // although the button no longer reports them.
    if (!m_tracking) {
        return;
    }
    if (takenOver) {
        m_tracking = false;
        m_highlighted = false;
        report(TouchEventType::Cancelled);
        return;
    }
    m_highlighted = m_enabled && isTouchOnNode(*this, touch.location);
    report(TouchEventType::Moved);
}

void Button::touchEnded(const Touch& touch, bool cancelled)
{
    const RefPtr<Button> keepAlive(this);
    const RefPtr<ScrollView> scroll = std::exchange(m_scroll, nullptr);
    if (scroll) {
        scroll->interceptTouch(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, touch);
    }
    if (!m_tracking) {
        return;
    }
    // A release outside the button, or on a disabled one, is reported as Cancelled and gives no
    // click.
    const bool inside = !cancelled && m_enabled && isTouchOnNode(*this, touch.location);
    m_tracking = false;
    m_highlighted = false;
    report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
    const ClickCallback click = m_clickCallback;
    if (inside && click) {
        click(this);
    }
}

void Button::report(TouchEventType type)
{
    // A copy, so a callback may replace the button's callbacks while it runs.
    const TouchCallback callback = m_touchCallback;
    if (callback) {
        callback(this, type);
    }
}

void Button::onExit()
{
    // The touch's end will not reach a button off stage; let its scroll view go.
    if (const RefPtr<ScrollView> scroll = std::exchange(m_scroll, nullptr)) {
        scroll->interceptTouch(TouchPhase::Cancelled, Touch {});
    }
    // No event is reported here; a late touchEnded finds m_tracking false and returns.
    m_tracking = false;
    m_highlighted = false;
    Node::onExit();
}

Sprite* Button::currentLook() const
{
    // m_bright affects the look alone, as touches go by m_enabled. Without a disabled image the
    // normal one stands in.
    if (!m_enabled || !m_bright) {
        return m_disabled ? m_disabled.get() : m_normal.get();
    }
    if (m_highlighted && m_pressed) {
        return m_pressed.get();
    }
    return m_normal.get();
}

void Button::draw(const DrawContext& context)
{
    Sprite* look = currentLook();
    if (!look) {
        return;
    }
    // The zoom scale is an increment: 0.1 draws the pressed image at 1.1 times its size.
    drawImageCentred(*look, context, getContentSize(), m_highlighted && m_zoomOnPress ? 1 + m_zoomScale : 1);
}

} // namespace yb
