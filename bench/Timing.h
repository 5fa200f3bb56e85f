// The clocks and the statistic of the benchmarks: CPU time of the process (what the work
// costs, whatever else the shared machine runs meanwhile), the wall clock, and the median of
// the rounds.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <time.h>
#include <vector>

namespace bench {

inline double CpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

inline double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What fn takes on clock, in ms.
inline double TimeMs(double (*clock)(), const std::function<void()>& fn)
{
    const double start = clock();
    fn();
    return clock() - start;
}

// The middle value; of an even count, the mean of the two middle ones.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace bench
