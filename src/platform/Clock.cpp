/*
 * Measures the time since a clock was made on the steady clock, and reads calendar time
 * separately.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

static int64_t steadyMs()
{
    using namespace std::chrono;
    // Whole microseconds, so now() divides by 1000: 1500 gives 1.5 ms.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

RealClock::RealClock()
    : m_start(steadyMs())
{
}

double RealClock::now() const
{
    return static_cast<double>(steadyMs() - m_start) / 1000.0;
}

int64_t RealClock::wallTime() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}
