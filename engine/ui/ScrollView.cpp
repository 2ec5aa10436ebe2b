#include "ui/ScrollView.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "ui/HitTest.h"

#include <algorithm>
#include <cmath>

namespace yb {

namespace {

// Weight of the newest frame in the smoothed drag velocity.
constexpr float velocitySmoothing = 0.7f;

} // namespace

ScrollView* ScrollView::create()
{
    return createWith<ScrollView>();
}

bool ScrollView::init()
{
    if (!Layer::init()) {
        return false;
    }
    m_container = Node::create();
    // The call names Node because this class's own addChild() would put the container inside
    // itself.
    Node::addChild(m_container);
    // An axis starts with bounce on, so it is switched off here to make it opt-in for the view.
    setBounceEnabled(false);
    refit(getContentSize());

    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch, Event&) {
        if (!m_touchEnabled || !containsWorldPoint(touch.location)) {
            return false;
        }
        touchBegan(touch);
        return true;
    };
    listener->onMoved = [this](Touch& touch, Event&) { touchMoved(touch); };
    listener->onEnded = [this](Touch&, Event&) { touchEnded(); };
    listener->onCancelled = [this](Touch&, Event&) { touchEnded(); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    return true;
}

void ScrollView::setDirection(Direction direction)
{
    m_direction = direction;
}

void ScrollView::setInnerContainerSize(Size size)
{
    refit(size);
}

Size ScrollView::getInnerContainerSize() const
{
    return m_container->getContentSize();
}

void ScrollView::setContentSize(Size size)
{
    Layer::setContentSize(size);
    // Before init() has created the container a size is only stored; init() then calls refit()
    // itself.
    if (m_container) {
        refit(m_container->getContentSize());
    }
}

void ScrollView::refit(Size innerSize)
{
    const Size view = getContentSize();
    // The container is never smaller than the view, so the minimum offsets below are never above 0
    // and a short content cannot scroll.
    const Size inner(std::max(innerSize.width, view.width), std::max(innerSize.height, view.height));
    // Read before the range changes, so that the distance from the top survives. For a view 100
    // high with content 300 high, the range is -200..0 and -200 shows the top. At -150 the gap is
    // 50; if the content grows to 400, the minimum becomes -300 and the position -250.
    const float gapBelowTop = m_y.position() - m_y.minimum();
    m_container->setContentSize(inner);
    m_x.setRange(view.width - inner.width, 0, view.width);
    m_y.setRange(view.height - inner.height, 0, view.height);
    // The jumps clamp into the new range and also end any glide or timed scroll.
    m_x.jumpTo(m_x.position());
    m_y.jumpTo(m_y.minimum() + gapBelowTop);
    applyPosition();
}

void ScrollView::addChild(Node* child)
{
    m_container->addChild(child);
}

void ScrollView::addChild(Node* child, int localZ)
{
    m_container->addChild(child, localZ);
}

void ScrollView::addChild(Node* child, int localZ, int tag)
{
    m_container->addChild(child, localZ, tag);
}

void ScrollView::addChild(Node* child, int localZ, std::string_view name)
{
    m_container->addChild(child, localZ, name);
}

void ScrollView::setBounceEnabled(bool enabled)
{
    m_x.setBounceEnabled(enabled);
    m_y.setBounceEnabled(enabled);
}

void ScrollView::setInertiaEnabled(bool enabled)
{
    m_x.setInertiaEnabled(enabled);
    m_y.setInertiaEnabled(enabled);
}

void ScrollView::scrollToTop(float seconds, bool attenuated)
{
    m_y.scrollTo(m_y.minimum(), seconds, attenuated);
    // Needed at once because a duration of zero or less makes the axis jump instead of waiting for
    // update().
    applyPosition();
}

void ScrollView::scrollToBottom(float seconds, bool attenuated)
{
    m_y.scrollTo(m_y.maximum(), seconds, attenuated);
    applyPosition();
}

void ScrollView::jumpToTop()
{
    m_y.jumpTo(m_y.minimum());
    applyPosition();
}

void ScrollView::jumpToBottom()
{
    m_y.jumpTo(m_y.maximum());
    applyPosition();
}

void ScrollView::jumpToShow(const Node& descendant)
{
    // The descendant's box in the view's own space, where the window is (0, 0, size).
    const Rect box = (worldToNodeTransform() * descendant.nodeToWorldTransform()).boundsOf(descendant.getContentSize());
    const Size window = getContentSize();
    // The shift that brings [low, high] into [0, length]; a box too long for
    // the window shows its start: the left end, or the top.
    const auto shift = [](float low, float high, float length, bool fromHigh) {
        if (high - low > length) {
            return fromHigh ? length - high : -low;
        }
        if (high > length) {
            return length - high;
        }
        return low < 0 ? -low : 0.0f;
    };
    if (scrollsX()) {
        m_x.jumpTo(m_x.position() + shift(box.minX(), box.maxX(), window.width, false));
    }
    if (scrollsY()) {
        m_y.jumpTo(m_y.position() + shift(box.minY(), box.maxY(), window.height, true));
    }
    applyPosition();
}

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const
{
    return isTouchOnNode(*this, worldPoint);
}

// The result says whether this view treats the touch as a drag. It is false at the start, turns
// true once a move passes the threshold, and at the end repeats whether a drag was under way.
bool ScrollView::interceptTouch(TouchPhase phase, const Touch& touch)
{
    switch (phase) {
    case TouchPhase::Began:
        if (m_touchEnabled) {
            touchBegan(touch);
        }
        return false;
    case TouchPhase::Moved:
        return touchMoved(touch);
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        break;
    }
    // Saved first, since touchEnded() clears the flag.
    const bool wasDragging = m_dragging;
    touchEnded();
    return wasDragging;
}

void ScrollView::touchBegan(const Touch& touch)
{
    m_tracking = true;
    m_dragging = false;
    m_touchStart = touch.location;
    m_velocity = {};
    // Starting point for the speed that update() measures, so movement from before the touch does
    // not count.
    m_lastFramePosition = m_container->getPosition();
    // Both axes are held whatever the direction, and touchEnded() releases both.
    m_x.grab();
    m_y.grab();
}

bool ScrollView::touchMoved(const Touch& touch)
{
    if (!m_tracking) {
        return false;
    }
    Vec2 delta = localDelta(touch.previousLocation, touch.location);
    if (!m_dragging) {
        const Vec2 travelled = localDelta(m_touchStart, touch.location);
        // Only axes that scroll count towards the threshold, so a sideways swipe does not start a
        // drag in a vertical view.
        const float along
            = std::max(scrollsX() ? std::fabs(travelled.x) : 0.0f, scrollsY() ? std::fabs(travelled.y) : 0.0f);
        if (along <= dragThreshold) {
            return false;
        }
        // The content catches up with the finger at once, so it stays under it.
        m_dragging = true;
        delta = travelled;
    }
    if (scrollsX()) {
        m_x.drag(delta.x);
    }
    if (scrollsY()) {
        m_y.drag(delta.y);
    }
    applyPosition();
    return true;
}

void ScrollView::touchEnded()
{
    // Makes a second call harmless, for example from onExit() after the touch has already ended.
    if (!m_tracking) {
        return;
    }
    // A touch that never became a drag releases with no speed, so a tap stops a glide without
    // starting another.
    const Vec2 velocity = m_dragging ? m_velocity : Vec2();
    m_tracking = false;
    m_dragging = false;
    m_x.release(scrollsX() ? velocity.x : 0);
    m_y.release(scrollsY() ? velocity.y : 0);
    applyPosition();
}

Vec2 ScrollView::localDelta(Vec2 fromWorld, Vec2 toWorld) const
{
    // Subtracting two converted points cancels the view's position and leaves its scale and
    // rotation: in a view scaled by 2, 10 world units become 5.
    return convertToNodeSpace(toWorld) - convertToNodeSpace(fromWorld);
}

void ScrollView::update(float dt)
{
    if (dt <= 0) {
        return;
    }
    if (m_tracking) {
        const Vec2 position = m_container->getPosition();
        // Uses the container's movement, not the finger's, so resistance past an end lowers the
        // speed too. From rest, a steady 100 units a second reads as 70 after one frame and 91
        // after two; a finger that stops lets the value fade just as quickly.
        m_velocity = (position - m_lastFramePosition) / dt * velocitySmoothing + m_velocity * (1 - velocitySmoothing);
        m_lastFramePosition = position;
        return;
    }
    if (isScrolling()) {
        m_x.step(dt);
        m_y.step(dt);
        applyPosition();
    }
}

void ScrollView::applyPosition()
{
    m_container->setPosition(m_x.position(), m_y.position());
}

void ScrollView::visit(
    Renderer& renderer, const Affine& parentTransform, std::uint8_t parentOpacity, Color3B parentColor)
{
    if (!m_clipping || !isVisible()) {
        Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // The clip surrounds the whole visit, so it applies to the container's children as well. Each
    // push needs the pop below, or the clip would remain for whatever is drawn next.
    renderer.pushClip((parentTransform * nodeToParentTransform()).boundsOf(getContentSize()));
    Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.popClip();
}

void ScrollView::onExit()
{
    // A touch cut short by leaving the stage must not leave the content held.
    touchEnded();
    Layer::onExit();
}

} // namespace yb
