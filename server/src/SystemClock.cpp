/*
 * Reads the system clock in microseconds since the Unix epoch; adjusting the clock can move it
 * backwards.
 */
#include "SystemClock.h"

#include <chrono>

namespace rankd {

std::int64_t SystemClock::nowMicros() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace rankd
