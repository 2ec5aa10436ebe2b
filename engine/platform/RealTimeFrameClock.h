#pragma once

#include "platform/FrameClock.h"

#include <chrono>
#include <optional>

namespace yb {

/// Real time, paced to the frame interval: sleeps until the next frame is
/// due and reports the time that really passed.
class RealTimeFrameClock : public FrameClock {
public:
    /// A frame longer than this (a stall, a debugger stop) counts as this
    /// long, so the game does not jump ahead by seconds at once.
    static constexpr double longestFrame = 0.25;

    double nextFrame(double interval) override;
    [[nodiscard]] double elapsed() const override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start = Clock::now();
    std::optional<Clock::time_point> m_lastFrame;
    Clock::time_point m_due;
};

} // namespace yb
