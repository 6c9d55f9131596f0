#include "kit/win32/MessageWindow.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/WindowProcedure.h"

#include <string>

namespace kit::win32 {

namespace {

constexpr wchar_t kClassName[] = L"LumivoKitMessageWindow";

} // namespace

bool MessageWindow::registerClassOnce() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &objectWindowProc<MessageWindow>;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        if (RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
            return true;
        KDebug::klog("RegisterClassW failed: " + Win::lastErrorText());
        return false;
    }();
    return registered;
}

std::unique_ptr<MessageWindow> MessageWindow::create(Handler onMessage) {
    if (!registerClassOnce())
        return nullptr;
    std::unique_ptr<MessageWindow> self(new MessageWindow(std::move(onMessage)));
    self->m_window.reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), self.get()));
    if (!self->m_window) {
        KDebug::klog("CreateWindowExW failed: " + Win::lastErrorText());
        return nullptr;
    }
    return self;
}

LRESULT MessageWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_onMessage && m_onMessage(message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kit::win32
