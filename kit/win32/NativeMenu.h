// The native menu (HMENU) of a kit::Menu, as a menu bar or a pop-up menu shows it.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/ui/Menu.h"

namespace kit::win32 {

enum class MenuShape { Bar, Popup };

// The caller destroys the result (submenus go with it); null when the system gives no menu.
// Hidden items are left out, and so are separators that would lead, trail or double, and
// submenus with nothing to show. Radio items get the bullet mark, the default item bold.
HMENU buildNativeMenu(const Menu& menu, MenuShape shape);

} // namespace kit::win32
