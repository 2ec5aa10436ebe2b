#pragma once

#include "sound/SoundBackend.h"

#include <map>
#include <vector>

namespace yb {

/// One call that reached the recording backend.
struct SoundCall {
    enum class Kind { Play, Stop, StopAll, Volume };

    Kind kind = Kind::Play;
    /// Play and Stop: the effect's id.
    unsigned id = 0;
    /// Play: the effect as it was asked for.
    SoundEffect effect;
    /// Play: the effects volume it started at; Volume: the new effects volume.
    float volume = 1.0f;

    /// Play: the gain the effect is heard at.
    [[nodiscard]] float heardGain() const { return effect.gain * volume; }
};

/// Plays nothing and records every call, for headless runs and tests. Any
/// file that exists counts as loadable: only a real device decodes. With no
/// clock of its own, an effect counts as playing until it is stopped.
class RecordingSoundBackend final : public SoundBackend {
public:
    [[nodiscard]] bool load(const std::string& path) override;
    [[nodiscard]] bool play(unsigned id, const SoundEffect& effect, float volume) override;
    void stop(unsigned id) override;
    void stopAll() override;
    void setVolume(float volume) override;

    /// An effect started and not yet stopped.
    struct Playing {
        SoundEffect effect;
        /// effect.gain × the effects volume now.
        float heardGain;
    };

    /// Every call in order.
    [[nodiscard]] const std::vector<SoundCall>& calls() const { return m_calls; }
    /// The effects playing now, by id.
    [[nodiscard]] const std::map<unsigned, Playing>& playing() const { return m_playing; }
    /// Forgets the calls so far; what plays goes on playing.
    void clearCalls() { m_calls.clear(); }

private:
    std::vector<SoundCall> m_calls;
    std::map<unsigned, Playing> m_playing;
};

} // namespace yb
