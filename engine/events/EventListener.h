#pragma once

#include "base/Ref.h"
#include "events/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace yb {

class Node;

/// A registered interest in one type of event. Listeners are reference
/// counted; the dispatcher retains them while registered and while one of
/// their callbacks runs, so a callback may remove its listener or its node.
class EventListener : public Ref {
public:
    [[nodiscard]] Event::Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// The node whose place in the tree orders this listener, or null for a
    /// fixed-priority listener. Non-owning; cleared when the node is cleaned up.
    [[nodiscard]] Node* getSceneGraphNode() const { return m_node; }
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }

    /// Delivers a non-touch event (the dispatcher retains the listener meanwhile).
    virtual void handle(Event& event) = 0;

protected:
    explicit EventListener(Event::Type type)
        : m_type(type)
    {
    }

private:
    friend class EventDispatcher;
    Event::Type m_type;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    /// Registration order, which breaks ties between equal places.
    std::uint64_t m_order = 0;
    bool m_enabled = true;
    bool m_registered = false;
    /// Set while the node is off stage (or its listeners are paused).
    bool m_paused = false;
};

/// One-touch listener. onBegan claims the touch by returning true; only a
/// claimed touch brings its moves and its end. With swallowing on, a claimed
/// touch reaches no listener after this one.
class TouchListener : public EventListener {
public:
    /// A new listener owned by the frame's pool until it is registered.
    static TouchListener* create();

    std::function<bool(Touch&, Event&)> onBegan;
    std::function<void(Touch&, Event&)> onMoved;
    std::function<void(Touch&, Event&)> onEnded;
    std::function<void(Touch&, Event&)> onCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }

    void handle(Event&) override { }

private:
    TouchListener()
        : EventListener(Event::Type::Touch)
    {
    }
    bool m_swallow = false;
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();

    std::function<void(KeyCode, Event&)> onPressed;
    std::function<void(KeyCode, Event&)> onReleased;

    void handle(Event& event) override;

private:
    KeyListener()
        : EventListener(Event::Type::Keyboard)
    {
    }
};

/// Listens for custom events of one name.
class CustomListener : public EventListener {
public:
    static CustomListener* create(std::string name, std::function<void(CustomEvent&)> callback);
    [[nodiscard]] const std::string& getEventName() const { return m_name; }

    void handle(Event& event) override;

private:
    CustomListener(std::string name, std::function<void(CustomEvent&)> callback);
    std::string m_name;
    std::function<void(CustomEvent&)> m_callback;
};

} // namespace yb
