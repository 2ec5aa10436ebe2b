#pragma once

#include "base/Geometry.h"
#include "events/Event.h"
#include "platform/GamepadKeys.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace yb {

/// The keys a script may name, as `key NAME`.
inline constexpr std::array<std::pair<std::string_view, KeyCode>, 12> scriptKeyNames { {
    { "back", KeyCode::Back },
    { "space", KeyCode::Space },
    { "enter", KeyCode::Enter },
    { "left", KeyCode::Left },
    { "right", KeyCode::Right },
    { "up", KeyCode::Up },
    { "down", KeyCode::Down },
    { "tab", KeyCode::Tab },
    { "backtab", KeyCode::BackTab },
    { "pause", KeyCode::Pause },
    { "f", KeyCode::F },
    { "r", KeyCode::R },
} };

/// The gamepad buttons a script may name, as `pad NAME`.
inline constexpr std::array<std::pair<std::string_view, PadButton>, 10> scriptPadButtonNames { {
    { "a", PadButton::A },
    { "b", PadButton::B },
    { "x", PadButton::X },
    { "y", PadButton::Y },
    { "back", PadButton::Back },
    { "start", PadButton::Start },
    { "up", PadButton::Up },
    { "down", PadButton::Down },
    { "left", PadButton::Left },
    { "right", PadButton::Right },
} };

/// One line of a runner script: what happens at which frame.
struct ScriptCommand {
    enum class Kind { Down, Move, Up, Tap, Key, Background, Foreground, Answer, Shot, Quit, Pad, PadAxis, PadUnplug };

    /// Frames count from 0 at 60 a second.
    std::uint64_t frame = 0;
    Kind kind = Kind::Quit;
    /// Down, Move, Up, Tap: the touch point in design units.
    Vec2 point;
    /// Key: the key pressed and released.
    KeyCode key = KeyCode::Unknown;
    /// Pad: the gamepad button pressed and released.
    PadButton padButton = PadButton::A;
    /// PadAxis: where the left stick is held (x, y), each −1 … 1, y down.
    Vec2 stick;
    /// Answer: the callback's name; Shot: the PNG file to write.
    std::string name;
    /// Answer: the payload the game receives.
    std::string payload;
    /// The script line it came from, from 1.
    int line = 0;
};

} // namespace yb
