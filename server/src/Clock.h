#pragma once

#include <cstdint>

namespace rankd {

/// Where the server reads the time: the system clock in service, a set one in tests.
class Clock {
public:
    virtual ~Clock() = default;
    /// Microseconds since the Unix epoch, UTC.
    [[nodiscard]] virtual std::int64_t nowMicros() const = 0;
};

} // namespace rankd
