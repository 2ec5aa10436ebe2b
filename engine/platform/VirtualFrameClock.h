#pragma once

#include "platform/FrameClock.h"

#include <cstdint>

namespace yb {

/// Frames of exactly 1/60 s, as fast as the machine runs them: the same
/// input at the same frame gives the same game, however slow the machine.
class VirtualFrameClock : public FrameClock {
public:
    static constexpr double frameSeconds = 1.0 / 60;

    /// Ignores `interval`: scripts count frames at 60 a second.
    double nextFrame(double interval) override;
    [[nodiscard]] double elapsed() const override;

private:
    std::uint64_t m_frames = 0;
};

} // namespace yb
