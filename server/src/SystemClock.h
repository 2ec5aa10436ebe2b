#pragma once

#include "Clock.h"

namespace rankd {

/// The wall clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t nowMicros() const override;
};

} // namespace rankd
