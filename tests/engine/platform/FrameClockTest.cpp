#include "platform/RealTimeFrameClock.h"
#include "platform/VirtualFrameClock.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace yb
