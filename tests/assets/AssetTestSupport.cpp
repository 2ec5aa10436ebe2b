#include "AssetTestSupport.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace yb::test {

std::filesystem::path resDir()
{
    const char* dir = std::getenv("YB_RES_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(YB_DEFAULT_RES_DIR);
}

const assetgen::Manifest& manifest()
{
    static const std::optional<assetgen::Manifest> loaded = assetgen::Manifest::load(YB_ASSET_MANIFEST);
    // Parameterised suites call this while gtest registers tests, before a test could report the
    // failure, so the process stops here.
    if (!loaded) {
        std::fprintf(stderr, "assets test: the manifest %s does not parse\n", YB_ASSET_MANIFEST);
        std::abort();
    }
    return *loaded;
}

std::vector<const assetgen::ManifestEntry*> entriesOf(assetgen::EntryKind kind)
{
    return manifest().ofKind(kind);
}

std::string paramName(const std::string& assetName)
{
    // gtest accepts letters, digits and underscores in these names and requires them to be unique;
    // ui/a.png and ui_a.png would both become ui_a_png.
    std::string name;
    for (char c : assetName)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

namespace {

/// SDL audio (dummy driver: no device needed), the mixer and the image
/// decoders for the whole test process.
class MediaSession {
public:
    MediaSession()
    {
        // SDL picks its audio driver during SDL_Init, so the variable must be set first.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_sdl = SDL_Init(SDL_INIT_AUDIO) == 0;
        m_image = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0;
        m_mixer = m_sdl && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!ready())
            std::fprintf(stderr, "assets test: media set-up failed: %s\n", SDL_GetError());
    }
    ~MediaSession()
    {
        // Closing runs in reverse order, because the mixer plays through SDL's audio.
        if (m_mixer)
            Mix_CloseAudio();
        IMG_Quit();
        if (m_sdl)
            SDL_Quit();
    }
    MediaSession(const MediaSession&) = delete;
    MediaSession& operator=(const MediaSession&) = delete;
    bool ready() const { return m_sdl && m_image && m_mixer; }

private:
    bool m_sdl = false;
    bool m_image = false;
    bool m_mixer = false;
};

} // namespace

bool openMedia()
{
    // A failed set-up is not retried: later calls return the same answer.
    static MediaSession session;
    return session.ready();
}

} // namespace yb::test
