#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rankd {

/// A token bucket for each key (a session, an address): `perMinute`
/// requests at once, then one every 60 / `perMinute` seconds. The table is
/// bounded: when it is full, the buckets that have filled up again (their
/// keys idle for a minute) make room; when none has, a new key is refused
/// until one has. Safe from any thread.
class RateLimiter {
public:
    static constexpr std::size_t maxKeys = 100'000;

    /// 0 admits everything.
    explicit RateLimiter(int perMinute);

    /// Takes one request from `key`'s allowance at `nowMicros`. Nothing when
    /// admitted; else the whole seconds until the key may try again.
    [[nodiscard]] std::optional<int> admit(std::string_view key, std::int64_t nowMicros);

private:
    struct Bucket {
        /// In millionths of a request, so refills stay whole numbers.
        std::int64_t tokens = 0;
        std::int64_t updatedMicros = 0;
    };

    [[nodiscard]] std::int64_t refilled(const Bucket& bucket, std::int64_t nowMicros) const;
    /// Forgets the full buckets; false when that made no room.
    bool sweep(std::int64_t nowMicros);

    const std::int64_t m_capacity;
    const std::int64_t m_perMinute;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace rankd
