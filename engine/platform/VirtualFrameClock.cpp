#include "platform/VirtualFrameClock.h"

namespace yb {

double VirtualFrameClock::nextFrame(double)
{
    ++m_frames;
    return frameSeconds;
}

double VirtualFrameClock::elapsed() const
{
    // Counted in frames rather than summed so that no rounding accumulates.
    return static_cast<double>(m_frames) * frameSeconds;
}

} // namespace yb
