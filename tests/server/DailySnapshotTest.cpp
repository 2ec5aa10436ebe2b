// The daily snapshot off the request path: handing the day in never waits
// for the copy, a day is copied once, a day claimed elsewhere is not copied,
// and a failed copy gives its claim back for the next try.
#include "DailySnapshot.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace rankd::test {
namespace {

/// A store whose copies wait until the test lets them go.
class HeldSnapshots final : public SnapshotStore {
public:
    std::optional<bool> claimSnapshotDay(std::int64_t day) override
    {
        const std::lock_guard lock(m_mutex);
        ++m_claims;
        if (day <= m_claimed) {
            return false;
        }
        m_claimed = day;
        return true;
    }
    bool releaseSnapshotDay(std::int64_t day) override
    {
        const std::lock_guard lock(m_mutex);
        m_claimed = day - 1;
        ++m_releases;
        return true;
    }
    bool fillSnapshot() override
    {
        std::unique_lock lock(m_mutex);
        ++m_fills;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_letGo; });
        return !m_failing;
    }

    void letGo(bool failing)
    {
        const std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_failing = failing;
        m_changed.notify_all();
    }
    void waitForFills(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_fills >= count; });
    }
    void claimElsewhere(std::int64_t day)
    {
        const std::lock_guard lock(m_mutex);
        m_claimed = day;
    }
    std::tuple<int, int, int> counts()
    {
        const std::lock_guard lock(m_mutex);
        return { m_claims, m_fills, m_releases };
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_claimed = -1;
    int m_claims = 0;
    int m_fills = 0;
    int m_releases = 0;
    bool m_letGo = false;
    bool m_failing = false;
};

TEST(DailySnapshotTest, RequestsHandTheDayInWithoutWaitingAndADayIsCopiedOnce)
{
    HeldSnapshots store;
    int taken = 0;
    DailySnapshot snapshot(store, [&taken] { ++taken; });
    snapshot.due(100);
    store.waitForFills(1);
    // The copy is still held: more requests of the day go on at once.
    for (int i = 0; i < 50; ++i) {
        snapshot.due(100);
    }
    store.letGo(false);
    snapshot.settle();
    EXPECT_EQ(store.counts(), std::make_tuple(1, 1, 0));
    EXPECT_EQ(taken, 1);
    // A day another server claimed is settled without a copy here.
    store.claimElsewhere(101);
    snapshot.due(101);
    snapshot.settle();
    EXPECT_EQ(store.counts(), std::make_tuple(2, 1, 0));
    EXPECT_EQ(taken, 1);
}

TEST(DailySnapshotTest, AFailedCopyGivesTheDayBackForTheNextTry)
{
    HeldSnapshots store;
    DailySnapshot snapshot(store, [] {});
    store.letGo(true);
    snapshot.due(7);
    snapshot.settle();
    EXPECT_EQ(store.counts(), std::make_tuple(1, 1, 1));
    store.letGo(false);
    snapshot.due(7);
    snapshot.settle();
    EXPECT_EQ(store.counts(), std::make_tuple(2, 2, 1)) << "the next request tried the day again";
}

} // namespace
} // namespace rankd::test
