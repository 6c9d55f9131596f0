#include "engine/win/TrayMenu.h"

#include "shared/KLang.h"

#include <string>
#include <string_view>
#include <utility>

namespace Lumivo {

namespace {

std::string Translated(std::string_view key) {
    return KLang::lang(key, "Lang");
}

} // namespace

void BuildTrayMenu(kit::win32::PopupMenu& popup, TrayMenuActions actions) {
    using kit::MenuItem;
    kit::Menu& menu = popup.menu();
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(miChangeTheme, "", std::move(actions.selectWallpaper)));
    menu.add(MenuItem::command(miCreateWallpaper, "", std::move(actions.createWallpaper)));
    menu.add(MenuItem::command(miEditMode, "", std::move(actions.editWallpaper)));
    menu.add(MenuItem::command(miDownloadMoreThemes, "", std::move(actions.downloadWallpaper)));
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(miOptions, "", std::move(actions.preferences)));
    menu.add(MenuItem::command(miCheckUpdate, "", std::move(actions.checkUpdate)));
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(miPause, "", std::move(actions.pause)));
    menu.add(MenuItem::command(miRefresh, "", std::move(actions.refresh)));
    menu.add(MenuItem::command(miReload, "", std::move(actions.reload)));
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(miAbout, "", std::move(actions.about)));
    menu.add(MenuItem::command(miExit, "", std::move(actions.exit)));
    menu.setDefault(miChangeTheme);
    TranslateTrayMenu(menu);
    popup.onPopup = [&menu, isPaused = std::move(actions.isPaused)] {
        menu.setCaption(miPause, Translated(isPaused && isPaused() ? "Play" : "Pause"));
    };
}

void TranslateTrayMenu(kit::Menu& menu) {
    menu.setCaption(miChangeTheme, Translated("Select Wallpaper"));
    menu.setCaption(miCreateWallpaper, Translated("Create Wallpaper"));
    menu.setCaption(miEditMode, Translated("Edit Wallpaper"));
    menu.setCaption(miDownloadMoreThemes, Translated("Download Wallpaper") + "...");
    menu.setCaption(miOptions, Translated("Preferences") + "...");
    menu.setCaption(miCheckUpdate, Translated("Check Update"));
    menu.setCaption(miPause, Translated("Pause"));
    menu.setCaption(miRefresh, Translated("Refresh"));
    menu.setCaption(miReload, Translated("Reload"));
    menu.setCaption(miAbout, Translated("About") + "...");
    menu.setCaption(miExit, Translated("Exit"));
}

} // namespace Lumivo
