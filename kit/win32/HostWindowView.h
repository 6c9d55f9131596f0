// The native child host's view: a window of its own on the form's window that holds another
// window, also another program's, at a NativeHost's bounds.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/ui/Form.h"
#include "kit/ui/NativeHost.h"
#include "kit/win32/ContainerWindow.h"

#include <functional>
#include <memory>

namespace kit::win32 {

// Main thread only. The container follows the control's placement (cut by a window region when
// partly scrolled out, hidden when wholly out); the hosted window fills the container, so a move
// of the control moves only our own window. The hosted window keeps the container's visibility
// and, through it, its enabled state. Taking in another program's window blocks for about 2 s
// under Wine: it happens once per window, never on a move.
class HostWindowView final : public NativeHostView {
public:
    // Makes host's view on form's window, and has the form place it from now on.
    static HostWindowView& attach(Form& form, NativeHost& host);

    explicit HostWindowView(Form& form);
    // Gives the hosted window back to its former parent, with its former style and place.
    ~HostWindowView() override;
    HostWindowView(const HostWindowView&) = delete;
    HostWindowView& operator=(const HostWindowView&) = delete;

    // The container: the parent to name to a program that makes its window inside ours.
    HWND handle() const { return m_container ? m_container->handle() : nullptr; }
    HWND hostedWindow() const { return m_hosted; }

    // Every message to the container goes here first (a program's WM_COPYDATA to its parent);
    // true with the result set when taken.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> onMessage;

    // NativeHostView.
    void place(const NativePlacement& placement) override;
    void setHosted(NativeHandle window) override;

private:
    void take(HWND window);
    void giveBack();
    void fitHosted();
    LRESULT handleMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<ContainerWindow> m_container; // null when it could not be made
    HWND m_hosted = nullptr;                      // not owned
    HWND m_hostedParent = nullptr;                // its former parent; null for the desktop
    LONG_PTR m_hostedStyle = 0;
    RECT m_hostedRect{}; // its former place in its former parent's client coordinates
};

} // namespace kit::win32
