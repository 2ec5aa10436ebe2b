#include "sound/RecordingSoundBackend.h"

#include <algorithm>

namespace yb {

bool RecordingSoundBackend::load(const std::string&)
{
    return true;
}

bool RecordingSoundBackend::play(unsigned id, const SoundEffect& effect, float volume)
{
    record({ SoundCall::Kind::Play, id, effect, volume });
    if (m_playing.size() >= voiceCount) {
        endOldestEffect();
    }
    m_playing[id] = { effect, effect.gain * volume };
    return true;
}

void RecordingSoundBackend::stop(unsigned id)
{
    record({ SoundCall::Kind::Stop, id, {}, 0.0f });
    m_playing.erase(id);
}

void RecordingSoundBackend::stopAll()
{
    record({ SoundCall::Kind::StopAll, 0, {}, 0.0f });
    m_playing.clear();
}

void RecordingSoundBackend::setVolume(float volume)
{
    record({ SoundCall::Kind::Volume, 0, {}, volume });
    for (auto& [id, effect] : m_playing) {
        effect.heardGain = effect.effect.gain * volume;
    }
}

void RecordingSoundBackend::record(SoundCall call)
{
    if (m_calls.size() >= callWindow) {
        m_calls.pop_front();
    }
    m_calls.push_back(std::move(call));
}

void RecordingSoundBackend::endOldestEffect()
{
    // Ids only grow while a backend lives, so the map runs oldest first.
    const auto oneShot
        = std::find_if(m_playing.begin(), m_playing.end(), [](const auto& entry) { return !entry.second.effect.loop; });
    m_playing.erase(oneShot != m_playing.end() ? oneShot : m_playing.begin());
}

} // namespace yb
