// The kept top list: read once while fresh, dropped by a change, and a read
// that a change overtook is not kept.
#include "TopListCache.h"

#include <gtest/gtest.h>

#include <thread>

namespace rankd::test {
namespace {

using namespace std::chrono_literals;

std::vector<RankEntry> listOf(const std::string& id)
{
    RankEntry entry;
    entry.id = id;
    return { entry };
}

TEST(TopListCacheTest, KeepsTheListUntilAChangeOrItsAge)
{
    int fetches = 0;
    TopListCache cache([&fetches] { return std::optional(listOf("p" + std::to_string(++fetches))); }, 200ms);
    EXPECT_EQ(cache.get()->front().id, "p1");
    EXPECT_EQ(cache.get()->front().id, "p1") << "kept";
    cache.invalidate();
    EXPECT_EQ(cache.get()->front().id, "p2") << "a change drops it";
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(cache.get()->front().id, "p3") << "too old";
}

TEST(TopListCacheTest, AReadOvertakenByAChangeIsNotKeptAndFailuresAreNot)
{
    int fetches = 0;
    TopListCache* self = nullptr;
    TopListCache cache(
        [&]() -> std::optional<std::vector<RankEntry>> {
            ++fetches;
            if (fetches == 1) {
                self->invalidate(); // a commit lands while the list is read
            }
            if (fetches == 3) {
                return std::nullopt;
            }
            return listOf("p" + std::to_string(fetches));
        },
        10s);
    self = &cache;
    EXPECT_EQ(cache.get()->front().id, "p1") << "the caller still gets what it read";
    EXPECT_EQ(cache.get()->front().id, "p2") << "but it was not kept";
    EXPECT_EQ(cache.get()->front().id, "p2");
    cache.invalidate();
    EXPECT_EQ(cache.get(), nullptr);
    EXPECT_EQ(cache.get()->front().id, "p4");
    EXPECT_EQ(fetches, 4);

    TopListCache off([&fetches] { return std::optional(listOf("p" + std::to_string(++fetches))); }, 0ms);
    static_cast<void>(off.get());
    static_cast<void>(off.get());
    EXPECT_EQ(fetches, 6) << "an age of 0 keeps nothing";
}

} // namespace
} // namespace rankd::test
