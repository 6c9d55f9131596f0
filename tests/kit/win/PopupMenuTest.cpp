#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "RoutingWindow.h"
#include "kit/win32/PopupMenu.h"
#include "win/UniqueHandle.h"
#include "win/WideText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

using kit::win32::PopupMenu;

namespace {

struct Entry {
    bool separator = false;
    UINT id = 0;
    std::string text;
    UINT state = 0;
};

std::vector<Entry> ReadMenu(HMENU menu) {
    std::vector<Entry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = buffer;
        info.cch = static_cast<UINT>(std::size(buffer));
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) << i;
        Entry entry;
        entry.separator = (info.fType & MFT_SEPARATOR) != 0;
        entry.id = entry.separator ? 0 : info.wID;
        entry.text = Win::fromWide(buffer);
        entry.state = info.fState;
        entries.push_back(entry);
    }
    return entries;
}

// The menu's items as letters (their captions) and "-" for separators.
std::string Shape(HMENU menu) {
    std::string shape;
    for (const Entry& entry : ReadMenu(menu))
        shape += entry.separator ? "-" : entry.text;
    return shape;
}

// Visible pop-up menu windows of this thread.
std::vector<HWND> ShownMenuWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) == L"#32768" && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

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

// The engine's tray menu: a leading separator, a default item, captions with "...", a group of
// items that are never shown and a separator after the last shown item.
enum : UINT { kChange = 101, kCreate, kEdit, kDownload, kOptions, kCheck, kPause, kRefresh, kReload,
              kWallSetting, kHide, kTest, kAbout, kExit };

void AddTrayItems(PopupMenu& menu, std::vector<UINT>* ran = nullptr) {
    const auto add = [&](UINT id, const char* text) {
        menu.addItem(id, text, [ran, id] {
            if (ran)
                ran->push_back(id);
        });
    };
    menu.addSeparator();
    add(kChange, "\xe9\x80\x89\xe6\x8b\xa9\xe5\xa3\x81\xe7\xba\xb8"); // "Select Wallpaper" in Chinese
    add(kCreate, "Create Wallpaper");
    add(kEdit, "Edit Wallpaper");
    add(kDownload, "Download Wallpaper...");
    menu.addSeparator();
    add(kOptions, "Preferences...");
    add(kCheck, "Check Update");
    menu.addSeparator();
    add(kPause, "Pause");
    add(kRefresh, "Refresh");
    add(kReload, "Reload");
    menu.addSeparator();
    add(kWallSetting, "Wallpaper Settings...");
    add(kHide, "Hide");
    menu.addSeparator();
    add(kAbout, "About...");
    add(kExit, "Exit");
    menu.addSeparator();
    add(kTest, "test");
    for (UINT hidden : {kWallSetting, kHide, kTest})
        menu.setVisible(hidden, false);
    menu.setDefault(kChange);
}

} // namespace

TEST(PopupMenu, BuiltTrayMenuKeepsOrderCaptionsStatesAndOneDefault) {
    PopupMenu menu;
    AddTrayItems(menu);
    menu.setDefault(kPause); // moved back below: one default at a time
    menu.setDefault(kChange);
    menu.setEnabled(kCheck, false);

    const Win::UniqueMenu built(menu.build());
    ASSERT_TRUE(built);
    const std::vector<Entry> entries = ReadMenu(built.get());
    const std::vector<std::pair<UINT, std::string>> expected = {
        {kChange, "\xe9\x80\x89\xe6\x8b\xa9\xe5\xa3\x81\xe7\xba\xb8"}, {kCreate, "Create Wallpaper"},
        {kEdit, "Edit Wallpaper"}, {kDownload, "Download Wallpaper..."}, {0, "-"}, {kOptions, "Preferences..."},
        {kCheck, "Check Update"}, {0, "-"}, {kPause, "Pause"}, {kRefresh, "Refresh"}, {kReload, "Reload"},
        {0, "-"}, {kAbout, "About..."}, {kExit, "Exit"}};
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].separator, expected[i].first == 0);
        if (entries[i].separator)
            continue;
        EXPECT_EQ(entries[i].id, expected[i].first);
        EXPECT_EQ(entries[i].text, expected[i].second);
        EXPECT_EQ((entries[i].state & MFS_DEFAULT) != 0, entries[i].id == kChange);
        EXPECT_EQ((entries[i].state & MFS_DISABLED) != 0, entries[i].id == kCheck);
    }
    EXPECT_EQ(GetMenuDefaultItem(built.get(), FALSE, 0), kChange);

    // A hidden default item leaves the menu without one.
    menu.setVisible(kChange, false);
    const Win::UniqueMenu withoutDefault(menu.build());
    EXPECT_EQ(GetMenuDefaultItem(withoutDefault.get(), FALSE, 0), static_cast<UINT>(-1));
}

