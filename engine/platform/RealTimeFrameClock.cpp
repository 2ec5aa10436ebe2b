#include "platform/RealTimeFrameClock.h"

#include <algorithm>
#include <thread>

namespace yb {

double RealTimeFrameClock::nextFrame(double interval)
{
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    if (!m_lastFrame) {
        m_lastFrame = Clock::now();
        m_due = *m_lastFrame + step;
        return interval;
    }
    std::this_thread::sleep_until(m_due);
    const Clock::time_point now = Clock::now();
    // Deadlines advance by whole intervals so the pace does not drift; after
    // a stall they restart from now instead of racing to catch up.
    m_due = (now - m_due > step) ? now + step : m_due + step;
    const double seconds = std::chrono::duration<double>(now - *m_lastFrame).count();
    m_lastFrame = now;
    return std::min(seconds, longestFrame);
}

double RealTimeFrameClock::elapsed() const
{
    return std::chrono::duration<double>(Clock::now() - m_start).count();
}

} // namespace yb
