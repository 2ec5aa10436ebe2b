#pragma once

#include "sound/SoundBackend.h"

#include <optional>

namespace yb {

/// Sound effects as commands to the host, which plays them itself (on a
/// phone, with its sound pool): the host class's static loadEffect,
/// playEffect (id, file, loop, pitch, pan, gain), stopEffect,
/// stopAllEffects and setEffectsVolume. The host hears every change of the
/// effects volume before the next effect, and applies it to the effects
/// playing. Main thread only.
class JniSoundBackend final : public SoundBackend {
public:
    /// True when the host took the file; it loads it in its own time.
    [[nodiscard]] bool load(const std::string& path) override;
    [[nodiscard]] bool play(unsigned id, const SoundEffect& effect, float volume) override;
    void stop(unsigned id) override;
    void stopAll() override;
    void setVolume(float volume) override;

private:
    /// The effects volume the host was last told.
    std::optional<float> m_hostVolume;
};

} // namespace yb
