// Timing for the Windows benchmarks from the performance counter, one clock for every process:
// now in counter ticks, ticks in milliseconds, and the percentiles of the measured times.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>
#include <windows.h>

namespace QpcTiming {

inline LONGLONG Now() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double Milliseconds(LONGLONG ticks) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// p from 0 to 1; 1 gives the largest value. values must not be empty.
inline double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

} // namespace QpcTiming
