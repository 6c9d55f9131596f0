#include "kit/win32/MessageDispatcher.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <algorithm>

namespace kit::win32 {

namespace {

constexpr UINT kWakeMessage = WM_APP;
// A window that posts itself a message for each one it handles would hold an unbounded pump
// forever; the rest waits for the pump's next round, after its bound has been checked.
constexpr int kMaxMessagesPerPump = 64;

} // namespace

std::unique_ptr<MessageDispatcher> MessageDispatcher::create(const Clock& clock) {
    std::unique_ptr<MessageDispatcher> self(new MessageDispatcher(clock));
    self->m_window = MessageWindow::create([dispatcher = self.get()](UINT message, WPARAM, LPARAM) {
        return dispatcher->handleMessage(message);
    });
    return self->m_window ? std::move(self) : nullptr;
}

void MessageDispatcher::wake() {
    // The exchange pairs with the main thread's: what was queued before it is seen there.
    if (m_wakePosted.exchange(true))
        return;
    if (!PostMessageW(m_window->handle(), kWakeMessage, 0, 0)) {
        m_wakePosted = false;
        KDebug::klog("PostMessageW failed: " + Win::lastErrorText());
    }
}

bool MessageDispatcher::handleMessage(UINT message) {
    if (message != kWakeMessage)
        return false;
    m_wakePosted.exchange(false);
    runPending();
    return true;
}

void MessageDispatcher::pumpPlatform() {
    MSG msg{};
    for (int taken = 0; taken < kMaxMessagesPerPump && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++taken) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // Our own wake-up needs no nested round: the pump runs the queue right after this.
        if (msg.hwnd == m_window->handle() && msg.message == kWakeMessage) {
            m_wakePosted.exchange(false);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void MessageDispatcher::waitForWork(std::int64_t maxMs) {
    if (hasPending())
        return;
    const auto ms = static_cast<DWORD>(std::clamp<std::int64_t>(maxMs, 0, INFINITE - 1));
    // Input already seen by an earlier peek but left in the queue also ends the wait.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

} // namespace kit::win32
