// Repeating main-thread ticks, the service behind Timer: one per program, a manual one in tests.
#pragma once

#include <cstdint>
#include <functional>

namespace kit {

// Main thread only. A Windows backend maps start/stop to SetTimer/KillTimer on its message window
// and calls the tick from WM_TIMER.
class TimerService {
public:
    using TimerId = std::uint64_t; // 0 is never a timer

    virtual ~TimerService() = default;

    // Calls tick every intervalMs (at least 1) from now on, until stopped. Late ticks are the
    // service's to handle: the manual one fires every due time, a platform one may merge them.
    virtual TimerId start(std::int64_t intervalMs, std::function<void()> tick) = 0;
    // Safe for unknown or stopped ids, and from inside any tick, including this timer's own.
    virtual void stop(TimerId id) = 0;
};

} // namespace kit
