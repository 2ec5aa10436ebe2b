#pragma once

#include "base/Geometry.h"
#include "events/Event.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yb {

/// The keys a script may name, as `key NAME`.
inline constexpr std::array<std::pair<std::string_view, KeyCode>, 10> scriptKeyNames { {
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
} };

/// One line of a runner script: what happens at which frame.
struct ScriptCommand {
    enum class Kind { Down, Move, Up, Tap, Key, Background, Foreground, Answer, Shot, Quit };

    /// Frames count from 0 at 60 a second.
    std::uint64_t frame = 0;
    Kind kind = Kind::Quit;
    /// Down, Move, Up, Tap: the touch point in design units.
    Vec2 point;
    /// Key: the key pressed and released.
    KeyCode key = KeyCode::Unknown;
    /// Answer: the callback's name; Shot: the PNG file to write.
    std::string name;
    /// Answer: the arguments after the name.
    std::vector<std::string> args;
    /// The script line it came from, from 1.
    int line = 0;
};

} // namespace yb
