#pragma once

#include "base/Geometry.h"
#include "events/Event.h"
#include "platform/GamepadKeys.h"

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
        /// A gamepad's button went down or up.
        PadButton,
        /// A gamepad's left stick moved sideways (to `axis`).
        PadStick,
        /// A gamepad was taken away.
        PadRemoved,
    };

    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    /// Design units, origin bottom-left, y up.
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
    bool pressed = false;
    /// The pad's instance id, its button and its stick's position (−1 … 1).
    int pad = 0;
    PadButton padButton = PadButton::A;
    float axis = 0;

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
    static InputEvent padChange(int pad, PadButton button, bool pressed)
    {
        InputEvent event;
        event.kind = Kind::PadButton;
        event.pad = pad;
        event.padButton = button;
        event.pressed = pressed;
        return event;
    }
    static InputEvent padStick(int pad, float x)
    {
        InputEvent event;
        event.kind = Kind::PadStick;
        event.pad = pad;
        event.axis = x;
        return event;
    }
    static InputEvent padRemoved(int pad)
    {
        InputEvent event;
        event.kind = Kind::PadRemoved;
        event.pad = pad;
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
