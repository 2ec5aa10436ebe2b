#pragma once

#include "sound/SoundBackend.h"

#include <cstddef>
#include <deque>
#include <map>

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

/// Plays nothing and records the calls, for headless runs and tests. Any
/// file that exists counts as loadable: only a real device decodes.
///
/// What it keeps is bounded, so that a long headless run does not grow: the
/// latest callWindow calls, and at most voiceCount effects playing. With no
/// clock of its own it cannot tell when an effect ends, so a loop plays until
/// it is stopped and a one-shot effect until it is stopped or the start of
/// another would make more than voiceCount play (the oldest one-shot ends).
class RecordingSoundBackend final : public SoundBackend {
public:
    /// Calls kept, the latest ones.
    static constexpr std::size_t callWindow = 1024;
    /// Effects counted as playing at once, as many as the mixer's voices.
    static constexpr std::size_t voiceCount = 32;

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

    /// The latest calls (at most callWindow), oldest first.
    [[nodiscard]] const std::deque<SoundCall>& calls() const { return m_calls; }
    /// The effects playing now, by id.
    [[nodiscard]] const std::map<unsigned, Playing>& playing() const { return m_playing; }
    /// Forgets the calls so far; what plays goes on playing.
    void clearCalls() { m_calls.clear(); }

private:
    void record(SoundCall call);
    /// Ends the oldest one-shot effect (or, when only loops play, the oldest one).
    void endOldestEffect();

    std::deque<SoundCall> m_calls;
    std::map<unsigned, Playing> m_playing;
};

} // namespace yb
