#include "platform/GamepadKeys.h"

#include <cmath>

namespace yb {

GamepadKeys::GamepadKeys(KeySink sink)
    : m_sink(std::move(sink))
{
}

KeyCode GamepadKeys::keyFor(PadButton button)
{
    switch (button) {
    case PadButton::A:
        return KeyCode::Enter;
    case PadButton::B:
    case PadButton::Back:
        return KeyCode::Back;
    case PadButton::Start:
        return KeyCode::Pause;
    case PadButton::Up:
        return KeyCode::Up;
    case PadButton::Down:
        return KeyCode::Down;
    case PadButton::Left:
        return KeyCode::Left;
    case PadButton::Right:
        return KeyCode::Right;
    case PadButton::X:
    case PadButton::Y:
        break;
    }
    return KeyCode::Unknown;
}

void GamepadKeys::button(int pad, PadButton button, bool pressed)
{
    const KeyCode key = keyFor(button);
    if (key == KeyCode::Unknown) {
        return;
    }
    std::map<PadButton, KeyCode>& held = m_heldButtons[pad];
    // A press while held, or a release never pressed, changes nothing.
    if (pressed == held.contains(button)) {
        return;
    }
    if (pressed) {
        held[button] = key;
    } else {
        held.erase(button);
    }
    m_sink(key, pressed);
}

void GamepadKeys::stick(int pad, float x)
{
    const KeyCode held = m_stickKeys.contains(pad) ? m_stickKeys[pad] : KeyCode::Unknown;
    KeyCode wanted = held;
    if (std::fabs(x) >= holdAt) {
        wanted = x < 0 ? KeyCode::Left : KeyCode::Right;
    } else if (std::fabs(x) <= releaseAt) {
        wanted = KeyCode::Unknown;
    }
    if (wanted == held) {
        return;
    }
    if (held != KeyCode::Unknown) {
        m_sink(held, false);
    }
    m_stickKeys[pad] = wanted;
    if (wanted != KeyCode::Unknown) {
        m_sink(wanted, true);
    }
}

void GamepadKeys::removed(int pad)
{
    stick(pad, 0);
    m_stickKeys.erase(pad);
    const auto held = m_heldButtons.find(pad);
    if (held != m_heldButtons.end()) {
        const std::map<PadButton, KeyCode> keys = std::move(held->second);
        m_heldButtons.erase(held);
        for (const auto& [button, key] : keys) {
            m_sink(key, false);
        }
    }
    m_sink(KeyCode::Pause, true);
    m_sink(KeyCode::Pause, false);
}

} // namespace yb