TEST(PopupMenu, SeparatorsOnlyBetweenShownItems) {
    // Layout: - A B - C - - D -
    const struct {
        std::string hidden;
        std::string shape;
    } cases[] = {
        {"", "AB-C-D"}, {"AB", "C-D"}, {"C", "AB-D"}, {"D", "AB-C"},
        {"BC", "A-D"},  {"CD", "AB"},  {"ABCD", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hidden " + c.hidden);
        PopupMenu menu;
        menu.addSeparator();
        menu.addItem('A', "A", {});
        menu.addItem('B', "B", {});
        menu.addSeparator();
        menu.addItem('C', "C", {});
        menu.addSeparator();
        menu.addSeparator();
        menu.addItem('D', "D", {});
        menu.addSeparator();
        for (char id : c.hidden)
            menu.setVisible(static_cast<UINT>(id), false);
        const Win::UniqueMenu built(menu.build());
        ASSERT_TRUE(built);
        EXPECT_EQ(Shape(built.get()), c.shape);
    }
}

TEST(PopupMenu, InvokeRunsOnlyThatItemsHandlerAndRefusesWhatCannotBeClicked) {
    PopupMenu menu;
    std::vector<UINT> ran;
    AddTrayItems(menu, &ran);
    menu.setEnabled(kCheck, false);
    menu.addItem(900, "No handler", {});

    const struct {
        UINT id;
        bool accepted;
        std::vector<UINT> ran;
    } cases[] = {
        {kPause, true, {kPause}},       {kExit, true, {kExit}},    {900, true, {}},
        {kTest, false, {}},             {kCheck, false, {}},       {555, false, {}},
        {0, false, {}}, // what a cancelled menu answers; also the id of no separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ran.clear();
        EXPECT_EQ(menu.invoke(c.id), c.accepted);
        EXPECT_EQ(ran, c.ran);
    }

    // Shown again or enabled again, the same ids are clicked.
    menu.setVisible(kTest, true);
    menu.setEnabled(kCheck, true);
    ran.clear();
    EXPECT_TRUE(menu.invoke(kTest));
    EXPECT_TRUE(menu.invoke(kCheck));
    EXPECT_EQ(ran, (std::vector<UINT>{kTest, kCheck}));
}

// The closure of the handler below; only statics are touched once the menu has ended.
namespace {
std::weak_ptr<int> g_handlerState;
bool g_handlerLived = false;
} // namespace

TEST(PopupMenu, ItemHandlerMayEndTheMenu) {
    // "Exit" ends the owner, and the menu with it, from inside the handler.
    auto menu = std::make_unique<PopupMenu>();
    auto state = std::make_shared<int>(0);
    g_handlerState = state;
    g_handlerLived = false;
    menu->addItem(kExit, "Exit", [&menu, state = std::move(state)] {
        menu.reset();
        g_handlerLived = !g_handlerState.expired();
    });

    EXPECT_TRUE(menu->invoke(kExit));
    EXPECT_FALSE(menu);
    EXPECT_TRUE(g_handlerLived);
}

TEST(PopupMenu, ShownMenuHasOnPopupChangesAndChosenHandlerRunsAfterItCloses) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    PopupMenu menu;
    std::vector<std::string> ran;
    bool menuOpenInHandler = true;
    menu.addItem(kTest, "test", {});
    menu.addItem(kPause, "Pause", [&] {
        ran.push_back("pause");
        menuOpenInHandler = !ShownMenuWindows().empty();
    });
    menu.addItem(kExit, "Exit", [&] { ran.push_back("exit"); });
    menu.onPopup = [&] {
        menu.setVisible(kTest, false);
        menu.setText(kPause, "Play");
    };

    std::string shownShape = "(not shown)";
    WhileOpen(owner.get(), [&](HWND menuWindow) {
        if (!menuWindow)
            return;
        shownShape = Shape(reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)));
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
    menu.addSeparator();
    menu.addItem(kExit, "Exit", {});
    bool prepared = false;
    menu.onPopup = [&] {
        prepared = true;
        menu.setVisible(kExit, false);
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
    menu->addItem(kPause, "Pause", [&] { ran.push_back("ended menu"); });

    WhileOpen(owner.get(), [&](HWND menuWindow) {
        if (menuWindow)
            ChooseFirstItem(menuWindow);
        menu->~PopupMenu();
        auto* next = new (storage) PopupMenu;
        next->addItem(kPause, "Pause", [&] { ran.push_back("next menu"); });
    });
    menu->popup(owner.get(), POINT{100, 100});
    std::launder(menu)->~PopupMenu();

    EXPECT_TRUE(ran.empty()) << ran.front();
}
