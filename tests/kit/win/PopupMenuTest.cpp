#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/MenuReading.h"
#include "tests/kit/win/RoutingWindow.h"
#include "kit/win32/PopupMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

using kit::MenuItem;
using kit::win32::PopupMenu;
using menutest::ShownMenuWindows;

namespace {

// Runs `action` with the open menu's window once popup has shown it (or with null when no menu is
// open 200 ms later); a menu still open after three seconds is closed so a failing test ends.
std::function<void(HWND)> g_whileOpen;

void WhileOpen(HWND owner, std::function<void(HWND)> action) {
    g_whileOpen = std::move(action);
    SetTimer(owner, 1, 200, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        const auto menus = ShownMenuWindows();
        if (auto action = std::exchange(g_whileOpen, {}))
            action(menus.size() == 1 ? menus[0] : nullptr);
    });
    SetTimer(owner, 2, 3000, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        EndMenu();
    });
}

void ChooseFirstItem(HWND menuWindow) {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

enum : UINT { kTest = 101, kPause, kExit };

} // namespace

TEST(PopupMenu, ShownMenuHasOnPopupChangesAndChosenHandlerRunsAfterItCloses) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    PopupMenu menu;
    std::vector<std::string> ran;
    bool menuOpenInHandler = true;
    menu.menu().add(MenuItem::command(kTest, "test"));
    menu.menu().add(MenuItem::command(kPause, "Pause", [&] {
        ran.push_back("pause");
        menuOpenInHandler = !ShownMenuWindows().empty();
    }));
    menu.menu().add(MenuItem::command(kExit, "Exit", [&] { ran.push_back("exit"); }));
    menu.onPopup = [&] {
        menu.menu().setVisible(kTest, false);
        menu.menu().setCaption(kPause, "Play");
    };

    std::string shownShape = "(not shown)";
    WhileOpen(owner.get(), [&](HWND menuWindow) {
        if (!menuWindow)
            return;
        shownShape = menutest::ShapeOf(reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)));
        ChooseFirstItem(menuWindow);
    });
    menu.popup(owner.get(), POINT{100, 100});

    EXPECT_EQ(shownShape, "PlayExit");
    EXPECT_EQ(ran, std::vector<std::string>{"pause"});
    EXPECT_FALSE(menuOpenInHandler);
    EXPECT_TRUE(ShownMenuWindows().empty());
}

TEST(PopupMenu, PopupShowsNothingWhenNoItemIsVisible) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    PopupMenu menu;
    menu.menu().add(MenuItem::line());
    menu.menu().add(MenuItem::command(kExit, "Exit"));
    bool prepared = false;
    menu.onPopup = [&] {
        prepared = true;
        menu.menu().setVisible(kExit, false);
    };

    bool wasOpen = false;
    WhileOpen(owner.get(), [&](HWND menuWindow) { wasOpen = menuWindow != nullptr; });
    menu.popup(owner.get(), POINT{100, 100});
    KillTimer(owner.get(), 1);
    KillTimer(owner.get(), 2);

    EXPECT_TRUE(prepared);
    EXPECT_FALSE(wasOpen);
}

TEST(PopupMenu, MenuEndedWhileOpenRunsNoHandler) {
    // The owner may end (an "exit" command arriving) while the user has the menu open. Another menu
    // takes the storage at once, as a freed heap block would be reused, so a popup that carried on
    // would click that menu's item.
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    std::vector<std::string> ran;
    alignas(PopupMenu) unsigned char storage[sizeof(PopupMenu)];
    auto* menu = new (storage) PopupMenu;
    menu->menu().add(MenuItem::command(kPause, "Pause", [&] { ran.push_back("ended menu"); }));

    WhileOpen(owner.get(), [&](HWND menuWindow) {
        if (menuWindow)
            ChooseFirstItem(menuWindow);
        menu->~PopupMenu();
        auto* next = new (storage) PopupMenu;
        next->menu().add(MenuItem::command(kPause, "Pause", [&] { ran.push_back("next menu"); }));
    });
    menu->popup(owner.get(), POINT{100, 100});
    std::launder(menu)->~PopupMenu();

    EXPECT_TRUE(ran.empty()) << ran.front();
}
