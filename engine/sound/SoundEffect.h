#pragma once

#include <string>

namespace yb {

/// One effect as a backend is asked to play it, its values already checked
/// and clamped by SoundEngine.
struct SoundEffect {
    /// The name the game asked for.
    std::string name;
    /// Where the file lookup found it.
    std::string path;
    bool loop = false;
    /// Playback rate factor, 0.5 to 2; 1 is the recorded pitch.
    float pitch = 1.0f;
    /// -1 is full left, 0 centre, 1 full right.
    float pan = 0.0f;
    /// 0 to 1, before the effects volume is applied.
    float gain = 1.0f;
};

} // namespace yb
