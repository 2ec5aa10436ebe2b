#include "sound/SilentSoundBackend.h"

namespace yb {

bool SilentSoundBackend::load(const std::string&)
{
    return true;
}

bool SilentSoundBackend::play(unsigned, const SoundEffect&, float)
{
    return true;
}

void SilentSoundBackend::stop(unsigned)
{
}

void SilentSoundBackend::stopAll()
{
}

void SilentSoundBackend::setVolume(float)
{
}

} // namespace yb
