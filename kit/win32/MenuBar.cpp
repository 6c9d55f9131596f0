#include "kit/win32/MenuBar.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/NativeMenu.h"

namespace kit::win32 {

MenuBar::MenuBar(HWND owner) : m_owner(owner) {
    m_menu.onChange = [this] { rebuild(); };
    rebuild();
}

MenuBar::~MenuBar() {
    if (m_owner && GetMenu(m_owner) == m_native.get())
        SetMenu(m_owner, nullptr);
}

bool MenuBar::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A menu click comes without a control's handle, with code 0; an accelerator's with 1.
    if (message != WM_COMMAND || lParam != 0 || HIWORD(wParam) > 1)
        return false;
    return m_menu.invoke(LOWORD(wParam));
}

// A whole new bar: a few items, and a change is a user's click at most.
void MenuBar::rebuild() {
    Win::UniqueMenu native(buildNativeMenu(m_menu, MenuShape::Bar));
    if (!native)
        return;
    if (!SetMenu(m_owner, native.get())) {
        KDebug::klog("SetMenu failed: " + Win::lastErrorText());
        return;
    }
    m_native = std::move(native); // the bar the window showed before goes now
    DrawMenuBar(m_owner);
}

} // namespace kit::win32
