// The high-resolution clock of a Windows program: the performance counter.
#pragma once

#include "kit/time/Clock.h"

#include <cstdint>

namespace kit::win32 {

// Counted from the system's start; readable from any thread.
class PerformanceClock final : public Clock {
public:
    PerformanceClock();

    std::int64_t milliseconds() const override;
    double seconds() const override;

private:
    std::int64_t m_frequency; // counts per second, fixed at boot
};

} // namespace kit::win32
