#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <thread>

namespace KDebug {

namespace {

constexpr UINT kViewerTimeoutMs = 5000;

std::wstring FormatNow(int (*format)(LPCWSTR, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int), DWORD flags) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t buffer[128] = {};
    const int n = format(LOCALE_NAME_USER_DEFAULT, flags, &now, nullptr, buffer, 128);
    return n > 0 ? std::wstring(buffer) : std::wstring();
}

// The payload is the UTF-16 text with its terminating NUL.
void SendNow(const std::wstring& text) {
    const HWND window = FindWindowW(Win::toWide(kLogWindowClass).c_str(), nullptr);
    if (!window)
        return;
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    // Each line's thread ends: a viewer that stopped reading its messages loses the line.
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                        kViewerTimeoutMs, nullptr);
}

} // namespace

std::string LocalDateTimeText() {
    const std::wstring date = FormatNow([](LPCWSTR l, DWORD f, const SYSTEMTIME* t, LPCWSTR p, LPWSTR b,
                                           int n) { return GetDateFormatEx(l, f, t, p, b, n, nullptr); },
                                        DATE_SHORTDATE);
    const std::wstring time = FormatNow(GetTimeFormatEx, 0);
    return Win::fromWide(date + L" " + time);
}

// A log viewer that hangs must not stall the caller, hence the thread.
void SendLogLine(std::string line) {
    std::thread([text = Win::toWide(line)] { SendNow(text); }).detach();
}

} // namespace KDebug
