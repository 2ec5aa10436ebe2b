#include "TopListCache.h"

namespace rankd {

TopListCache::TopListCache(Fetch fetch, std::chrono::milliseconds maxAge)
    : m_fetch(std::move(fetch))
    , m_maxAge(maxAge)
{
}

TopListCache::Entries TopListCache::get()
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (m_entries && std::chrono::steady_clock::now() - m_fetchedAt < m_maxAge) {
            return m_entries;
        }
        generation = m_generation;
    }
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::vector<RankEntry>> fetched = m_fetch();
    if (!fetched) {
        return nullptr;
    }
    auto entries = std::make_shared<const std::vector<RankEntry>>(std::move(*fetched));
    const std::lock_guard lock(m_mutex);
    // A change committed while the list was read may be missing from it.
    if (generation == m_generation) {
        m_entries = entries;
        m_fetchedAt = started;
    }
    return entries;
}

void TopListCache::invalidate()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_entries.reset();
}

} // namespace rankd
