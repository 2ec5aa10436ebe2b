#pragma once

#include "base/RefPtr.h"
#include "events/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace yb {

class EventListener;
class Node;

/// Delivers touches, keys, custom events and physics contacts to listeners.
///
/// Order: fixed priorities below 0 (lowest first), then scene-graph
/// listeners top-most first (reverse drawing order), then fixed priorities
/// above 0 (lowest first); equal places keep registration order. A
/// scene-graph listener hears events only while its node is on stage and
/// not paused; it is dropped when the node is cleaned up.
///
/// Touch: one touch at a time. Began is offered in that order until a
/// listener claims it; a swallowing claimer ends the offer. Moves and the
/// end go to every listener that claimed the touch. A Began while a touch
/// is down cancels that touch first.
///
/// A listener removed, disabled or paused during a dispatch hears nothing
/// more of it. The listener and its node are retained while its callback runs.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers (retains) a listener ordered by `node`'s place in the tree
    /// (non-owning; the node's cleanup removes the listener).
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers (retains) a listener with a fixed priority (not 0).
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    /// Drops every listener of the node (and, if asked, of its descendants).
    void removeListenersForNode(Node* node, bool recursive);
    void removeAllListeners();

    void pauseListenersForNode(Node* node, bool recursive);
    void resumeListenersForNode(Node* node, bool recursive);

    /// Touch input from the platform, in design units.
    void dispatchTouch(TouchPhase phase, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    /// Delivers a non-touch event to the listeners of its type (the physics
    /// world sends contacts this way).
    void dispatchEvent(Event& event);

    /// Whether a listener of `type` that can hear now is ordered by `subtree`
    /// or a node inside it.
    [[nodiscard]] bool hasSceneGraphListener(Event::Type type, const Node& subtree) const;

    /// False while touch and key input is disabled (e.g. a test harness
    /// freezing input); custom events and contacts still go through.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

private:
    using ListenerList = std::vector<RefPtr<EventListener>>;

    /// The listeners of `type` that may hear an event now, in delivery
    /// order, retained so that callbacks may remove any of them.
    [[nodiscard]] ListenerList orderedListeners(Event::Type type) const;
    void beginTouch(Vec2 location);
    /// Moves, ends or cancels the claimed touch.
    void continueTouch(TouchPhase phase, Vec2 location);
    void setPaused(Node* node, bool recursive, bool paused);
    /// Registered, enabled and, for a scene-graph listener, on stage and not paused.
    [[nodiscard]] static bool canHear(const EventListener& listener);

    ListenerList m_listeners;
    ListenerList m_touchClaimers;
    Touch m_touch;
    std::uint64_t m_registrations = 0;
    bool m_touchActive = false;
    bool m_enabled = true;
};

} // namespace yb
