#pragma once

#include "sound/SoundEffect.h"

#include <string>

namespace yb {

/// Where SoundEngine's effects go: a real audio device or a record. Ids come
/// from SoundEngine, are never 0 and are never reused while the backend lives.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    /// Prepares the file at `path` for play and keeps it; false (and one log
    /// line) when it cannot be decoded. A path already loaded stays as it is.
    [[nodiscard]] virtual bool load(const std::string& path) = 0;
    /// Starts a loaded effect under `id`, heard at effect.gain × volume;
    /// false when it cannot start now.
    [[nodiscard]] virtual bool play(unsigned id, const SoundEffect& effect, float volume) = 0;
    /// Stops the effect if it still plays; an id that has ended or is unknown is ignored.
    virtual void stop(unsigned id) = 0;
    virtual void stopAll() = 0;
    /// Applies a new effects volume to every effect playing now.
    virtual void setVolume(float volume) = 0;
};

} // namespace yb
