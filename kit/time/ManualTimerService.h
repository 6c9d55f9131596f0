// Timers on a manual clock, for tests: advance() fires what falls due, in time order.
#pragma once

#include "kit/time/ManualClock.h"
#include "kit/time/TimerService.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kit {

// Single-threaded, like the main thread it stands for. Each due time of a timer fires once: a
// timer fires n times in an advance that covers n of its intervals, each at its own time on the
// clock. Timers due at the same time fire in the order they were scheduled for it.
class ManualTimerService final : public TimerService {
public:
    explicit ManualTimerService(ManualClock& clock) : m_clock(clock) {}

    TimerId start(std::int64_t intervalMs, std::function<void()> tick) override;
    void stop(TimerId id) override;

    // Moves the clock ms forward, stopping at each due time on the way to fire that timer.
    void advance(std::int64_t ms);
    // When the next timer falls due, in clock milliseconds; nothing when none runs.
    std::optional<std::int64_t> nextDue() const;
    std::size_t activeCount() const { return m_entries.size(); }
    ManualClock& clock() const { return m_clock; }

private:
    struct Entry {
        TimerId id;
        std::int64_t intervalMs;
        std::int64_t dueMs;
        std::uint64_t order; // ties at one due time go by this
        std::function<void()> tick;
    };

    Entry* earliest();

    ManualClock& m_clock;
    std::vector<Entry> m_entries;
    TimerId m_lastId = 0;
    std::uint64_t m_lastOrder = 0;
};

} // namespace kit
