#include "SessionCache.h"

namespace rankd {

SessionCache::SessionCache(std::chrono::milliseconds maxAge)
    : m_maxAge(maxAge)
{
}

std::optional<std::string> SessionCache::find(const std::string& hash, std::int64_t oldestMicros)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(hash);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    if (std::chrono::steady_clock::now() - found->second.keptAt >= m_maxAge
        || found->second.createdMicros < oldestMicros) {
        m_entries.erase(found);
        return std::nullopt;
    }
    return found->second.playerId;
}

void SessionCache::keep(const std::string& hash, const std::string& playerId, std::int64_t createdMicros)
{
    if (m_maxAge.count() == 0) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (m_entries.size() >= maxSessions) {
        // Cheaper than tracking ages: the busy sessions come back with their next request.
        m_entries.clear();
    }
    m_entries[hash] = Entry { playerId, createdMicros, std::chrono::steady_clock::now() };
}

} // namespace rankd
