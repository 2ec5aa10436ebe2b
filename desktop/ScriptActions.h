#pragma once

#include "base/Geometry.h"
#include "events/Event.h"
#include "platform/GamepadKeys.h"

#include <string>

namespace yb {

/// What a script's commands do to the running app; the runner carries them
/// out, tests record them.
class ScriptActions {
public:
    virtual ~ScriptActions() = default;
    virtual void touch(TouchPhase phase, Vec2 location) = 0;
    /// A press and its release.
    virtual void keyStroke(KeyCode key) = 0;
    /// The script's gamepad: a button's press and release, the left stick
    /// held at (x, y), the pad taken away.
    virtual void padStroke(PadButton button) = 0;
    virtual void padStick(Vec2 position) = 0;
    virtual void padUnplugged() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// A host answer for the bridge callback `name`.
    virtual void answer(const std::string& name, const std::string& payload) = 0;
    /// A screenshot of this frame into `file`.
    virtual void screenshot(const std::string& file) = 0;
};

} // namespace yb
