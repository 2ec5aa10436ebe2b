#pragma once

#include "platform/GamepadKeys.h"
#include "platform/InputEvent.h"

namespace yb {

/// Hands neutral input to the engine: touches and keys to the scene
/// driver's event dispatcher, the app's comings and goings to the
/// application object; gamepads as the keys they stand for (GamepadKeys).
/// Window and script input both come through here.
class InputRouter {
public:
    InputRouter();
    // The gamepads' keys come back to this router.
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void deliver(const InputEvent& event);

    /// Touch at a design-unit point.
    void touch(TouchPhase phase, Vec2 location);
    void key(KeyCode key, bool pressed);
    /// A press and its release, as a phone's key reports them.
    void keyStroke(KeyCode key);
    /// Tells the application it left the screen; a second call before
    /// coming back does nothing.
    void enterBackground();
    /// Tells the application it is back; does nothing unless it was away.
    void enterForeground();

    [[nodiscard]] bool isInBackground() const { return m_inBackground; }

    /// The gamepads' side of the input: their buttons, sticks and removals.
    [[nodiscard]] GamepadKeys& gamepads() { return m_gamepads; }

private:
    bool m_inBackground = false;
    GamepadKeys m_gamepads;
};

} // namespace yb
