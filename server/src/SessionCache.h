#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace rankd {

/// The sessions looked up lately, so that a player's requests that follow
/// one another cost no session look-up in the store. A session is kept for
/// `maxAge` at most: one that the store drops (pushed out by newer logins,
/// or by a ban) stops opening within that time on every server; one that
/// expires by its age stops at once, as its making time is kept with it.
class SessionCache {
public:
    static constexpr std::size_t maxSessions = 100'000;

    /// A `maxAge` of 0 keeps nothing.
    explicit SessionCache(std::chrono::milliseconds maxAge);

    /// The player of the session with this hash if it was looked up lately
    /// and was made at `oldestMicros` or later.
    [[nodiscard]] std::optional<std::string> find(const std::string& hash, std::int64_t oldestMicros);
    void keep(const std::string& hash, const std::string& playerId, std::int64_t createdMicros);

private:
    struct Entry {
        std::string playerId;
        std::int64_t createdMicros = 0;
        std::chrono::steady_clock::time_point keptAt;
    };

    const std::chrono::milliseconds m_maxAge;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace rankd
