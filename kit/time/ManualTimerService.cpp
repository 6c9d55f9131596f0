#include "kit/time/ManualTimerService.h"

#include <algorithm>

namespace kit {

TimerService::TimerId ManualTimerService::start(std::int64_t intervalMs, std::function<void()> tick) {
    const std::int64_t interval = std::max<std::int64_t>(intervalMs, 1);
    m_entries.push_back({++m_lastId, interval, m_clock.milliseconds() + interval, ++m_lastOrder, std::move(tick)});
    return m_lastId;
}

void ManualTimerService::stop(TimerId id) {
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
}

void ManualTimerService::advance(std::int64_t ms) {
    const std::int64_t end = m_clock.milliseconds() + std::max<std::int64_t>(ms, 0);
    for (Entry* next = earliest(); next && next->dueMs <= end; next = earliest()) {
        m_clock.advance(next->dueMs - m_clock.milliseconds());
        next->dueMs += next->intervalMs;
        next->order = ++m_lastOrder;
        // A copy: the tick may stop this timer or start others, which moves the entries.
        const auto tick = next->tick;
        tick();
    }
    m_clock.advance(end - m_clock.milliseconds());
}

std::optional<std::int64_t> ManualTimerService::nextDue() const {
    const auto it = std::min_element(m_entries.begin(), m_entries.end(),
                                     [](const Entry& a, const Entry& b) { return a.dueMs < b.dueMs; });
    return it == m_entries.end() ? std::nullopt : std::optional(it->dueMs);
}

ManualTimerService::Entry* ManualTimerService::earliest() {
    Entry* best = nullptr;
    for (Entry& e : m_entries)
        if (!best || e.dueMs < best->dueMs || (e.dueMs == best->dueMs && e.order < best->order))
            best = &e;
    return best;
}

} // namespace kit
