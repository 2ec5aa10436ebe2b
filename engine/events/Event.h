#pragma once

#include "base/Geometry.h"

#include <string>

namespace yb {

/// The one touch the engine tracks at a time, in design units.
struct Touch {
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    [[nodiscard]] Vec2 getLocation() const { return location; }
    [[nodiscard]] Vec2 getDelta() const { return location - previousLocation; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// The keys the engine knows. Tab and BackTab (Tab with Shift) step the
/// focus; Pause asks a running game to pause (a gamepad's Start, or the pad
/// taken away).
/// Keys by what they are; F and R are letter keys a game may use.
enum class KeyCode { Unknown, Back, Space, Enter, Left, Right, Up, Down, Tab, BackTab, Pause, F, R };

/// Base of everything the dispatcher delivers.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom, PhysicsContact };

    explicit Event(Type type)
        : m_type(type)
    {
    }
    virtual ~Event() = default;
    [[nodiscard]] Type getType() const { return m_type; }
    /// A listener may stop the event from reaching the ones after it.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    bool m_stopped = false;
};

class KeyEvent : public Event {
public:
    KeyEvent(KeyCode key, bool pressed)
        : Event(Type::Keyboard)
        , m_key(key)
        , m_pressed(pressed)
    {
    }
    [[nodiscard]] KeyCode getKey() const { return m_key; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

/// A named event with optional user data (non-owning; valid during dispatch).
class CustomEvent : public Event {
public:
    CustomEvent(std::string name, void* userData)
        : Event(Type::Custom)
        , m_name(std::move(name))
        , m_userData(userData)
    {
    }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData;
};

} // namespace yb
