#pragma once

#include "platform/FrameClock.h"

#include <cstdint>
#include <optional>

namespace yb {

/// The frame times of a host that owns the display clock (a phone's
/// vsync), in whole ticks of its frame rate: a frame that comes one vsync
/// late advances two ticks, a stall at most longestFrame, and a frame time
/// that did not move on still one tick. Ticks are counted, not summed, so
/// that a host at 60 a second steps exactly as the desktop's virtual clock.
class HostFrameClock final : public FrameClock {
public:
    /// A frame counts at most this long, as on the desktop's real-time clock.
    static constexpr double longestFrame = 0.25;

    /// `ticksPerSecond` must be positive (the host session checks it).
    explicit HostFrameClock(double ticksPerSecond);

    /// The host's time of the frame about to run, in nanoseconds of its
    /// monotonic clock (any origin).
    void setFrameTime(std::int64_t nanos) { m_pending = nanos; }
    /// The next frame counts one tick whatever time has passed: the app was
    /// away, and its time away is not the game's.
    void restart() { m_last.reset(); }

    /// The ticks from the last frame time to the one set, in seconds;
    /// ignores `interval`, since the host decides when frames come.
    double nextFrame(double interval) override;
    [[nodiscard]] double elapsed() const override;

private:
    [[nodiscard]] std::int64_t ticksSinceLast() const;

    double m_tickSeconds;
    std::int64_t m_maxTicks;
    std::int64_t m_pending = 0;
    std::optional<std::int64_t> m_last;
    std::uint64_t m_ticks = 0;
};

} // namespace yb
