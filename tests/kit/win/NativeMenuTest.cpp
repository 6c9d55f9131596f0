// The native menus built from the kit's menu description, read back as the system holds them.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/MenuReading.h"
#include "tests/kit/win/RoutingWindow.h"
#include "kit/win32/MenuBar.h"
#include "kit/win32/NativeMenu.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using kit::Menu;
using kit::MenuItem;
using kit::win32::buildNativeMenu;
using kit::win32::MenuShape;
using menutest::ExpectItems;
using menutest::ReadMenu;
using menutest::ShapeOf;

namespace {

constexpr char kChinese[] = "\xe9\x80\x89\xe6\x8b\xa9\xe5\xa3\x81\xe7\xba\xb8"; // "Select Wallpaper"

// Ids start at 1 because the expected lists write a separator as id 0.
enum : UINT { kOpen = 1, kSave, kExit, kLayout1, kLayout2, kLayout3, kStatusBar, kSecret };

} // namespace

TEST(NativeMenu, PopupKeepsOrderCaptionsStatesAndOneDefault) {
    Menu menu;
    // A leading separator: the built popup drops it, so the expected list starts with kOpen.
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(kOpen, kChinese));
    menu.add(MenuItem::command(kSave, "&Save..."));
    menu.add(MenuItem::line());
    menu.add(MenuItem::command(kExit, "E&xit"));
    menu.setDefault(kExit); // moved below: one default at a time
    menu.setDefault(kOpen);
    menu.setEnabled(kSave, false);

    // Built from the menu as it stands; later changes to `menu` reach only menus built afterwards.
    const Win::UniqueMenu built(buildNativeMenu(menu, MenuShape::Popup));
    ASSERT_TRUE(built);
    const std::vector<std::pair<UINT, std::string>> expected = {
        {kOpen, kChinese}, {kSave, "&Save..."}, {0, "-"}, {kExit, "E&xit"}};
    // Beyond the order and captions, kOpen and {kSave} are the default and the disabled item set
    // above.
    ExpectItems(ReadMenu(built.get()), expected, kOpen, {kSave});
    // With FALSE the result is an item id, not a position.
    EXPECT_EQ(GetMenuDefaultItem(built.get(), FALSE, 0), kOpen);

    // A hidden default item leaves the menu without one.
    menu.setVisible(kOpen, false);
    const Win::UniqueMenu withoutDefault(buildNativeMenu(menu, MenuShape::Popup));
    // GetMenuDefaultItem answers -1 when the menu has no default item.
    EXPECT_EQ(GetMenuDefaultItem(withoutDefault.get(), FALSE, 0), static_cast<UINT>(-1));
}

TEST(NativeMenu, SeparatorsOnlyBetweenShownItemsAndNoEmptySubmenus) {
    // Layout: - A B - C - - D [E F] -
    const struct {
        std::string hidden;
        std::string shape;
    } cases[] = {
        {"", "AB-C-DS[EF]"}, {"AB", "C-DS[EF]"}, {"C", "AB-DS[EF]"}, {"D", "AB-C-S[EF]"},
        {"BC", "A-DS[EF]"},  {"EF", "AB-C-D"},  {"S", "AB-C-D"},    {"ABCDS", ""},
        {"E", "AB-C-DS[F]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hidden " + c.hidden);
        Menu menu;
        menu.add(MenuItem::line());
        menu.add(MenuItem::command('A', "A"));
        menu.add(MenuItem::command('B', "B"));
        menu.add(MenuItem::line());
        menu.add(MenuItem::command('C', "C"));
        menu.add(MenuItem::line());
        menu.add(MenuItem::line());
        menu.add(MenuItem::command('D', "D"));
        MenuItem sub = MenuItem::popup("S", {MenuItem::command('E', "E"), MenuItem::command('F', "F")});
        // Gives the popup an id so the cases with "S" can hide it through setVisible.
        sub.id = 'S';
        menu.add(std::move(sub));
        menu.add(MenuItem::line());
        for (char id : c.hidden)
            menu.setVisible(static_cast<UINT>(id), false);
        const Win::UniqueMenu built(buildNativeMenu(menu, MenuShape::Popup));
        ASSERT_TRUE(built);
        EXPECT_EQ(ShapeOf(built.get()), c.shape);
    }
}

