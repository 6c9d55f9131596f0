// The engine's own tray menu, built in this process by the function the engine builds it with:
// the items in their order with their captions, the default, what each item runs, and the
// pause item's caption following the pause.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/MenuReading.h"
#include "engine/win/TrayMenu.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Lumivo;

struct Built {
    kit::win32::PopupMenu menu;
    std::vector<std::string> ran;
    bool paused = false;

    Built() {
        TrayMenuActions actions;
        const auto note = [this](const char* what) { return [this, what] { ran.push_back(what); }; };
        actions.selectWallpaper = note("select");
        actions.createWallpaper = note("create");
        actions.editWallpaper = note("edit");
        actions.downloadWallpaper = note("download");
        actions.pause = note("pause");
        actions.refresh = note("refresh");
        actions.reload = note("reload");
        actions.exit = note("exit");
        actions.isPaused = [this] { return paused; };
        BuildTrayMenu(menu, std::move(actions));
    }

    // The menu as the tray would show it now: onPopup first, then the native menu.
    std::vector<menutest::Entry> shown() {
        menu.onPopup();
        const Win::UniqueMenu native(menu.build());
        EXPECT_TRUE(native);
        return menutest::ReadMenu(native.get());
    }
};

TEST(TrayMenu, OffersItsItemsInOrderWithTheirCaptionsAndSelectWallpaperAsDefault) {
    Built built;
    const std::vector<std::pair<UINT, std::string>> expected = {
        {miChangeTheme, "Select Wallpaper"}, {miCreateWallpaper, "Create Wallpaper"},
        {miEditMode, "Edit Wallpaper"},      {miDownloadMoreThemes, "Download Wallpaper..."},
        {0, "-"},                            {miOptions, "Preferences..."},
        {miCheckUpdate, "Check Update"},     {0, "-"},
        {miPause, "Pause"},                  {miRefresh, "Refresh"},
        {miReload, "Reload"},                {0, "-"},
        {miAbout, "About..."},               {miExit, "Exit"}};
    menutest::ExpectItems(built.shown(), expected, miChangeTheme);
}

TEST(TrayMenu, EachItemRunsItsOwnActionAndThoseWithoutOneDoNothing) {
    Built built;
    const struct {
        UINT id;
        std::vector<std::string> ran;
    } cases[] = {
        {miChangeTheme, {"select"}},   {miCreateWallpaper, {"create"}}, {miEditMode, {"edit"}},
        {miDownloadMoreThemes, {"download"}}, {miPause, {"pause"}},   {miRefresh, {"refresh"}},
        {miReload, {"reload"}},        {miExit, {"exit"}},            {miOptions, {}},
        {miCheckUpdate, {}},           {miAbout, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        built.ran.clear();
        EXPECT_TRUE(built.menu.menu().invoke(c.id));
        EXPECT_EQ(built.ran, c.ran);
    }
}

TEST(TrayMenu, ThePauseItemReadsPlayWhileThePlayerIsPausedAndPauseAgainAfter) {
    Built built;
    const auto pauseCaption = [&built] { return built.shown()[8].text; };
    EXPECT_EQ(pauseCaption(), "Pause");
    built.paused = true;
    EXPECT_EQ(pauseCaption(), "Play");
    built.paused = false;
    EXPECT_EQ(pauseCaption(), "Pause");
}

} // namespace
