// A clock that moves only when told to, for tests.
#pragma once

#include "kit/time/Clock.h"

#include <atomic>

namespace kit {

// Advanced by the test's thread; readable from any thread. Timers do not follow it by themselves:
// ManualTimerService::advance moves this clock and fires what falls due on the way.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 0) : m_ms(startMs) {}

    std::int64_t milliseconds() const override { return m_ms.load(); }
    double seconds() const override { return static_cast<double>(m_ms.load()) / 1000.0; }

    // Negative steps are ignored: the clock is monotonic.
    void advance(std::int64_t ms) {
        if (ms > 0)
            m_ms += ms;
    }

private:
    std::atomic<std::int64_t> m_ms;
};

} // namespace kit
