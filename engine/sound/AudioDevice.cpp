#include "sound/AudioDevice.h"

#include "MixerSoundBackend.h"

namespace yb {

std::unique_ptr<SoundBackend> openAudioDevice()
{
    return MixerSoundBackend::open();
}

} // namespace yb
