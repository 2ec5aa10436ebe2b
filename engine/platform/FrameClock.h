#pragma once

namespace yb {

/// Where a platform loop gets each frame's time from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Waits (or not) until the next frame is due and returns the seconds
    /// it advances; `interval` is the scene driver's frame interval.
    virtual double nextFrame(double interval) = 0;
    /// Seconds of this clock's time since it started.
    [[nodiscard]] virtual double elapsed() const = 0;
};

} // namespace yb
