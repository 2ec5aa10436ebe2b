#include "sound/MixerOpener.h"

#include "base/Log.h"
#include "sound/SoundEngine.h"

#include "MixerSoundBackend.h"

#include <memory>

namespace yb {

MixerOpener::MixerOpener(SoundEngine& engine, MainThreadPost post)
    : m_thread([&engine, post = std::move(post)] {
        // Held through a shared pointer because a queued task must be copyable.
        auto mixer = std::make_shared<std::unique_ptr<MixerSoundBackend>>(MixerSoundBackend::open());
        post([&engine, mixer] {
            if (!*mixer) {
                logTagged("sound", "no audio device: sound effects are silent");
                return;
            }
            engine.setBackend(std::move(*mixer));
        });
    })
{
}

MixerOpener::~MixerOpener()
{
    m_thread.join();
}

} // namespace yb
