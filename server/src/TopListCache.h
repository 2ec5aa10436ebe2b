#pragma once

#include "RankStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace rankd {

/// The global top list, read from the store once and kept for the requests
/// that follow: every global list, and every friends list when everyone is
/// a friend, begins with it. A change this server commits (a report, a
/// login, the daily snapshot) drops it at once; changes that other servers
/// on the same database commit show within `maxAge`.
class TopListCache {
public:
    using Entries = std::shared_ptr<const std::vector<RankEntry>>;
    using Fetch = std::function<std::optional<std::vector<RankEntry>>()>;

    /// A `maxAge` of 0 keeps nothing.
    TopListCache(Fetch fetch, std::chrono::milliseconds maxAge);

    /// The list, kept or fetched; null when the store failed.
    [[nodiscard]] Entries get();
    /// Drops the kept list; a fetch under way when this is called is not kept.
    void invalidate();

private:
    const Fetch m_fetch;
    const std::chrono::milliseconds m_maxAge;
    std::mutex m_mutex;
    Entries m_entries;
    std::chrono::steady_clock::time_point m_fetchedAt;
    std::uint64_t m_generation = 0;
};

} // namespace rankd
