#include "MixerSoundBackend.h"

#include "base/Log.h"

#include "MixerLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

bool g_deviceHeld = false;

int channelVolume(float gain, float volume)
{
    return static_cast<int>(std::lround(gain * volume * MIX_MAX_VOLUME));
}

Uint8 sideLevel(float towardOtherSide)
{
    return static_cast<Uint8>(std::lround(255.0f * std::clamp(1.0f - towardOtherSide, 0.0f, 1.0f)));
}

} // namespace

std::unique_ptr<MixerSoundBackend> MixerSoundBackend::open()
{
    if (g_deviceHeld) {
        logTagged("sound", "audio device already open");
        return nullptr;
    }
    const MixerLibrary* mix = MixerLibrary::get();
    if (!mix) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logTagged("sound", "no audio: %s", SDL_GetError());
        return nullptr;
    }
    // WAV is built in; the decoders for the other formats load on demand and
    // may be missing, which only makes those files undecodable.
    mix->init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (mix->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logTagged("sound", "cannot open the audio device: %s", Mix_GetError());
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerSoundBackend>(DeviceOpened(), *mix);
}

MixerSoundBackend::MixerSoundBackend(DeviceOpened, const MixerLibrary& mix)
    : m_mix(mix)
    , m_voices(static_cast<std::size_t>(mix.allocateChannels(voiceCount)))
{
    g_deviceHeld = true;
}

MixerSoundBackend::~MixerSoundBackend()
{
    m_mix.haltChannel(-1);
    m_chunks.clear();
    m_mix.closeAudio();
    m_mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceHeld = false;
}

bool MixerSoundBackend::load(const std::string& path)
{
    // Two names may lead to one file; replacing its chunk could free one that plays.
    if (m_chunks.contains(path)) {
        return true;
    }
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(m_mix.loadWav(path.c_str()), ChunkDeleter { m_mix.freeChunk });
    if (!chunk) {
        logTagged("sound", "cannot decode %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    m_chunks.emplace(path, std::move(chunk));
    return true;
}

bool MixerSoundBackend::play(unsigned id, const SoundEffect& effect, float volume)
{
    const auto found = m_chunks.find(effect.path);
    const int channel = freeChannel();
    if (found == m_chunks.end() || channel < 0) {
        return false;
    }
    // Level and panning are set before the channel starts, so no sample
    // sounds at the previous effect's settings.
    m_mix.volume(channel, channelVolume(effect.gain, volume));
    m_mix.setPanning(channel, sideLevel(effect.pan), sideLevel(-effect.pan));
    if (m_mix.playChannel(channel, found->second.get(), effect.loop ? -1 : 0) < 0) {
        logTagged("sound", "cannot play %s: %s", effect.name.c_str(), Mix_GetError());
        return false;
    }
    m_voices[static_cast<std::size_t>(channel)] = { id, effect.gain };
    return true;
}

void MixerSoundBackend::stop(unsigned id)
{
    const int channel = channelOf(id);
    if (channel >= 0) {
        m_mix.haltChannel(channel);
        m_voices[static_cast<std::size_t>(channel)] = {};
    }
}

void MixerSoundBackend::stopAll()
{
    m_mix.haltChannel(-1);
    std::fill(m_voices.begin(), m_voices.end(), Voice {});
}

void MixerSoundBackend::setVolume(float volume)
{
    for (std::size_t channel = 0; channel < m_voices.size(); ++channel) {
        if (m_voices[channel].id != 0) {
            m_mix.volume(static_cast<int>(channel), channelVolume(m_voices[channel].gain, volume));
        }
    }
}

int MixerSoundBackend::freeChannel() const
{
    for (int channel = 0; channel < static_cast<int>(m_voices.size()); ++channel) {
        if (m_mix.playing(channel) == 0) {
            return channel;
        }
    }
    return -1;
}

int MixerSoundBackend::channelOf(unsigned id) const
{
    // A channel reused by a later effect no longer carries the old id, so a
    // stale id never stops someone else's sound.
    const auto found
        = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& voice) { return voice.id == id; });
    return found == m_voices.end() ? -1 : static_cast<int>(found - m_voices.begin());
}

} // namespace yb
