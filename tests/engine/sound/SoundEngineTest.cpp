#include "sound/SoundEngine.h"
#include "sound/RecordingSoundBackend.h"

#include "SoundFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace yb {
namespace {

using Kind = SoundCall::Kind;

class SoundEngineTest : public test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        writeWav("hit.wav");
        writeWav("loop.wav");
        auto recorder = std::make_unique<RecordingSoundBackend>();
        // The raw pointer has to be taken before the move empties the unique_ptr.
        m_recorder = recorder.get();
        m_engine.setBackend(std::move(recorder));
    }

    SoundEngine m_engine;
    RecordingSoundBackend* m_recorder = nullptr; // owned by m_engine
};

TEST_F(SoundEngineTest, RecorderSeesEveryArgument)
{
    const unsigned id = m_engine.playEffect("hit.wav", true, 1.5f, -0.25f, 0.8f);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(m_recorder->calls().size(), 1u);
    const SoundCall& call = m_recorder->calls()[0];
    EXPECT_EQ(call.kind, Kind::Play);
    EXPECT_EQ(call.id, id);
    EXPECT_EQ(call.effect.name, "hit.wav");
    EXPECT_EQ(call.effect.path, (dir() / "hit.wav").string());
    EXPECT_TRUE(call.effect.loop);
    EXPECT_FLOAT_EQ(call.effect.pitch, 1.5f);
    EXPECT_FLOAT_EQ(call.effect.pan, -0.25f);
    EXPECT_FLOAT_EQ(call.effect.gain, 0.8f);
    EXPECT_FLOAT_EQ(call.volume, 1.0f);
}

