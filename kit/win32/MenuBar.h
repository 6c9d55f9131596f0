// A window's main menu bar over the kit's menu description: built into the window, rebuilt when
// the description changes, and its clicks routed back to the items.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/ui/Menu.h"

namespace kit::win32 {

// The owner's window procedure hands every message to handleMessage first. The bar leaves the
// window when it ends.
class MenuBar {
public:
    explicit MenuBar(HWND owner);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Changes through it show at once.
    Menu& menu() { return m_menu; }
    const Menu& menu() const { return m_menu; }
    // The bar the window shows now (owned by the bar).
    HMENU handle() const { return m_native.get(); }

    // True when the message was a click on one of the bar's items; runs it.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void rebuild();

    HWND m_owner; // not owned
    Menu m_menu;
    Win::UniqueMenu m_native;
};

} // namespace kit::win32
