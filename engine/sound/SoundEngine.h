#pragma once

#include "sound/SoundBackend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace yb {

/// Sound effects by file name, with loop, pitch, pan and gain, and one
/// effects volume that holds for the effects playing and those started
/// later. Files are found through FileLookup and loaded once; a name that is
/// missing or cannot be decoded is logged once and then refused quietly.
/// Main thread only.
class SoundEngine {
public:
    /// The running engine's sound, on the backend its configuration chose;
    /// outside an engine, a standalone one on a RecordingSoundBackend.
    [[nodiscard]] static SoundEngine& instance();

    /// A null backend means a fresh RecordingSoundBackend.
    explicit SoundEngine(std::unique_ptr<SoundBackend> backend = nullptr);

    /// Replaces the backend (the old one is destroyed, which silences it);
    /// null means a fresh RecordingSoundBackend. The volume carries over.
    /// The caller builds the new backend while the old one still runs, so
    /// going from one MixerSoundBackend to another passes through null.
    void setBackend(std::unique_ptr<SoundBackend> backend);
    /// The current backend, owned by the engine until the next setBackend.
    [[nodiscard]] SoundBackend& backend() { return *m_backend; }

    /// Starts an effect and returns its id, or 0 when it cannot be played.
    /// Pitch is clamped to 0.5..2, pan to -1..1 and gain to 0..1; a value
    /// that is not a number takes the default.
    unsigned playEffect(
        const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    /// Loads an effect ahead of its first play.
    [[nodiscard]] bool preloadEffect(const std::string& name);
    /// Stops one effect; an id that has ended, or 0, is ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();

    /// Clamped to 0..1; applies at once to the effects playing.
    void setEffectsVolume(float volume);
    [[nodiscard]] float effectsVolume() const { return m_volume; }

private:
    /// The loaded file for `name`, or null when it cannot be played.
    [[nodiscard]] const std::string* loadedPath(const std::string& name);

    std::unique_ptr<SoundBackend> m_backend;
    std::unordered_map<std::string, std::string> m_loaded;
    std::unordered_set<std::string> m_refused;
    float m_volume = 1.0f;
    unsigned m_nextId = 1;
};

} // namespace yb
