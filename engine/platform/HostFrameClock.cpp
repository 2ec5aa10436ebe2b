#include "platform/HostFrameClock.h"

#include <algorithm>
#include <cmath>

namespace yb {

HostFrameClock::HostFrameClock(double ticksPerSecond)
    : m_tickSeconds(1.0 / ticksPerSecond)
    , m_maxTicks(std::max<std::int64_t>(1, static_cast<std::int64_t>(longestFrame * ticksPerSecond)))
{
}

double HostFrameClock::nextFrame(double)
{
    const std::int64_t ticks = ticksSinceLast();
    m_last = m_pending;
    m_ticks += static_cast<std::uint64_t>(ticks);
    return static_cast<double>(ticks) * m_tickSeconds;
}

double HostFrameClock::elapsed() const
{
    return static_cast<double>(m_ticks) * m_tickSeconds;
}

std::int64_t HostFrameClock::ticksSinceLast() const
{
    if (!m_last || m_pending <= *m_last) {
        return 1;
    }
    // Unsigned: the difference of two times of any origin must not overflow.
    const std::uint64_t nanos = static_cast<std::uint64_t>(m_pending) - static_cast<std::uint64_t>(*m_last);
    const double ticks = std::round(static_cast<double>(nanos) * 1e-9 / m_tickSeconds);
    return static_cast<std::int64_t>(std::clamp(ticks, 1.0, static_cast<double>(m_maxTicks)));
}

} // namespace yb
