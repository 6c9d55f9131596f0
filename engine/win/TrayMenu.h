// The engine's tray menu: its items in their order, their captions in the user's language, and
// the pause item that reads "Play" while the user has paused.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/win32/PopupMenu.h"

#include <functional>

namespace Lumivo {

// The tray menu's items, also reachable as WM_COMMAND with the id.
enum MenuCommand : UINT {
    miChangeTheme = 100,
    miCreateWallpaper,
    miEditMode,
    miDownloadMoreThemes,
    miOptions,
    miCheckUpdate,
    miPause,
    miRefresh,
    miReload,
    miAbout,
    miExit,
};

// What the items do.
struct TrayMenuActions {
    std::function<void()> selectWallpaper;   // the theme manager's Installed tab
    std::function<void()> createWallpaper;
    std::function<void()> editWallpaper;
    std::function<void()> downloadWallpaper; // the theme manager's WorkShop tab
    std::function<void()> preferences;
    std::function<void()> checkUpdate;
    std::function<void()> about;
    std::function<void()> pause; // pauses, or plays again
    std::function<void()> refresh;
    std::function<void()> reload;
    std::function<void()> exit;
    std::function<bool()> isPaused; // asked each time the menu opens
};

// Fills the empty menu, with "Select Wallpaper" the default item, and translates it.
void BuildTrayMenu(kit::win32::PopupMenu& menu, TrayMenuActions actions);
// The captions in the current language, as after a change of language.
void TranslateTrayMenu(kit::Menu& menu);

} // namespace Lumivo
