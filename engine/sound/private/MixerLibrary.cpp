#include "MixerLibrary.h"

#include "base/Log.h"

#include <SDL_loadso.h>

#include <optional>

namespace yb {
namespace {

template <typename Function> bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

std::optional<MixerLibrary> loadLibrary()
{
    void* library = SDL_LoadObject(YB_SDL_MIXER_LIBRARY);
    if (!library) {
        logTagged("sound", "no SDL2_mixer: %s", SDL_GetError());
        return std::nullopt;
    }
    MixerLibrary mixer;
    const bool complete = find(library, "Mix_Init", mixer.init) && find(library, "Mix_Quit", mixer.quit)
        && find(library, "Mix_OpenAudio", mixer.openAudio) && find(library, "Mix_CloseAudio", mixer.closeAudio)
        && find(library, "Mix_AllocateChannels", mixer.allocateChannels) && find(library, "Mix_LoadWAV", mixer.loadWav)
        && find(library, "Mix_FreeChunk", mixer.freeChunk) && find(library, "Mix_PlayChannel", mixer.playChannel)
        && find(library, "Mix_HaltChannel", mixer.haltChannel) && find(library, "Mix_Volume", mixer.volume)
        && find(library, "Mix_SetPanning", mixer.setPanning) && find(library, "Mix_Playing", mixer.playing);
    if (!complete) {
        logTagged("sound", "SDL2_mixer lacks a function: %s", SDL_GetError());
        SDL_UnloadObject(library);
        return std::nullopt;
    }
    // Kept loaded for the process: chunks and channels may outlive any one backend.
    return mixer;
}

} // namespace

const MixerLibrary* MixerLibrary::get()
{
    static const std::optional<MixerLibrary> library = loadLibrary();
    return library ? &*library : nullptr;
}

} // namespace yb
