#include "kit/win32/MessageWindow.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <exception>
#include <string>

namespace kit::win32 {

namespace {

constexpr wchar_t kClassName[] = L"LumivoKitMessageWindow";

} // namespace

bool MessageWindow::registerClassOnce() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &MessageWindow::proc;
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

LRESULT CALLBACK MessageWindow::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->m_onMessage) {
        try {
            if (self->m_onMessage(message, wParam, lParam))
                return 0;
        } catch (const std::exception& e) {
            KDebug::klog(std::string("message handler failed: ") + e.what());
        } catch (...) {
            KDebug::klog("message handler failed");
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kit::win32
