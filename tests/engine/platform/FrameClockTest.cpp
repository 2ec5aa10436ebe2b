#include "platform/HostFrameClock.h"
#include "platform/RealTimeFrameClock.h"
#include "platform/VirtualFrameClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace yb {
namespace {

TEST(VirtualFrameClock, StepsExactlyOneSixtiethWhateverTheInterval)
{
    VirtualFrameClock clock;
    EXPECT_EQ(clock.nextFrame(1.0 / 30), 1.0 / 60);
    for (int frame = 1; frame < 216000; ++frame) {
        clock.nextFrame(1.0 / 60);
    }
    // An hour of frames is an hour to the last bit: frames are counted, not summed.
    EXPECT_EQ(clock.elapsed(), 3600.0);
}

TEST(RealTimeFrameClock, TheFirstFrameIsOneInterval)
{
    RealTimeFrameClock clock;
    EXPECT_EQ(clock.nextFrame(1.0 / 60), 1.0 / 60);
}

struct HostFrames {
    const char* what;
    /// The host's frame times, nanoseconds.
    std::vector<std::int64_t> times;
    /// Whole ticks each frame advances.
    std::vector<int> ticks;
};

TEST(HostFrameClock, AdvancesWholeTicksOfTheHostsRate)
{
    constexpr std::int64_t vsync = 16'666'667;
    constexpr std::int64_t far = std::numeric_limits<std::int64_t>::max();
    const std::vector<HostFrames> cases {
        { "every vsync", { 5, 5 + vsync, 5 + 2 * vsync, 5 + 3 * vsync }, { 1, 1, 1, 1 } },
        { "a missed vsync gives two", { 0, vsync, 3 * vsync }, { 1, 1, 2 } },
        { "a stall gives a quarter second", { 0, 10'000'000'000 }, { 1, 15 } },
        { "a time that does not move on gives one", { 0, 0, vsync / 3 }, { 1, 1, 1 } },
        { "a time that goes back gives one", { 9 * vsync, 2 * vsync }, { 1, 1 } },
        { "times of any origin", { -far, -far + vsync, far }, { 1, 1, 15 } },
    };
    for (const HostFrames& frames : cases) {
        SCOPED_TRACE(frames.what);
        HostFrameClock clock(60);
        int total = 0;
        for (std::size_t at = 0; at < frames.times.size(); ++at) {
            clock.setFrameTime(frames.times[at]);
            EXPECT_EQ(clock.nextFrame(1.0 / 30), frames.ticks[at] * (1.0 / 60)) << "frame " << at;
            total += frames.ticks[at];
        }
        EXPECT_EQ(clock.elapsed(), total * (1.0 / 60));
    }
}

TEST(HostFrameClock, AtSixtyASecondItStepsAsTheVirtualClock)
{
    HostFrameClock host(60);
    VirtualFrameClock virtualClock;
    for (std::int64_t frame = 0; frame < 600; ++frame) {
        host.setFrameTime(frame * 1'000'000'000 / 60);
        ASSERT_EQ(host.nextFrame(1.0 / 60), virtualClock.nextFrame(1.0 / 60)) << "frame " << frame;
    }
    EXPECT_EQ(host.elapsed(), virtualClock.elapsed());
}

TEST(HostFrameClock, AfterARestartTheTimeAwayIsNotTheGames)
{
    HostFrameClock clock(120);
    clock.setFrameTime(0);
    clock.nextFrame(1.0 / 60);
    clock.restart();
    clock.setFrameTime(30'000'000'000);
    EXPECT_EQ(clock.nextFrame(1.0 / 60), 1.0 / 120);
    clock.setFrameTime(30'000'000'000 + 8'333'333);
    EXPECT_EQ(clock.nextFrame(1.0 / 60), 1.0 / 120);
}

} // namespace
} // namespace yb
