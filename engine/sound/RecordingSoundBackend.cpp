/*
 * Appends plays, stops and volume changes to a call log and keeps a map of what still sounds,
 * while loads succeed unlogged.
 */
#include "sound/RecordingSoundBackend.h"

namespace yb {

bool RecordingSoundBackend::load(const std::string&)
{
    return true;
}

bool RecordingSoundBackend::play(unsigned id, const SoundEffect& effect, float volume)
{
    m_calls.push_back({ SoundCall::Kind::Play, id, effect, volume });
    m_playing[id] = { effect, effect.gain * volume };
    return true;
}

void RecordingSoundBackend::stop(unsigned id)
{
    m_calls.push_back({ SoundCall::Kind::Stop, id, {}, 0.0f });
    m_playing.erase(id);
}

void RecordingSoundBackend::stopAll()
{
    m_calls.push_back({ SoundCall::Kind::StopAll, 0, {}, 0.0f });
    m_playing.clear();
}

void RecordingSoundBackend::setVolume(float volume)
{
    m_calls.push_back({ SoundCall::Kind::Volume, 0, {}, volume });
    for (auto& [id, effect] : m_playing) {
        // Starting from the effect's own gain keeps changes from compounding: gain 0.5 at volume
        // 0.4 gives 0.2, then 0.5 at volume 1.
        effect.heardGain = effect.effect.gain * volume;
    }
}

} // namespace yb
