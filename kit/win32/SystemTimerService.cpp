#include "kit/win32/SystemTimerService.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <utility>

namespace kit::win32 {

std::unique_ptr<SystemTimerService> SystemTimerService::create() {
    std::unique_ptr<SystemTimerService> self(new SystemTimerService());
    self->m_window = MessageWindow::create([service = self.get()](UINT message, WPARAM wParam, LPARAM) {
        return service->handleMessage(message, wParam);
    });
    return self->m_window ? std::move(self) : nullptr;
}

SystemTimerService::~SystemTimerService() {
    for (const auto& entry : m_ticks)
        KillTimer(m_window->handle(), static_cast<UINT_PTR>(entry.first));
}

TimerService::TimerId SystemTimerService::start(std::int64_t intervalMs, std::function<void()> tick) {
    const TimerId id = ++m_lastId;
    const auto ms = static_cast<UINT>(std::clamp<std::int64_t>(intervalMs, 1, USER_TIMER_MAXIMUM));
    if (!SetTimer(m_window->handle(), static_cast<UINT_PTR>(id), ms, nullptr)) {
        KDebug::klog("SetTimer failed: " + Win::lastErrorText());
        return 0;
    }
    m_ticks[id] = std::make_shared<std::function<void()>>(std::move(tick));
    return id;
}

void SystemTimerService::stop(TimerId id) {
    if (m_ticks.erase(id) != 0)
        KillTimer(m_window->handle(), static_cast<UINT_PTR>(id));
}

bool SystemTimerService::handleMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER)
        return false;
    // A WM_TIMER already queued when its timer was stopped finds nothing here.
    const auto found = m_ticks.find(static_cast<TimerId>(wParam));
    if (found != m_ticks.end()) {
        const auto tick = found->second; // the service may end inside the tick
        (*tick)();
    }
    return true;
}

} // namespace kit::win32
