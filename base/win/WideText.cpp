/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page with the Windows conversion calls,
 * each sized by a first call that measures and a second that writes; UTF-16 to UTF-8 goes through
 * Utf8::FromUtf16 instead. lastErrorText turns GetLastError into "error N: message".
 */
#include "base/win/WideText.h"

#include <windows.h>

#include "base/Utf8.h"

namespace Win {

std::wstring toWide(std::string_view utf8) {
    // Empty input returns early because the measuring call fails on a zero length.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string fromWide(std::wstring_view wide) {
    return Utf8::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string toAnsi(std::string_view utf8) {
    const std::wstring wide = toWide(utf8);
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::string lastErrorText() {
    // Read before any other call can overwrite the thread's last error.
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = "error " + std::to_string(code);
    if (n && buffer) {
        std::wstring_view message(buffer, n);
        // System messages end in CR LF, which is stripped so the text fits on one log line.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
            message.remove_suffix(1);
        text += ": " + fromWide(message);
    }
    LocalFree(buffer);
    return text;
}

} // namespace Win
