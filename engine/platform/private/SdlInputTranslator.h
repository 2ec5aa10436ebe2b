#pragma once

#include "platform/InputEvent.h"
#include "scene/View.h"

#include <SDL_events.h>

#include <vector>

namespace yb {

/// Turns SDL events into neutral input, the one place that knows SDL's
/// input: the left mouse button is the one touch, Escape and Backspace are
/// the back key, Tab (with Shift: BackTab) steps the focus, Pause and P
/// pause, minimising the window sends the app to the background; a
/// gamepad's buttons, left stick and removal become pad input.
class SdlInputTranslator {
public:
    /// The drawing surface at the time of the event.
    struct Surface {
        Size framePixels;
        /// The window's size in the units of SDL's mouse coordinates.
        Size windowUnits;
        ViewFit fit;
    };

    /// Appends what `event` means to `out` (often nothing).
    void translate(const SDL_Event& event, const Surface& surface, std::vector<InputEvent>& out);

    /// The key the engine sees for an SDL key, Unknown for the rest.
    [[nodiscard]] static KeyCode keyFor(SDL_Keycode key);

    [[nodiscard]] bool isTouchDown() const { return m_touchDown; }

private:
    void translateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
    void translateKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& out);
    void translatePadButton(const SDL_ControllerButtonEvent& event, std::vector<InputEvent>& out);
    void cancelTouch(std::vector<InputEvent>& out);
    [[nodiscard]] static Vec2 designPoint(int x, int y, const Surface& surface);

    bool m_touchDown = false;
    Vec2 m_lastTouch;
    bool m_minimised = false;
    /// What the Tab key's last press reported.
    KeyCode m_tabKey = KeyCode::Tab;
};

} // namespace yb
