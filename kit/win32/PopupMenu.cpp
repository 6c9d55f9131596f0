#include "kit/win32/PopupMenu.h"

#include "base/win/UniqueHandle.h"
#include "kit/win32/NativeMenu.h"

namespace kit::win32 {

void PopupMenu::popup(HWND owner, POINT screen) {
    const std::weak_ptr<char> alive = m_alive;
    if (auto prepare = onPopup) {
        prepare();
        if (alive.expired())
            return;
    }
    Win::UniqueMenu menu(build());
    if (!menu || GetMenuItemCount(menu.get()) <= 0)
        return;
    // A menu whose owner is not in front stays open after a click elsewhere.
    SetForegroundWindow(owner);
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, owner, nullptr));
    // The foreground step's companion: without a message after it, the next opening may close at once.
    PostMessageW(owner, WM_NULL, 0, 0);
    menu.reset();
    // The modal loop dispatches messages: the owner, and this menu with it, may have ended meanwhile.
    if (chosen != 0 && !alive.expired())
        m_menu.invoke(chosen);
}

HMENU PopupMenu::build() const {
    return buildNativeMenu(m_menu, MenuShape::Popup);
}

} // namespace kit::win32
