/*
 * Creates listeners that belong to the frame's pool and narrows each delivered event to its
 * concrete class before calling the stored callback.
 */
#include "events/EventListener.h"

namespace yb {

TouchListener* TouchListener::create()
{
    // Starts with one reference, which autorelease hands to the pool; a listener not registered or
    // retained by the end of the frame is gone.
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

KeyListener* KeyListener::create()
{
    auto* listener = new KeyListener();
    listener->autorelease();
    return listener;
}

void KeyListener::handle(Event& event)
{
    // The static_cast below is valid only for this type.
    if (event.getType() != Event::Type::Keyboard) {
        return;
    }
    auto& key = static_cast<KeyEvent&>(event);
    // A copy: the callback may replace itself while it runs.
    const auto callback = key.isPressed() ? onPressed : onReleased;
    if (callback) {
        callback(key.getKey(), event);
    }
}

CustomListener* CustomListener::create(std::string name, std::function<void(CustomEvent&)> callback)
{
    auto* listener = new CustomListener(std::move(name), std::move(callback));
    listener->autorelease();
    return listener;
}

CustomListener::CustomListener(std::string name, std::function<void(CustomEvent&)> callback)
    : EventListener(Event::Type::Custom)
    , m_name(std::move(name))
    , m_callback(std::move(callback))
{
}

void CustomListener::handle(Event& event)
{
    if (event.getType() != Event::Type::Custom) {
        return;
    }
    auto& custom = static_cast<CustomEvent&>(event);
    // The whole name must match, case included; an empty callback is skipped, since calling an
    // empty std::function throws.
    if (custom.getName() == m_name && m_callback) {
        m_callback(custom);
    }
}

} // namespace yb
