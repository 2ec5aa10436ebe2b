#pragma once

#include <SDL_mixer.h>

namespace yb {

/// SDL2_mixer's functions, from the library loaded at first use rather than
/// with the program: a run that opens no audio device (headless) never
/// loads it, nor the dozens of decoder libraries it brings, and a windowed
/// run loads it on the thread that opens the device, off the way to its
/// first frame.
struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_SetPanning) setPanning = nullptr;
    decltype(&Mix_Playing) playing = nullptr;

    /// The library, loaded on the first call (from any thread) and kept for
    /// the process; null (and one "sound:" log line) when it or one of its
    /// functions cannot be found.
    [[nodiscard]] static const MixerLibrary* get();
};

} // namespace yb
