// A kit form on a plain top-level window, for the tests of the native views: the window exists,
// moves and shows as asked; nothing paints it, so place() runs the form's paint on a recording
// canvas, which places its native controls as a real window's paint does. The window is a
// borderless tool window: Wine without a window manager takes 2 s to hide or destroy a framed one.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/ui/Form.h"
#include "base/win/UniqueHandle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace nativetest {

class PlainWindow final : public kit::WindowBackend {
public:
    explicit PlainWindow(kit::Form& form) : m_form(form) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LumivoKitNativeTestForm";
        RegisterClassW(&wc); // fails harmlessly when an earlier test registered it
        m_window.reset(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"native test", WS_POPUP, 0, 0, 100, 100,
                                       nullptr, nullptr, wc.hInstance, nullptr));
    }

    kit::NativeHandle handle() const override { return reinterpret_cast<kit::NativeHandle>(m_window.get()); }
    void setKind(kit::FormKind) override {}
    void setCaption(std::string_view) override {}
    void setBounds(const kit::Rect& r) override {
        SetWindowPos(m_window.get(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RECT outer{}, client{};
        GetWindowRect(m_window.get(), &outer);
        GetClientRect(m_window.get(), &client);
        MapWindowPoints(m_window.get(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        m_form.placed({outer.left, outer.top, outer.right, outer.bottom},
                      {client.left, client.top, client.right, client.bottom});
    }
    void setOwner(kit::NativeHandle) override {}
    void setVisible(bool visible) override { ShowWindow(m_window.get(), visible ? SW_SHOWNA : SW_HIDE); }
    void requestPaint() override {}
    void setMouseCapture(bool) override {}
    void setCursor(kit::Cursor) override {}
    void runModal(const std::function<bool()>&) override {}

private:
    kit::Form& m_form;
    Win::UniqueWindow m_window;
};

struct PlainWindowFactory final : kit::WindowFactory {
    std::unique_ptr<kit::WindowBackend> createWindow(kit::Form& form) override {
        return std::make_unique<PlainWindow>(form);
    }
    const kit::TextMetrics& textMetrics() const override { return metrics; }

    kit::FakeTextMetrics metrics;
};

inline void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// What another program or the system does comes when it gets to it: poll, pumping our own
// messages meanwhile.
inline bool eventually(const std::function<bool()>& holds, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A shown 400 x 300 form at scale 1.
struct NativeForm {
    kit::ManualClock clock{1000};
    kit::ManualDispatcher dispatcher;
    PlainWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::Form form{services};

    NativeForm() {
        form.setBounds({100, 100, 500, 400});
        form.show();
        place();
    }

    HWND window() const { return reinterpret_cast<HWND>(const_cast<kit::Form&>(form).window().handle()); }

    void place() {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        form.paint(canvas);
        pumpMessages();
    }

    // A child window's rectangle in the form window's client pixels.
    kit::Rect childRect(HWND child) const {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right, r.bottom};
    }
};

} // namespace nativetest
