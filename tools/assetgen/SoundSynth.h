#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yb::assetgen {

/// Synthesises the game's short sound effects: 44.1 kHz mono, peak at
/// -3 dBFS, starting and ending on silence so nothing clicks.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    /// Recipes: "click" (button), "knock" (brick hit), "chime" (extra ball),
    /// "tick" (countdown, exactly one second so that it loops on the beat),
    /// "whoosh" (ball recall). Null for an unknown recipe.
    [[nodiscard]] static std::optional<std::vector<int16_t>> render(const std::string& recipe);
};

} // namespace yb::assetgen
