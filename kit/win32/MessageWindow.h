// A hidden message-only window of the main thread, for the loop's own messages: the dispatcher's
// wake-ups and the timer service's ticks.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"

#include <functional>
#include <memory>
#include <utility>

namespace kit::win32 {

// Not found by other programs (HWND_MESSAGE) and never shown. Messages go to onMessage; what it
// leaves (returns false for) gets the default handling.
class MessageWindow {
public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Nothing when the system makes no window (logged).
    static std::unique_ptr<MessageWindow> create(Handler onMessage);
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const { return m_window.get(); }

private:
    explicit MessageWindow(Handler onMessage) : m_onMessage(std::move(onMessage)) {}
    static bool registerClassOnce();
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Owner>
    friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;

    Handler m_onMessage;
    Win::UniqueWindow m_window; // last: destroyed first, while the handler still exists
};

} // namespace kit::win32
