#include "events/EventDispatcher.h"

#include "base/Assert.h"
#include "events/EventListener.h"
#include "scene/Node.h"

#include <algorithm>

namespace yb {
namespace {

/// The node's place in drawing order as a key that compares like the
/// drawing: one entry per level from the root, and at the end the node
/// itself, which is drawn after its children below z 0 and before the rest.
std::vector<int> drawingKey(const Node& node)
{
    const auto belowZero = [](const Node& parent) {
        const auto& children = parent.getChildren();
        return static_cast<int>(
            std::count_if(children.begin(), children.end(), [](const Node* c) { return c->getLocalZOrder() < 0; }));
    };
    // Built from the node up to the root and reversed at the end. Take a root with child A at z -1
    // and child B at z 0, both without children: A gets {0, 0}, the root {1} and B {2, 0}, which
    // compare in the order A, root, B.
    std::vector<int> key { belowZero(node) };
    for (const Node* n = &node; const Node* parent = n->getParent(); n = parent) {
        const auto& siblings = parent->getChildren();
        const int index = static_cast<int>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
        // Children from the first non-negative z onwards move up by one, which leaves the number
        // belowZero(*parent) free for the parent itself. This relies on the child list holding the
        // children below zero first.
        key.push_back(index < belowZero(*parent) ? index : index + 1);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

bool isAncestorOrSelf(const Node* ancestor, const Node* node)
{
    for (; node; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    removeAllListeners();
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    YB_ASSERT(listener && node, "a scene-graph listener needs a listener and a node");
    YB_ASSERT(!listener || !listener->m_registered, "listener registered twice");
    if (!listener || !node || listener->m_registered) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A node that is not yet running starts its listener paused; resumeListenersForNode has to
    // clear the flag before anything is heard.
    listener->m_paused = !node->isRunning();
    listener->m_order = ++m_registrations;
    listener->m_registered = true;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority)
{
    YB_ASSERT(listener != nullptr, "a null listener");
    YB_ASSERT(priority != 0, "fixed priority 0 is the scene graph's");
    YB_ASSERT(!listener || !listener->m_registered, "listener registered twice");
    if (!listener || priority == 0 || listener->m_registered) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_paused = false;
    listener->m_order = ++m_registrations;
    listener->m_registered = true;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener)
{
    if (!listener || !listener->m_registered) {
        return;
    }
    // Unregistered first: the erase may drop the last reference.
    listener->m_registered = false;
    listener->m_node = nullptr;
    // Erasing keeps the rest in registration order, on which the tie-breaking rests. A claim on
    // the current touch stays in m_touchClaimers, where canHear passes over the listener while it
    // is unregistered.
    std::erase(m_listeners, RefPtr<EventListener>(listener));
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive)
{
    // Collected first because removeListener erases from m_listeners, which would invalidate a
    // loop running over it.
    ListenerList doomed;
    for (const auto& listener : m_listeners) {
        const Node* owner = listener->m_node;
        if (owner && (owner == node || (recursive && isAncestorOrSelf(node, owner)))) {
            doomed.push_back(listener);
        }
    }
    for (const auto& listener : doomed) {
        removeListener(listener.get());
    }
}

void EventDispatcher::removeAllListeners()
{
    // The swap empties the member list at once, while the local one keeps the listeners alive
    // until their fields and the touch state are reset.
    ListenerList all;
    all.swap(m_listeners);
    for (const auto& listener : all) {
        listener->m_registered = false;
        listener->m_node = nullptr;
    }
    // A touch in progress ends here without onCancelled; its later moves and end are ignored
    // because no touch is active.
    m_touchClaimers.clear();
    m_touchActive = false;
}

void EventDispatcher::pauseListenersForNode(Node* node, bool recursive)
{
    setPaused(node, recursive, true);
}

void EventDispatcher::resumeListenersForNode(Node* node, bool recursive)
{
    setPaused(node, recursive, false);
}

void EventDispatcher::setPaused(Node* node, bool recursive, bool paused)
{
    for (const auto& listener : m_listeners) {
        const Node* owner = listener->m_node;
        // Fixed-priority listeners have no owner node, so pausing never reaches them.
        if (owner && (owner == node || (recursive && isAncestorOrSelf(node, owner)))) {
            listener->m_paused = paused;
        }
    }
}

bool EventDispatcher::canHear(const EventListener& listener)
{
    if (!listener.m_registered || !listener.m_enabled) {
        return false;
    }
    // Both tests are needed for a scene-graph listener: the flag can be set while the node is
    // running, and the node can stop running without the flag being set here.
    return !listener.m_node || (!listener.m_paused && listener.m_node->isRunning());
}

bool EventDispatcher::hasSceneGraphListener(Event::Type type, const Node& subtree) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [&](const RefPtr<EventListener>& listener) {
        return listener->m_type == type && listener->m_node && canHear(*listener)
            && isAncestorOrSelf(&subtree, listener->m_node);
    });
}

EventDispatcher::ListenerList EventDispatcher::orderedListeners(Event::Type type) const
{
    ListenerList before;
    std::vector<std::pair<std::vector<int>, RefPtr<EventListener>>> graph;
    ListenerList after;
    for (const auto& listener : m_listeners) {
        if (listener->m_type != type || !canHear(*listener)) {
            continue;
        }
        if (listener->m_node) {
            graph.emplace_back(std::vector<int>(), listener);
        } else {
            (listener->m_fixedPriority < 0 ? before : after).push_back(listener);
        }
    }
    // m_listeners is in registration order, so stable sorts keep it for ties.
    const auto byPriority = [](const auto& a, const auto& b) { return a->m_fixedPriority < b->m_fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Keys serve only to compare listeners with each other, so a single one is spared the walk up
    // the tree.
    if (graph.size() > 1) {
        for (auto& [key, listener] : graph) {
            key = drawingKey(*listener->m_node);
        }
        // Top-most first: the reverse of drawing order.
        std::stable_sort(graph.begin(), graph.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    ListenerList ordered = std::move(before);
    for (auto& entry : graph) {
        ordered.push_back(std::move(entry.second));
    }
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 location)
{
    // Input arriving while disabled is dropped, not queued. A touch whose end was dropped stays
    // active, so the next Began cancels it first.
    if (!m_enabled) {
        return;
    }
    if (phase == TouchPhase::Began) {
        beginTouch(location);
    } else {
        continueTouch(phase, location);
    }
}

void EventDispatcher::beginTouch(Vec2 location)
{
    if (m_touchActive) {
        // Cancelling at the last known location gives the claimers a delta of zero, and it clears
        // the old claims before the new touch is stored.
        continueTouch(TouchPhase::Cancelled, m_touch.location);
    }
    m_touch = Touch { location, location, location };
    m_touchActive = true;
    m_touchClaimers.clear();
    Event event(Event::Type::Touch);
    for (const auto& listener : orderedListeners(Event::Type::Touch)) {
        if (!canHear(*listener)) {
            continue; // removed, disabled or paused by an earlier callback
        }
        // Holds the node through the callback, which may remove it from the tree; for a
        // fixed-priority listener this is an empty handle.
        const RefPtr<Node> node(listener->m_node);
        auto& touchListener = static_cast<TouchListener&>(*listener);
        // Copies: a callback may replace itself, or be removed, while it runs.
        const auto began = touchListener.onBegan;
        // Each listener gets its own copy, so changes made by one callback do not reach the next
        // listener or m_touch.
        Touch touch = m_touch;
        if (began && began(touch, event)) {
            // The claim is recorded before isStopped is checked, so a listener that returns true
            // and also stops the event still receives the moves and the end.
            m_touchClaimers.push_back(listener);
            if (touchListener.isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::continueTouch(TouchPhase phase, Vec2 location)
{
    if (!m_touchActive) {
        return; // a move or an end without a touch down
    }
    // The order matters for getDelta: after a touch at (10, 10) moves to (14, 10), the previous
    // location is (10, 10) and the delta (4, 0).
    m_touch.previousLocation = m_touch.location;
    m_touch.location = location;
    // A callback may start another touch or remove all listeners, either of which changes
    // m_touchClaimers, so the loop runs over a copy.
    ListenerList claimers = m_touchClaimers;
    // For an end or a cancel the state is reset before the callbacks run, so one that starts a new
    // touch finds none active and its claims are not wiped afterwards.
    if (phase != TouchPhase::Moved) {
        m_touchClaimers.clear();
        m_touchActive = false;
    }
    Event event(Event::Type::Touch);
    for (const auto& listener : claimers) {
        // A claimer paused during a move only misses that move; its claim remains, and it hears
        // later ones once resumed.
        if (!canHear(*listener)) {
            continue;
        }
        const RefPtr<Node> node(listener->m_node);
        auto& touchListener = static_cast<TouchListener&>(*listener);
        const auto callback = phase == TouchPhase::Moved ? touchListener.onMoved
            : phase == TouchPhase::Ended                 ? touchListener.onEnded
                                                         : touchListener.onCancelled;
        Touch touch = m_touch;
        if (callback) {
            callback(touch, event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed)
{
    // The switch is tested here and not in dispatchEvent, which is why events sent straight there
    // ignore it.
    if (!m_enabled) {
        return;
    }
    KeyEvent event(key, pressed);
    dispatchEvent(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData)
{
    CustomEvent event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::dispatchEvent(Event& event)
{
    YB_ASSERT(event.getType() != Event::Type::Touch, "touches go through dispatchTouch");
    // Touches need the claim bookkeeping of beginTouch, and TouchListener::handle does nothing.
    if (event.getType() == Event::Type::Touch) {
        return;
    }
    // Custom events go to every custom listener able to hear them; the match by name happens in
    // CustomListener::handle.
    for (const auto& listener : orderedListeners(event.getType())) {
        if (!canHear(*listener)) {
            continue;
        }
        const RefPtr<Node> node(listener->m_node);
        listener->handle(event);
        if (event.isStopped()) {
            break;
        }
    }
}

} // namespace yb
