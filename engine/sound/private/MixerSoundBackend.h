#pragma once

#include "sound/SoundBackend.h"

#include "MixerLibrary.h"

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace yb {

/// Plays effects on the audio device through SDL2_mixer, one mixer channel
/// per effect. Pan goes through Mix_SetPanning and gain × volume through the
/// channel volume. SDL2_mixer cannot change a chunk's rate, so pitch is not
/// applied: effects play at their recorded pitch.
///
/// Only one may exist at a time, because SDL2_mixer's device and channels
/// are process-wide. Main thread only, once made. SDL2_mixer itself is
/// loaded by the first open() (see MixerLibrary).
class MixerSoundBackend final : public SoundBackend {
public:
    /// Effects that can sound at once; a further one is refused while all play.
    static constexpr int voiceCount = 32;

    /// Opens the audio device; null (and one log line) when there is none or
    /// another MixerSoundBackend holds it. The caller owns the result.
    [[nodiscard]] static std::unique_ptr<MixerSoundBackend> open();

    /// Lets only open() construct one, once the device is open.
    class DeviceOpened {
        friend class MixerSoundBackend;
        DeviceOpened() = default;
    };
    MixerSoundBackend(DeviceOpened, const MixerLibrary& mix);
    /// Stops every effect and closes the device.
    ~MixerSoundBackend() override;
    MixerSoundBackend(const MixerSoundBackend&) = delete;
    MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

    [[nodiscard]] bool load(const std::string& path) override;
    [[nodiscard]] bool play(unsigned id, const SoundEffect& effect, float volume) override;
    void stop(unsigned id) override;
    void stopAll() override;
    void setVolume(float volume) override;

private:
    struct ChunkDeleter {
        decltype(&Mix_FreeChunk) free;
        void operator()(Mix_Chunk* chunk) const { free(chunk); }
    };
    /// What a channel was last started with; id 0 when it was stopped.
    struct Voice {
        unsigned id = 0;
        float gain = 0.0f;
    };

    [[nodiscard]] int freeChannel() const;
    [[nodiscard]] int channelOf(unsigned id) const;

    /// Loaded for the process; outlives every backend.
    const MixerLibrary& m_mix;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::vector<Voice> m_voices;
};

} // namespace yb
