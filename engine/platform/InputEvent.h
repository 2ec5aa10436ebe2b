#pragma once

#include "base/Geometry.h"
#include "events/Event.h"

namespace yb {

/// One piece of platform input in the engine's neutral terms: what the
/// window (or a script) did, with touch points already in design units.
struct InputEvent {
    enum class Kind {
        Touch,
        Key,
        /// The app left the screen (window minimised).
        Background,
        /// The app came back (window restored).
        Foreground,
        /// The drawing surface changed size.
        Resized,
        ToggleFullscreen,
        /// The user closed the window.
        Quit,
    };

    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    /// Design units, origin bottom-left, y up.
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
    bool pressed = false;

    static InputEvent touch(TouchPhase phase, Vec2 location)
    {
        InputEvent event;
        event.phase = phase;
        event.location = location;
        return event;
    }
    static InputEvent keyChange(KeyCode key, bool pressed)
    {
        InputEvent event;
        event.kind = Kind::Key;
        event.key = key;
        event.pressed = pressed;
        return event;
    }
    static InputEvent of(Kind kind)
    {
        InputEvent event;
        event.kind = kind;
        return event;
    }
};

} // namespace yb
