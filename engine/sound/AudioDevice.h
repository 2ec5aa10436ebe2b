#pragma once

#include "sound/SoundBackend.h"

#include <memory>

namespace yb {

/// A backend that plays on the audio device; null (and one log line) when
/// there is none or another such backend holds it. Only one may exist at a
/// time; main thread only. The caller owns the result. The audio library
/// behind it stays inside the sound module.
[[nodiscard]] std::unique_ptr<SoundBackend> openAudioDevice();

} // namespace yb
