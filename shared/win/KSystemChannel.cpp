// The sending side of the WM_COPYDATA text channel.
#include "shared/CommandText.h"
#include "shared/kStrings.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"
#include "base/win/WideText.h"

namespace Win::KSystem {

namespace {

// How long a background send waits for its receiver: one suspended or hung renderer must not
// stop every later command to every other window.
constexpr UINT kBackgroundSendTimeoutMs = 5000;

// Waits until the receiver has handled the message.
constexpr UINT kUntilHandled = 0;

// False when a bounded send was not answered in time.
bool SendPayload(HWND window, std::string payload, UINT timeoutMs) {
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = payload.data();
    const auto lParam = reinterpret_cast<LPARAM>(&data);
    // No sender window.
    if (timeoutMs == kUntilHandled) {
        SendMessageW(window, WM_COPYDATA, 0, lParam);
        return true;
    }
    // Not "abort if hung": a renderer just resumed from a long pause counts as hung until it
    // reads its messages again, and its command would be lost.
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, lParam, SMTO_NORMAL, timeoutMs, nullptr) != 0;
}

void SendByClass(std::string_view windowClass, std::string_view text, UINT timeoutMs) {
    if (kStrings::Trim(windowClass).empty())
        return;
    if (HWND window = FindWindowW(toWide(windowClass).c_str(), nullptr))
        SendPayload(window, CommandText::EncodePayload(text), timeoutMs);
}

// The background sends, one at a time in the order they were asked for, so a command never
// overtakes an earlier one while the caller never waits for a receiver. A worker of their own:
// a shell action on ShellWorker() may sit in a dialog, and no send should wait for the user.
// Never destroyed: a send blocked on a hung receiver must not hold up the process's exit (the
// thread ends with the process; sends still queued then are dropped).
SerialWorker& ChannelWorker() {
    static SerialWorker* const worker = new SerialWorker;
    return *worker;
}

} // namespace

void SendCopyDataMsg(std::string_view windowClass, std::string_view text) {
    SendByClass(windowClass, text, kUntilHandled);
}

void SendCopyDataMsg_Thread(std::string_view windowClass, std::string_view text, int delayMs) {
    // The delay runs inside the queue, so later sends wait behind this one.
    ChannelWorker().post([windowClass = std::string(windowClass), text = std::string(text), delayMs] {
        if (delayMs > 0)
            Sleep(static_cast<DWORD>(delayMs));
        SendByClass(windowClass, text, kBackgroundSendTimeoutMs);
    });
}

void SendCopyDataMsgByHWND(HWND window, std::string_view text) {
    if (window)
        SendPayload(window, CommandText::EncodePayload(text), kUntilHandled);
}

bool SendCopyDataMsgByHWNDWithin(HWND window, std::string_view text, unsigned timeoutMs) {
    return window && timeoutMs > 0 && SendPayload(window, CommandText::EncodePayload(text), timeoutMs);
}

void SendCopyDataMsgByHWND_Thread(HWND window, std::string_view text) {
    if (!window)
        return;
    ChannelWorker().post([window, text = std::string(text)] {
        SendPayload(window, CommandText::EncodePayload(text), kBackgroundSendTimeoutMs);
    });
}

} // namespace Win::KSystem
