// Sessions kept between requests: trusted for a short while, never past
// their own age, and the table stays bounded.
#include "SessionCache.h"

#include <gtest/gtest.h>

#include <thread>

namespace rankd::test {
namespace {

using namespace std::chrono_literals;

TEST(SessionCacheTest, KeepsASessionForAWhileButNeverPastItsAge)
{
    SessionCache cache(200ms);
    EXPECT_FALSE(cache.find("h", 0));
    cache.keep("h", "ann", 1000);
    EXPECT_EQ(cache.find("h", 1000), "ann");
    EXPECT_FALSE(cache.find("h", 1001)) << "made before the oldest age that still opens";
    cache.keep("h", "ann", 1000);
    std::this_thread::sleep_for(250ms);
    EXPECT_FALSE(cache.find("h", 0)) << "kept too long: the store is asked again";
}

TEST(SessionCacheTest, AFullTableStartsAfreshAndNoAgeKeepsNothing)
{
    SessionCache cache(10s);
    for (std::size_t i = 0; i < SessionCache::maxSessions; ++i) {
        cache.keep(std::to_string(i), "p", 0);
    }
    EXPECT_EQ(cache.find("0", 0), "p");
    cache.keep("newcomer", "q", 0);
    EXPECT_FALSE(cache.find("0", 0));
    EXPECT_EQ(cache.find("newcomer", 0), "q");
    SessionCache off(0ms);
    off.keep("h", "ann", 0);
    EXPECT_FALSE(off.find("h", 0));
}

} // namespace
} // namespace rankd::test
