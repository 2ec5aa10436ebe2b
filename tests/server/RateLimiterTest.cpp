// Token buckets per key: a burst, then a steady rate, and a bounded table.
#include "RateLimiter.h"

#include <gtest/gtest.h>

namespace rankd::test {
namespace {

constexpr std::int64_t second = 1'000'000;

TEST(RateLimiterTest, ABurstThenOneEveryShareOfAMinute)
{
    RateLimiter limiter(6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(limiter.admit("a", 0)) << i;
    }
    EXPECT_EQ(limiter.admit("a", 0), 10) << "one every 10 s";
    EXPECT_FALSE(limiter.admit("b", 0)) << "keys are apart";
    EXPECT_EQ(limiter.admit("a", 4 * second), 6);
    EXPECT_FALSE(limiter.admit("a", 10 * second));
    EXPECT_TRUE(limiter.admit("a", 10 * second));
    // A minute idle fills the bucket again, and no more.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(limiter.admit("a", 600 * second)) << i;
    }
    EXPECT_TRUE(limiter.admit("a", 600 * second));
}

TEST(RateLimiterTest, NoLimitAdmitsEverything)
{
    RateLimiter limiter(0);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(limiter.admit("a", 0));
    }
}

TEST(RateLimiterTest, AFullTableMakesRoomOnlyFromIdleKeys)
{
    RateLimiter limiter(2);
    for (std::size_t i = 0; i < RateLimiter::maxKeys; ++i) {
        ASSERT_FALSE(limiter.admit(std::to_string(i), 0)) << i;
    }
    EXPECT_TRUE(limiter.admit("newcomer", second)) << "every key is still busy";
    EXPECT_FALSE(limiter.admit("0", second)) << "a known key goes on";
    EXPECT_FALSE(limiter.admit("newcomer", 60 * second)) << "a minute later the idle keys make room";
}

} // namespace
} // namespace rankd::test
