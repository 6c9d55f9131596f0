// The main-thread dispatcher of a Windows program: posts wake the thread's message loop through a
// hidden window, and nested waits pump the thread's messages.
#pragma once

#include "kit/time/Dispatcher.h"
#include "kit/win32/MessageWindow.h"

#include <atomic>
#include <memory>

namespace kit::win32 {

// Made on the main thread. Tasks run from the program's message loop, and from any loop that
// dispatches the thread's messages (a message box, a menu, a modal form), so they never wait for
// a nested loop to end. A WM_QUIT met while pumping is put back for the main loop to end on.
class MessageDispatcher final : public Dispatcher {
public:
    // Nothing when the system makes no window (logged).
    static std::unique_ptr<MessageDispatcher> create(const Clock& clock);

protected:
    void wake() override;
    void pumpPlatform() override;
    void waitForWork(std::int64_t maxMs) override;

private:
    explicit MessageDispatcher(const Clock& clock) : Dispatcher(clock) {}
    bool handleMessage(UINT message);

    std::unique_ptr<MessageWindow> m_window;
    // One wake-up message on its way at a time, however many tasks are posted meanwhile.
    std::atomic<bool> m_wakePosted{false};
};

} // namespace kit::win32
