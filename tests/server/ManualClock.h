#pragma once

#include "Clock.h"

#include <atomic>

namespace rankd::test {

/// A clock the test sets: it stands still unless moved.
class ManualClock final : public Clock {
public:
    static constexpr std::int64_t microsPerDay = 86'400'000'000;

    /// Starts at noon UTC of an arbitrary day, so moving a few hours stays within it.
    ManualClock();

    [[nodiscard]] std::int64_t nowMicros() const override { return m_micros.load(); }
    void advanceMicros(std::int64_t micros) { m_micros += micros; }
    void advanceDays(int days) { advanceMicros(days * microsPerDay); }

private:
    std::atomic<std::int64_t> m_micros;
};

} // namespace rankd::test
