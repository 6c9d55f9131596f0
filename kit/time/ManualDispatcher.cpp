#include "kit/time/ManualDispatcher.h"

#include <algorithm>
#include <chrono>

namespace kit {

ManualDispatcher::ManualDispatcher() : Dispatcher(steadyClock()) {}

ManualDispatcher::ManualDispatcher(ManualTimerService& timers) : Dispatcher(timers.clock()), m_timers(&timers) {}

void ManualDispatcher::wake() {
    {
        const std::lock_guard lock(m_wakeMutex);
        m_wakePending = true;
    }
    m_woken.notify_one();
}

void ManualDispatcher::waitForWork(std::int64_t maxMs) {
    if (m_timers) {
        const std::int64_t now = clock().milliseconds();
        const std::int64_t step = std::min(maxMs, m_timers->nextDue().value_or(now + maxMs) - now);
        m_timers->advance(std::max<std::int64_t>(step, 0));
        return;
    }
    std::unique_lock lock(m_wakeMutex);
    m_woken.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return m_wakePending; });
    m_wakePending = false;
}

} // namespace kit
