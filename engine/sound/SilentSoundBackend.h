#pragma once

#include "sound/SoundBackend.h"

namespace yb {

/// Plays nothing and keeps nothing: the backend of a game that has no audio
/// device, however long it runs. Every effect starts (and so gets an id) and
/// is inaudible.
class SilentSoundBackend final : public SoundBackend {
public:
    [[nodiscard]] bool load(const std::string& path) override;
    [[nodiscard]] bool play(unsigned id, const SoundEffect& effect, float volume) override;
    void stop(unsigned id) override;
    void stopAll() override;
    void setVolume(float volume) override;
};

} // namespace yb
