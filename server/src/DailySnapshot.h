#pragma once

#include "SnapshotStore.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace rankd {

/// The daily copy of every player's rank, from which the trends are read,
/// taken off the request path: the first request of a UTC day hands the day
/// to this thread, which claims it in the store (so that one of several
/// servers takes it) and copies the ranks, while requests go on and read
/// their trends from the previous copy until the new one is committed.
class DailySnapshot {
public:
    /// `store` is not owned and must outlive the snapshot; `taken` runs on
    /// this thread after each copy this server took.
    DailySnapshot(SnapshotStore& store, std::function<void()> taken);
    /// Finishes a copy in hand, then ends the thread.
    ~DailySnapshot();
    DailySnapshot(const DailySnapshot&) = delete;
    DailySnapshot& operator=(const DailySnapshot&) = delete;

    /// Starts on `day` (days since the epoch) unless it or a later day is
    /// handed in already. Does not wait; cheap when nothing is due.
    void due(std::int64_t day);
    /// Waits until the days handed in are settled: copied here, or found
    /// claimed by another server (or the store failed, logged).
    void settle();

private:
    void run();

    SnapshotStore& m_store;
    const std::function<void()> m_taken;
    /// The latest day handed in.
    std::atomic<std::int64_t> m_wanted { -1 };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_settled = -1;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace rankd
