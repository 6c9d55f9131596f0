// The system's timers behind kit::Timer: SetTimer on a hidden window of the main thread, each
// timer's id mapped to its tick.
#pragma once

#include "kit/time/TimerService.h"
#include "kit/win32/MessageWindow.h"

#include <map>
#include <memory>

namespace kit::win32 {

// Main thread only. Ticks come as WM_TIMER through whatever loop dispatches the thread's
// messages; the system merges late ticks into one and keeps at least about 10 ms between them.
class SystemTimerService final : public TimerService {
public:
    // Nothing when the system makes no window (logged).
    static std::unique_ptr<SystemTimerService> create();
    ~SystemTimerService() override;

    // 0 when the system refuses a timer (logged).
    TimerId start(std::int64_t intervalMs, std::function<void()> tick) override;
    void stop(TimerId id) override;

private:
    SystemTimerService() = default;
    bool handleMessage(UINT message, WPARAM wParam);

    std::unique_ptr<MessageWindow> m_window;
    // Shared with a tick that is running, so stopping the timer inside its own tick is safe.
    std::map<TimerId, std::shared_ptr<std::function<void()>>> m_ticks;
    TimerId m_lastId = 0;
};

} // namespace kit::win32
