#include "kit/win32/PerformanceClock.h"

#include <windows.h>

namespace kit::win32 {

namespace {

std::int64_t counter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now); // cannot fail on the systems we run on
    return now.QuadPart;
}

} // namespace

PerformanceClock::PerformanceClock() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;
}

std::int64_t PerformanceClock::milliseconds() const {
    // In two parts: counts times 1000 would overflow within about a month of uptime on systems
    // whose counter runs at the processor's 3 GHz.
    const std::int64_t now = counter();
    return now / m_frequency * 1000 + now % m_frequency * 1000 / m_frequency;
}

double PerformanceClock::seconds() const {
    return static_cast<double>(counter()) / static_cast<double>(m_frequency);
}

} // namespace kit::win32