// A window's bar with submenus, a radio group and a check mark: what the window shows, what a
// click on it does, and the bar following the description's changes.
TEST(MenuBar, ShowsSubmenusWithRadioAndCheckMarksAndRoutesClicks) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    std::vector<std::string> ran;
    std::vector<UINT> commands;
    {
        // Scoped so the last check can see the bar removed when the object ends.
        kit::win32::MenuBar bar(owner.get());
        // Forwards the owner's messages to the bar, so WM_COMMAND clicks reach the menu's
        // handlers.
        owner.route = [&bar](UINT m, WPARAM w, LPARAM l) { return bar.handleMessage(m, w, l); };
        Menu& menu = bar.menu();
        // Only items without their own handler reach onCommand, as the expected kLayout3 and kExit
        // show.
        menu.onCommand = [&](UINT id) { commands.push_back(id); };
        menu.add(MenuItem::popup("&File", {MenuItem::command(kOpen, "&Open", [&] { ran.push_back("open"); }),
                                           MenuItem::line(), MenuItem::command(kExit, "E&xit")}));
        MenuItem layouts = MenuItem::popup("&Layout", {});
        for (UINT id : {kLayout1, kLayout2, kLayout3}) {
            // kLayout1 gives "Layout 1", kLayout3 gives "Layout 3".
            MenuItem item = MenuItem::command(id, "Layout " + std::to_string(id - kLayout1 + 1));
            item.radioGroup = 1;
            layouts.submenu.push_back(std::move(item));
        }
        layouts.submenu.push_back(MenuItem::line());
        layouts.submenu.push_back(MenuItem::command(kStatusBar, "Status bar"));
        menu.add(std::move(layouts));
        MenuItem secret = MenuItem::command(kSecret, "Secret");
        secret.visible = false;
        menu.add(MenuItem::popup("&Hidden", {std::move(secret)})); // nothing to show: left out
        menu.setChecked(kLayout2, true);
        menu.setChecked(kStatusBar, true);

        const HMENU shown = GetMenu(owner.get());
        ASSERT_EQ(shown, bar.handle());
        EXPECT_EQ(ShapeOf(shown), "&File[&Open-E&xit]&Layout[Layout 1Layout 2Layout 3-Status bar]");
        // Re-reads the Layout submenu (top-level index 1) from the window each call, so it shows
        // the native state after every change: "r" or "c" for a radio or check item, then "X" or
        // "_" for checked or not.
        const auto marks = [&] {
            std::string text;
            for (const auto& entry : ReadMenu(ReadMenu(GetMenu(owner.get()))[1].submenu)) {
                if (entry.separator)
                    continue;
                text += (entry.type & MFT_RADIOCHECK) ? "r" : "c";
                text += (entry.state & MFS_CHECKED) ? "X " : "_ ";
            }
            return text;
        };
        // Status bar is outside the radio group, so it keeps a plain check mark.
        EXPECT_EQ(marks(), "r_ rX r_ cX ");

        // Clicks as the window receives them: the radio mark moves, handlers or onCommand run.
        SendMessageW(owner.get(), WM_COMMAND, MAKEWPARAM(kLayout3, 0), 0);
        EXPECT_EQ(marks(), "r_ r_ rX cX ");
        SendMessageW(owner.get(), WM_COMMAND, MAKEWPARAM(kOpen, 0), 0);
        SendMessageW(owner.get(), WM_COMMAND, MAKEWPARAM(kExit, 0), 0);
        SendMessageW(owner.get(), WM_COMMAND, MAKEWPARAM(kSecret, 0), 0); // hidden: refused
        EXPECT_EQ(ran, std::vector<std::string>{"open"});
        // kOpen ran its own handler; kSecret is missing because a hidden item's command is
        // refused.
        EXPECT_EQ(commands, (std::vector<UINT>{kLayout3, kExit}));

        menu.setChecked(kStatusBar, false);
        menu.setEnabled(kOpen, false);
        EXPECT_EQ(marks(), "r_ r_ rX c_ ");
        // Index 0 is File, and its first entry is Open.
        const auto file = ReadMenu(ReadMenu(GetMenu(owner.get()))[0].submenu);
        EXPECT_NE(file[0].state & MFS_DISABLED, 0u);
        // Cleared before the bar ends, since the lambda refers to it.
        owner.route = {};
    }
    EXPECT_EQ(GetMenu(owner.get()), nullptr); // the bar left with its object
}
