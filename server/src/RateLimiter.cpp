#include "RateLimiter.h"

#include <algorithm>

namespace rankd {
namespace {

constexpr std::int64_t unit = 1'000'000;
constexpr std::int64_t microsPerMinute = 60'000'000;

} // namespace

RateLimiter::RateLimiter(int perMinute)
    : m_capacity(std::int64_t { perMinute } * unit)
    , m_perMinute(perMinute)
{
}

std::int64_t RateLimiter::refilled(const Bucket& bucket, std::int64_t nowMicros) const
{
    // perMinute requests a minute: perMinute * unit millionths in 60e6 microseconds.
    const std::int64_t elapsed = std::max<std::int64_t>(nowMicros - bucket.updatedMicros, 0);
    if (elapsed >= microsPerMinute) {
        return m_capacity;
    }
    return std::min(m_capacity, bucket.tokens + elapsed * m_perMinute * unit / microsPerMinute);
}

bool RateLimiter::sweep(std::int64_t nowMicros)
{
    const std::size_t before = m_buckets.size();
    std::erase_if(m_buckets, [&](const auto& entry) { return refilled(entry.second, nowMicros) == m_capacity; });
    return m_buckets.size() < before;
}

std::optional<int> RateLimiter::admit(std::string_view key, std::int64_t nowMicros)
{
    if (m_perMinute == 0) {
        return std::nullopt;
    }
    const std::lock_guard lock(m_mutex);
    auto found = m_buckets.find(std::string(key));
    if (found == m_buckets.end()) {
        if (m_buckets.size() >= maxKeys && !sweep(nowMicros)) {
            return 60;
        }
        found = m_buckets.emplace(std::string(key), Bucket { m_capacity, nowMicros }).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket, nowMicros);
    bucket.updatedMicros = nowMicros;
    if (bucket.tokens >= unit) {
        bucket.tokens -= unit;
        return std::nullopt;
    }
    const std::int64_t missing = unit - bucket.tokens;
    const std::int64_t waitMicros = (missing * microsPerMinute + m_perMinute * unit - 1) / (m_perMinute * unit);
    return static_cast<int>((waitMicros + 999'999) / 1'000'000);
}

} // namespace rankd
