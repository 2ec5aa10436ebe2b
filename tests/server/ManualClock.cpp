/*
 * Starts the test clock at noon, 20,000 days past its zero.
 */
#include "ManualClock.h"

namespace rankd::test {

ManualClock::ManualClock()
    : m_micros(20'000 * microsPerDay + microsPerDay / 2)
{
}

} // namespace rankd::test
