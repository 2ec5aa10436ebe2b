#include "ui/FocusNavigator.h"

#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/FocusRing.h"
#include "ui/FocusScope.h"
#include "ui/HitTest.h"
#include "ui/ScrollView.h"

#include <algorithm>

namespace yb {
namespace {

/// Before every listener of the scene graph.
constexpr int navigatorPriority = -1000;

Vec2 directionOf(KeyCode key)
{
    switch (key) {
    case KeyCode::Left:
        return { -1, 0 };
    case KeyCode::Right:
        return { 1, 0 };
    case KeyCode::Up:
        return { 0, 1 };
    default:
        return { 0, -1 };
    }
}

EventDispatcher& dispatcher()
{
    return Director::instance().getEventDispatcher();
}

} // namespace

FocusNavigator::FocusNavigator()
    : m_keys(KeyListener::create())
    , m_touches(TouchListener::create())
    , m_ring(FocusRing::create([this] { return shownFocus(); }))
{
    m_keys->onPressed = [this](KeyCode key, Event& event) {
        if (keyPressed(key)) {
            m_taken.insert(key);
            event.stopPropagation();
        }
    };
    m_keys->onReleased = [this](KeyCode key, Event& event) {
        if (m_taken.erase(key) > 0) {
            event.stopPropagation();
        }
    };
    m_touches->onBegan = [this](Touch&, Event&) {
        if (!m_tapping) {
            m_shown = false;
        }
        return false;
    };
    dispatcher().addListenerWithFixedPriority(m_keys.get(), navigatorPriority);
    dispatcher().addListenerWithFixedPriority(m_touches.get(), navigatorPriority);
    Director::instance().setOverlay(m_ring.get());
}

FocusNavigator::~FocusNavigator()
{
    dispatcher().removeListener(m_keys.get());
    dispatcher().removeListener(m_touches.get());
    if (Director::instance().getOverlay() == m_ring.get()) {
        Director::instance().setOverlay(nullptr);
    }
}

Size FocusNavigator::visibleSize() const
{
    return Director::instance().getVisibleSize();
}

FocusScan FocusNavigator::scan() const
{
    Scene* scene = Director::instance().getRunningScene();
    return scene ? FocusScan::of(*scene, visibleSize()) : FocusScan {};
}

Node* FocusNavigator::shownFocus()
{
    return m_shown ? focus() : nullptr;
}

Node* FocusNavigator::focus()
{
    return focusIn(scan());
}

Node* FocusNavigator::focusIn(const FocusScan& scan)
{
    forgetGone();
    for (const auto& [root, widget] : m_memory) {
        if (root.get() == scan.root && scan.contains(widget.get())) {
            return widget.get();
        }
    }
    Node* first = scan.initial();
    setFocus(scan, first);
    return first;
}

void FocusNavigator::setFocus(const FocusScan& scan, Node* widget)
{
    if (scan.root == nullptr) {
        return;
    }
    const auto entry = std::find_if(
        m_memory.begin(), m_memory.end(), [&](const auto& remembered) { return remembered.first.get() == scan.root; });
    if (entry != m_memory.end() && entry->second.get() == widget) {
        return;
    }
    if (entry != m_memory.end()) {
        entry->second = widget;
    } else {
        m_memory.emplace_back(scan.root, widget);
    }
    if (widget != nullptr) {
        // For scripts and people reading the log: where the focus went.
        const Vec2 centre = FocusScan::centreOf(*widget);
        logTagged("focus", "on %.0f %.0f", centre.x, centre.y);
    }
    if (ScrollView* scroll = widget ? enclosingScrollView(*widget) : nullptr) {
        scroll->jumpToShow(*widget);
    }
}

void FocusNavigator::forgetGone()
{
    std::erase_if(m_memory, [](const auto& remembered) { return !remembered.first->isRunning(); });
}

bool FocusNavigator::keyPressed(KeyCode key)
{
    const FocusScan now = scan();
    if (now.root == nullptr) {
        return false;
    }
    const bool ownsKeys = now.modal || !dispatcher().hasSceneGraphListener(Event::Type::Keyboard, *now.root);
    switch (key) {
    case KeyCode::Tab:
    case KeyCode::BackTab:
        if (now.widgets.empty()) {
            return false;
        }
        if (!reveal()) {
            setFocus(now, now.step(focusIn(now), key == KeyCode::Tab ? 1 : -1));
        }
        return true;
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
        if (!ownsKeys || now.widgets.empty()) {
            // The screen's own use of the arrows (aiming) takes over from the focus.
            m_shown = m_shown && ownsKeys;
            return false;
        }
        return moveBy(now, key);
    case KeyCode::Enter:
    case KeyCode::Space:
        if (m_shown) {
            return press(now);
        }
        return ownsKeys && !now.widgets.empty() && reveal();
    case KeyCode::Back:
    case KeyCode::Pause:
        return pressBack(now, key);
    default:
        return false;
    }
}

bool FocusNavigator::reveal()
{
    return !std::exchange(m_shown, true);
}

bool FocusNavigator::moveBy(const FocusScan& scan, KeyCode key)
{
    if (reveal()) {
        return true;
    }
    if (Node* from = focusIn(scan)) {
        if (Node* next = scan.neighbour(*from, directionOf(key))) {
            setFocus(scan, next);
        }
    }
    return true;
}

bool FocusNavigator::press(const FocusScan& scan)
{
    Node* widget = focusIn(scan);
    if (widget == nullptr) {
        return false;
    }
    tap(*widget);
    return true;
}

bool FocusNavigator::pressBack(const FocusScan& scan, KeyCode key)
{
    if (scan.scope == nullptr || (key == KeyCode::Pause && scan.modal)) {
        return false;
    }
    Node* back = scan.scope->focusBackWidget();
    if (back == nullptr || !FocusScan::isPressable(*back, visibleSize())) {
        return false;
    }
    tap(*back);
    // Keys are in use: the screen it leads to shows its focus at once.
    m_shown = true;
    return true;
}

void FocusNavigator::tap(Node& widget)
{
    const RefPtr<Node> keepAlive(&widget);
    if (ScrollView* scroll = enclosingScrollView(widget)) {
        scroll->jumpToShow(widget);
    }
    const Vec2 centre = FocusScan::centreOf(widget);
    m_tapping = true;
    dispatcher().dispatchTouch(TouchPhase::Began, centre);
    dispatcher().dispatchTouch(TouchPhase::Ended, centre);
    m_tapping = false;
}

} // namespace yb
