#include "sound/SoundEngine.h"

#include "MixerSoundBackend.h"

#include "SoundFixture.h"

#include <cstdlib>

namespace yb {
namespace {

std::vector<int> playingChannels()
{
    std::vector<int> channels;
    for (int channel = 0; channel < MixerSoundBackend::voiceCount; ++channel) {
        if (Mix_Playing(channel) != 0) {
            channels.push_back(channel);
        }
    }
    return channels;
}

/// The real mixer on SDL's dummy audio driver, which mixes without a sound card.
class MixerSoundBackendTest : public test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        // SDL picks its driver when audio is initialised, so the variable has to be set before
        // open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto mixer = MixerSoundBackend::open();
        if (!mixer) {
            GTEST_SKIP() << "no audio driver could be opened";
        }
        m_engine.setBackend(std::move(mixer));
        writeWav("tone.wav");
    }

    void TearDown() override
    {
        // Lets go of the mixer while the fixture's folder and log sink still exist.
        m_engine.setBackend(nullptr);
        SoundFixture::TearDown();
    }

    SoundEngine m_engine;
};

TEST_F(MixerSoundBackendTest, PlaysATinyWav)
{
    EXPECT_NE(m_engine.playEffect("tone.wav", true), 0u);
    EXPECT_EQ(playingChannels().size(), 1u);
}

TEST_F(MixerSoundBackendTest, GainAndVolumeSetTheChannelLevel)
{
    m_engine.playEffect("tone.wav", true, 1.0f, 0.0f, 0.5f);
    const std::vector<int> first = playingChannels();
    ASSERT_EQ(first.size(), 1u);
    // A volume of -1 only queries the channel. Gain 0.5 gives 64 of 128, and the effects volume of
    // 0.5 below halves that to 32.
    EXPECT_EQ(Mix_Volume(first[0], -1), MIX_MAX_VOLUME / 2);

    m_engine.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(first[0], -1), MIX_MAX_VOLUME / 4);

    m_engine.playEffect("tone.wav", true);
    const std::vector<int> both = playingChannels();
    ASSERT_EQ(both.size(), 2u);
    // Channels are listed by number, not by start time, so the new one is whichever differs from
    // the first.
    const int second = both[0] == first[0] ? both[1] : both[0];
    EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerSoundBackendTest, StaleIdDoesNotStopALaterEffect)
{
    const unsigned first = m_engine.playEffect("tone.wav", true);
    m_engine.stopEffect(first);
    EXPECT_TRUE(playingChannels().empty());
    // The later effect takes the channel the first one left.
    ASSERT_NE(m_engine.playEffect("tone.wav", true), 0u);
    // The old id must not reach the effect now playing on the reused channel.
    m_engine.stopEffect(first);
    EXPECT_EQ(playingChannels().size(), 1u);
    m_engine.stopAllEffects();
    EXPECT_TRUE(playingChannels().empty());
}

TEST_F(MixerSoundBackendTest, AllVoicesBusyRefusesTheNextEffect)
{
    for (int voice = 0; voice < MixerSoundBackend::voiceCount; ++voice) {
        ASSERT_NE(m_engine.playEffect("tone.wav", true), 0u);
    }
    // With every voice looping, the next play is refused and no running effect is cut off.
    EXPECT_EQ(m_engine.playEffect("tone.wav", true), 0u);
}

TEST_F(MixerSoundBackendTest, UndecodableFileGivesZeroAndOneLogLine)
{
    writeFile("broken.wav", "RIFF but not a sound");
    EXPECT_EQ(m_engine.playEffect("broken.wav"), 0u);
    EXPECT_EQ(m_engine.playEffect("broken.wav"), 0u);
    EXPECT_EQ(logLinesWith("broken.wav"), 1);
    EXPECT_TRUE(playingChannels().empty());
}

TEST_F(MixerSoundBackendTest, OnlyOneMixerAtATime)
{
    // The fixture's engine already holds the open mixer.
    EXPECT_EQ(MixerSoundBackend::open(), nullptr);
}

} // namespace
} // namespace yb
