// Timing for the Windows benchmarks: the performance counter, and medians, which a noisy machine
// disturbs far less than means.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double nowMicroseconds() {
    static const double ticksPerMicrosecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1e6;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMicrosecond;
}

// The middle value (the mean of the two middle ones for an even count); 0 for no samples.
inline double median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    const std::size_t middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle),
                     samples.end());
    const double upper = samples[middle];
    if (samples.size() % 2 != 0) {
        return upper;
    }
    const double lower =
        *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

}  // namespace bench
