#pragma once

#include <sys/resource.h>

namespace bench_support {

// CPU time of every thread of the process so far: user and system, in milliseconds. A
// software rasteriser spreads a frame over threads of its own, which a benchmark's own
// thread time would leave out.
inline double processCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

}
