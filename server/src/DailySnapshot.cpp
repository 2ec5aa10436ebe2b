#include "DailySnapshot.h"

#include "ServerLog.h"

namespace rankd {

DailySnapshot::DailySnapshot(SnapshotStore& store, std::function<void()> taken)
    : m_store(store)
    , m_taken(std::move(taken))
    , m_thread([this] { run(); })
{
}

DailySnapshot::~DailySnapshot()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void DailySnapshot::due(std::int64_t day)
{
    std::int64_t wanted = m_wanted.load();
    while (wanted < day) {
        if (m_wanted.compare_exchange_weak(wanted, day)) {
            const std::lock_guard lock(m_mutex);
            m_changed.notify_all();
            return;
        }
    }
}

void DailySnapshot::settle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_settled >= m_wanted.load() || m_stopping; });
}

void DailySnapshot::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_wanted.load() > m_settled || m_stopping; });
        if (m_stopping) {
            return;
        }
        const std::int64_t day = m_wanted.load();
        lock.unlock();
        const std::optional<bool> claimed = m_store.claimSnapshotDay(day);
        const bool taken = claimed.value_or(false) && m_store.fillSnapshot();
        if (taken) {
            logLine("store: took the rank snapshot of day %lld", static_cast<long long>(day));
            m_taken();
        } else if (claimed.value_or(false)) {
            // Let the next try claim the day again.
            static_cast<void>(m_store.releaseSnapshotDay(day));
        }
        lock.lock();
        m_settled = day;
        if (!claimed || (*claimed && !taken)) {
            // A failed store leaves the day to the next request's try; settle() returns either way.
            std::int64_t failed = day;
            m_wanted.compare_exchange_strong(failed, day - 1);
            m_settled = day - 1;
        }
        m_changed.notify_all();
    }
}

} // namespace rankd
