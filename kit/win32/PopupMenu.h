// A pop-up menu over the kit's menu description; the native menu is built each time it is shown.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/ui/Menu.h"

#include <functional>
#include <memory>

namespace kit::win32 {

// Built when shown, so visibility and captions set in onPopup apply. WM_COMMAND with an item's id
// reaches the owner's window too; the owner hands it to menu().invoke, so tests and other
// programs can drive the menu that way.
class PopupMenu {
public:
    PopupMenu() = default;
    // Not copyable: a shown menu checks its own liveness after the user has chosen.
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    Menu& menu() { return m_menu; }
    const Menu& menu() const { return m_menu; }

    // Runs onPopup, builds the menu, shows it at the screen point for the owner (foreground
    // first, so it closes on an outside click) and clicks the chosen item after the menu has
    // closed. Shows nothing when no item is visible.
    void popup(HWND owner, POINT screen);
    // The native menu as popup would show it (caller destroys it): for tests and for owners that
    // track it themselves. Null when the system has no menu to give.
    HMENU build() const;

    std::function<void()> onPopup;

private:
    Menu m_menu;
    // Expires with the menu; popup tests it after the modal loop, in which the owner may have ended.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace kit::win32
