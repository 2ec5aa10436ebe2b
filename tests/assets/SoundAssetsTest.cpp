#include "AssetLoaders.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yb::test {
namespace {

using assetgen::EntryKind;
using assetgen::ManifestEntry;

class SoundFile : public ::testing::TestWithParam<const ManifestEntry*> {
protected:
    // A fatal failure here makes googletest skip the test body, so no file is read without the
    // media library open.
    void SetUp() override { ASSERT_TRUE(openMedia()); }
};

TEST_P(SoundFile, LoadsInTheMixer)
{
    EXPECT_TRUE(mixerLoads(resDir() / GetParam()->name)) << GetParam()->name;
}

TEST_P(SoundFile, IsShortCleanAndLevelled)
{
    std::optional<PcmInfo> pcm = readPcm(resDir() / GetParam()->name);
    ASSERT_TRUE(pcm) << GetParam()->name;
    EXPECT_EQ(pcm->frequency, 44100);
    EXPECT_EQ(pcm->channels, 1);
    ASSERT_TRUE(pcm->signed16);
    // Fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(pcm->samples.empty());
    EXPECT_LE(pcm->samples.size(), 44100u) << "effects last a second at most";
    int peak = 0;
    for (int16_t s : pcm->samples)
        peak = std::max(peak, std::abs(int(s)));
    double dbfs = 20 * std::log10(peak / 32768.0);
    EXPECT_LT(peak, 32767) << "clipped";
    // Within 1 dB of -3 means a peak from about 20676 to 26028. Pure silence gives minus infinity
    // and fails.
    EXPECT_NEAR(dbfs, -3.0, 1.0);
    // Starting and ending on silence: no click at either end, and a loop joins cleanly.
    EXPECT_LE(std::abs(int(pcm->samples.front())), 64);
    EXPECT_LE(std::abs(int(pcm->samples.back())), 64);
}

INSTANTIATE_TEST_SUITE_P(Manifest, SoundFile, ::testing::ValuesIn(entriesOf(EntryKind::Sound)),
                         [](const ::testing::TestParamInfo<const ManifestEntry*>& param) {
                             return paramName(param.param->name);
                         });

TEST(CountdownSound, TicksOncePerLoopOfOneSecond)
{
    ASSERT_TRUE(openMedia());
    std::optional<PcmInfo> pcm = readPcm(resDir() / "music/countdown.WAV");
    ASSERT_TRUE(pcm);
    // The revive countdown runs five seconds: five loops, five ticks.
    EXPECT_EQ(pcm->samples.size(), 44100u);
    // Ends as the index of the last sample louder than 3000, which must lie below 4410, the first
    // tenth of a second.
    size_t loud = 0;
    for (size_t i = 0; i < pcm->samples.size(); ++i)
        if (std::abs(int(pcm->samples[i])) > 3000)
            loud = i;
    EXPECT_LT(loud, 44100u / 10) << "the tick is at the start, the rest is quiet";
}

} // namespace
} // namespace yb::test
