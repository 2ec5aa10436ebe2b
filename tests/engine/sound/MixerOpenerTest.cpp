#include "sound/MixerOpener.h"
#include "sound/SilentSoundBackend.h"
#include "sound/SoundEngine.h"

#include "MixerSoundBackend.h"

#include "SoundFixture.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace yb {
namespace {

/// A sound engine on the silent backend and a main-thread queue that the
/// test runs by hand.
class MixerOpenerTest : public test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        m_engine.setBackend(std::make_unique<SilentSoundBackend>());
    }

    void TearDown() override
    {
        m_engine.setBackend(nullptr);
        SoundFixture::TearDown();
    }

    /// Opens with `driver` as SDL's audio driver and runs what reached the main thread.
    void openWith(const char* driver)
    {
        setenv("SDL_AUDIODRIVER", driver, 1);
        {
            MixerOpener opener(m_engine, [this](std::function<void()> task) {
                std::lock_guard lock(m_mutex);
                m_tasks.push_back(std::move(task));
            });
            EXPECT_NE(dynamic_cast<SilentSoundBackend*>(&m_engine.backend()), nullptr)
                << "nothing changes before the main thread runs the task";
        }
        ASSERT_EQ(m_tasks.size(), 1u);
        m_tasks.front()();
    }

    SoundEngine m_engine;
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

TEST_F(MixerOpenerTest, AnOpenedDeviceBecomesTheBackendOnTheMainThread)
{
    openWith("dummy");
    if (logLinesWith("no audio") > 0) {
        GTEST_SKIP() << "no audio driver could be opened";
    }
    EXPECT_NE(dynamic_cast<MixerSoundBackend*>(&m_engine.backend()), nullptr);
}

TEST_F(MixerOpenerTest, WithoutADeviceTheGameStaysSilentAndSaysSo)
{
    openWith("no-such-driver");
    EXPECT_NE(dynamic_cast<SilentSoundBackend*>(&m_engine.backend()), nullptr);
    EXPECT_EQ(logLinesWith("no audio device: sound effects are silent"), 1);
    writeWav("hit.wav");
    EXPECT_NE(m_engine.playEffect("hit.wav"), 0u) << "a silent effect still starts";
}

} // namespace
} // namespace yb
