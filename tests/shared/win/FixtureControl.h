// Test side of the fixtures' control channel: finds a fixture's message-only window
// "FixtureControl" titled "<stem>/<pid>" and sends it a verb.
//
//   ASSERT_TRUE(SendFixtureControl("Quellon", quellon.pid(), "frame:" + png));
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

inline constexpr ULONG_PTR kFixtureControlDataWord = 0x46495854; // "FIXT"

// The fixture's control window, or null when it has none (yet).
inline HWND FindFixtureControl(std::string_view stem, DWORD pid) {
    const std::wstring title = Win::toWide(std::string(stem) + "/" + std::to_string(pid));
    return FindWindowExW(HWND_MESSAGE, nullptr, L"FixtureControl", title.c_str());
}

// Waits (bounded) for the fixture's control window, then sends "verb:arg" and returns once the
// fixture has carried it out; true when it accepted the verb. While the call waits, messages that
// the fixture sends to this thread's windows are still answered.
inline bool SendFixtureControl(std::string_view stem, DWORD pid, std::string_view verbAndArg,
                               int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    HWND control = FindFixtureControl(stem, pid);
    while (!control && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        control = FindFixtureControl(stem, pid);
    }
    if (!control)
        return false;
    std::string text(verbAndArg);
    COPYDATASTRUCT data{kFixtureControlDataWord, static_cast<DWORD>(text.size()), text.data()};
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               static_cast<UINT>(timeoutMs), &result) != 0 &&
           result == TRUE;
}