TEST_F(SoundEngineTest, EachPlayGetsItsOwnNonZeroId)
{
    const unsigned first = m_engine.playEffect("hit.wav");
    const unsigned second = m_engine.playEffect("hit.wav");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

// One row of inputs and the values the backend should receive for them.
struct ClampCase {
    const char* name;
    float pitch, pan, gain;
    float expectedPitch, expectedPan, expectedGain;
};

class SoundClampTest : public SoundEngineTest, public ::testing::WithParamInterface<ClampCase> { };

TEST_P(SoundClampTest, OutOfRangeValuesAreClamped)
{
    const ClampCase& values = GetParam();
    ASSERT_NE(m_engine.playEffect("hit.wav", false, values.pitch, values.pan, values.gain), 0u);
    const SoundEffect& effect = m_recorder->calls().back().effect;
    EXPECT_FLOAT_EQ(effect.pitch, values.expectedPitch);
    EXPECT_FLOAT_EQ(effect.pan, values.expectedPan);
    EXPECT_FLOAT_EQ(effect.gain, values.expectedGain);
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Pitch is held to 0.5..2, pan to -1..1 and gain to 0..1, so a pitch of 9 arrives as 2. Values
// that are not finite fall back to the defaults 1, 0 and 1 and are not clamped: an infinite pitch
// gives 1, not 2.
INSTANTIATE_TEST_SUITE_P(Values, SoundClampTest,
    ::testing::Values(ClampCase { "High", 9.0f, 3.0f, 2.0f, 2.0f, 1.0f, 1.0f },
        ClampCase { "Low", 0.0f, -3.0f, -1.0f, 0.5f, -1.0f, 0.0f },
        ClampCase { "NotANumber", nan, nan, nan, 1.0f, 0.0f, 1.0f },
        ClampCase { "Infinite", infinity, -infinity, infinity, 1.0f, 0.0f, 1.0f }),
    [](const ::testing::TestParamInfo<ClampCase>& param) { return param.param.name; });

TEST_F(SoundEngineTest, VolumeHoldsForPlayingAndLaterEffects)
{
    const unsigned playing = m_engine.playEffect("loop.wav", true, 1.0f, 0.0f, 0.5f);
    m_engine.setEffectsVolume(0.4f);
    EXPECT_FLOAT_EQ(m_engine.effectsVolume(), 0.4f);
    // Gain 0.5 times volume 0.4 is 0.2, applied to an effect that was already playing.
    EXPECT_FLOAT_EQ(m_recorder->playing().at(playing).heardGain, 0.2f);

    const unsigned later = m_engine.playEffect("hit.wav");
    EXPECT_FLOAT_EQ(m_recorder->calls().back().volume, 0.4f);
    // The default gain of 1 leaves just the volume, 0.4.
    EXPECT_FLOAT_EQ(m_recorder->playing().at(later).heardGain, 0.4f);
}

TEST_F(SoundEngineTest, VolumeIsClampedAndIgnoresNotANumber)
{
    m_engine.setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(m_engine.effectsVolume(), 1.0f);
    m_engine.setEffectsVolume(-0.2f);
    EXPECT_FLOAT_EQ(m_engine.effectsVolume(), 0.0f);
    m_engine.setEffectsVolume(0.3f);
    // NaN leaves the previous volume of 0.3 in place.
    m_engine.setEffectsVolume(nan);
    EXPECT_FLOAT_EQ(m_engine.effectsVolume(), 0.3f);
}

TEST_F(SoundEngineTest, VolumeCarriesOverToANewBackend)
{
    m_engine.setEffectsVolume(0.25f);
    auto recorder = std::make_unique<RecordingSoundBackend>();
    // Moving the unique_ptr does not move the recorder, so this reference stays good. m_recorder
    // still names the replaced backend and must not be used from here on.
    const RecordingSoundBackend& next = *recorder;
    m_engine.setBackend(std::move(recorder));
    ASSERT_NE(m_engine.playEffect("hit.wav"), 0u);
    EXPECT_FLOAT_EQ(next.calls().back().volume, 0.25f);
}

TEST_F(SoundEngineTest, StopOneThenStopAll)
{
    const unsigned a = m_engine.playEffect("loop.wav", true);
    const unsigned b = m_engine.playEffect("loop.wav", true);
    const unsigned c = m_engine.playEffect("hit.wav");
    m_engine.stopEffect(b);
    EXPECT_EQ(m_recorder->playing().count(a), 1u);
    EXPECT_EQ(m_recorder->playing().count(b), 0u);
    EXPECT_EQ(m_recorder->playing().count(c), 1u);
    m_engine.stopAllEffects();
    EXPECT_TRUE(m_recorder->playing().empty());
    EXPECT_EQ(m_recorder->calls().back().kind, Kind::StopAll);
}

TEST_F(SoundEngineTest, StoppingIdZeroDoesNothing)
{
    m_engine.playEffect("loop.wav", true);
    // Clears the call list only; the looping effect stays in playing(), as the last check relies
    // on.
    m_recorder->clearCalls();
    m_engine.stopEffect(0);
    EXPECT_TRUE(m_recorder->calls().empty());
    EXPECT_EQ(m_recorder->playing().size(), 1u);
}

TEST_F(SoundEngineTest, MissingFileGivesZeroAndOneLogLine)
{
    EXPECT_EQ(m_engine.playEffect("sounds/absent.wav"), 0u);
    EXPECT_EQ(m_engine.playEffect("sounds/absent.wav", true), 0u);
    // Preloading shares the once-per-name log line with playing, so three failures leave one line.
    EXPECT_FALSE(m_engine.preloadEffect("sounds/absent.wav"));
    EXPECT_EQ(logLinesWith("sounds/absent.wav"), 1);
    // An unresolved name is rejected by the engine before the backend hears of it.
    EXPECT_TRUE(m_recorder->calls().empty());
}

TEST_F(SoundEngineTest, EmptyNameGivesZero)
{
    EXPECT_EQ(m_engine.playEffect(""), 0u);
    EXPECT_TRUE(m_recorder->calls().empty());
}

TEST_F(SoundEngineTest, PreloadFindsTheFileOnce)
{
    EXPECT_TRUE(m_engine.preloadEffect("hit.wav"));
    std::filesystem::remove(dir() / "hit.wav");
    // Loaded effects stay playable without their file.
    EXPECT_NE(m_engine.playEffect("hit.wav"), 0u);
}

TEST_F(SoundEngineTest, RecorderKeepsOnlyTheLatestCalls)
{
    const std::size_t extra = 5;
    std::vector<unsigned> ids;
    for (std::size_t i = 0; i < RecordingSoundBackend::callWindow + extra; ++i) {
        ids.push_back(m_engine.playEffect("hit.wav"));
    }
    ASSERT_EQ(m_recorder->calls().size(), RecordingSoundBackend::callWindow);
    EXPECT_EQ(m_recorder->calls().front().id, ids[extra]);
    EXPECT_EQ(m_recorder->calls().back().id, ids.back());
}

TEST_F(SoundEngineTest, OneShotEffectsEndWhenAsManyAsTheVoicesStartedAfterThem)
{
    const unsigned loop = m_engine.playEffect("loop.wav", true);
    const unsigned first = m_engine.playEffect("hit.wav");
    while (m_recorder->playing().size() < RecordingSoundBackend::voiceCount) {
        ASSERT_NE(m_engine.playEffect("hit.wav"), 0u);
    }
    EXPECT_EQ(m_recorder->playing().count(first), 1u);
    const unsigned last = m_engine.playEffect("hit.wav");
    EXPECT_EQ(m_recorder->playing().size(), RecordingSoundBackend::voiceCount);
    EXPECT_EQ(m_recorder->playing().count(first), 0u);
    EXPECT_EQ(m_recorder->playing().count(loop), 1u) << "a loop plays until it is stopped";
    EXPECT_EQ(m_recorder->playing().count(last), 1u);
}

// This uses the process-wide engine, so it holds only while no other test in the program gives
// that instance a different backend.
TEST(SoundEngineInstanceTest, StartsOnARecordingBackend)
{
    EXPECT_NE(dynamic_cast<RecordingSoundBackend*>(&SoundEngine::instance().backend()), nullptr);
}

} // namespace
} // namespace yb
