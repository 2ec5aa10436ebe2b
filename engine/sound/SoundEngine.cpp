#include "sound/SoundEngine.h"

#include "base/EngineSlot.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "sound/RecordingSoundBackend.h"

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

// NaN and infinities take the fallback, since a clamp would let NaN through: pitch 3 becomes 2,
// but a NaN pitch becomes 1.
float bounded(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

std::unique_ptr<SoundBackend> orRecording(std::unique_ptr<SoundBackend> backend)
{
    return backend ? std::move(backend) : std::make_unique<RecordingSoundBackend>();
}

} // namespace

SoundEngine& SoundEngine::instance()
{
    if (SoundEngine* running = EngineSlot<SoundEngine>::get()) {
        return *running;
    }
    static SoundEngine standalone;
    return standalone;
}

SoundEngine::SoundEngine(std::unique_ptr<SoundBackend> backend)
    : m_backend(orRecording(std::move(backend)))
{
}

void SoundEngine::setBackend(std::unique_ptr<SoundBackend> backend)
{
    m_backend = orRecording(std::move(backend));
    // The new backend has loaded nothing yet; names refused before get another try.
    m_loaded.clear();
    m_refused.clear();
}

unsigned SoundEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain)
{
    const std::string* path = loadedPath(name);
    if (!path) {
        return 0;
    }
    const SoundEffect effect { name, *path, loop, bounded(pitch, 0.5f, 2.0f, 1.0f), bounded(pan, -1.0f, 1.0f, 0.0f),
        bounded(gain, 0.0f, 1.0f, 1.0f) };
    const unsigned id = m_nextId;
    // The id is used up even if the play fails, and the wrap skips 0, which callers read as
    // failure.
    m_nextId = m_nextId == ~0u ? 1 : m_nextId + 1;
    return m_backend->play(id, effect, m_volume) ? id : 0;
}

bool SoundEngine::preloadEffect(const std::string& name)
{
    return loadedPath(name) != nullptr;
}

void SoundEngine::stopEffect(unsigned id)
{
    if (id != 0) {
        m_backend->stop(id);
    }
}

void SoundEngine::stopAllEffects()
{
    m_backend->stopAll();
}

void SoundEngine::setEffectsVolume(float volume)
{
    // The fallback is the current volume, so a NaN leaves it unchanged.
    m_volume = bounded(volume, 0.0f, 1.0f, m_volume);
    m_backend->setVolume(m_volume);
}

// The pointer refers to the map's own string, which stays valid as entries are added but not after
// setBackend() clears the map.
const std::string* SoundEngine::loadedPath(const std::string& name)
{
    if (const auto loaded = m_loaded.find(name); loaded != m_loaded.end()) {
        return &loaded->second;
    }
    if (m_refused.contains(name)) {
        return nullptr;
    }
    const FileLookup& files = FileLookup::instance();
    // exists() first: fullPath() would log on every later try, not once.
    if (!files.exists(name)) {
        logTagged("sound", "effect not found: %s", name.c_str());
        m_refused.insert(name);
        return nullptr;
    }
    const std::optional<std::string> path = files.fullPath(name);
    if (!path || !m_backend->load(*path)) {
        m_refused.insert(name);
        return nullptr;
    }
    return &m_loaded.emplace(name, *path).first->second;
}

} // namespace yb
