// The kit's menu description: which clicks it takes, where they go, and the radio groups.
#include "kit/ui/Menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kit::Menu;
using kit::MenuItem;

enum : MenuItem::Id { kOpen = 1, kSave, kExit, kOff, kA, kB, kC, kInner, kDeep, kNoHandler };

// File: Open, Save (disabled), -, Exit; Layout: A B C (radio), Deeper > Inner; Off (hidden) > Deep.
Menu SampleMenu(std::vector<MenuItem::Id>& ran) {
    const auto item = [&ran](MenuItem::Id id) {
        return MenuItem::command(id, "item " + std::to_string(id), [&ran, id] { ran.push_back(id); });
    };
    Menu menu;
    MenuItem save = item(kSave);
    save.enabled = false;
    menu.add(MenuItem::popup("File", {item(kOpen), std::move(save), MenuItem::line(), item(kExit)}));
    MenuItem layout = MenuItem::popup("Layout", {});
    for (MenuItem::Id id : {kA, kB, kC}) {
        MenuItem radio = item(id);
        radio.radioGroup = 7;
        layout.submenu.push_back(std::move(radio));
    }
    layout.submenu.push_back(MenuItem::popup("Deeper", {item(kInner)}));
    menu.add(std::move(layout));
    MenuItem off = MenuItem::popup("Off", {item(kDeep)});
    off.id = kOff;
    off.visible = false;
    menu.add(std::move(off));
    menu.add(MenuItem::command(kNoHandler, "no handler"));
    return menu;
}

TEST(Menu, InvokeTakesOnlyWhatAUserCouldClick) {
    std::vector<MenuItem::Id> ran;
    Menu menu = SampleMenu(ran);
    std::vector<MenuItem::Id> commands;
    menu.onCommand = [&](MenuItem::Id id) { commands.push_back(id); };
    const struct {
        MenuItem::Id id;
        bool taken;
        std::vector<MenuItem::Id> ran;
    } cases[] = {
        {kOpen, true, {kOpen}},   {kInner, true, {kInner}}, // found in submenus at any depth
        {kSave, false, {}},       {kDeep, false, {}},       // disabled; inside a hidden submenu
        {kOff, false, {}},        {0, false, {}},           // a submenu itself; "nothing chosen"
        {999, false, {}},         {kNoHandler, true, {}},   // unknown; reported to onCommand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ran.clear();
        EXPECT_EQ(menu.invoke(c.id), c.taken);
        EXPECT_EQ(ran, c.ran);
    }
    EXPECT_EQ(commands, std::vector<MenuItem::Id>{kNoHandler});

    menu.setEnabled(kSave, true);
    menu.setVisible(kOff, true);
    ran.clear();
    EXPECT_TRUE(menu.invoke(kSave));
    EXPECT_TRUE(menu.invoke(kDeep));
    EXPECT_EQ(ran, (std::vector<MenuItem::Id>{kSave, kDeep}));
}

TEST(Menu, ARadioItemClickedOrCheckedUnchecksItsGroupOnly) {
    std::vector<MenuItem::Id> ran;
    Menu menu = SampleMenu(ran);
    menu.setChecked(kOpen, true); // a check item outside the group stays as it is
    const auto marks = [&menu] {
        std::string text;
        for (MenuItem::Id id : {kA, kB, kC, kOpen})
            text += menu.isChecked(id) ? 'X' : '_';
        return text;
    };
    menu.setChecked(kA, true);
    EXPECT_EQ(marks(), "X__X");
    EXPECT_TRUE(menu.invoke(kC));
    EXPECT_EQ(marks(), "__XX");
    EXPECT_EQ(ran, std::vector<MenuItem::Id>{kC}); // checked before its handler runs
    menu.setChecked(kC, false);
    EXPECT_EQ(marks(), "___X");
    menu.setChecked(kOpen, false);
    EXPECT_EQ(marks(), "____");
}

TEST(Menu, ChangesAreAnnouncedOnceEachAndOnlyWhenSomethingChanged) {
    std::vector<MenuItem::Id> ran;
    Menu menu = SampleMenu(ran);
    int changes = 0;
    menu.onChange = [&] { ++changes; };
    menu.setCaption(kOpen, "item 1"); // as it was
    menu.setVisible(kOpen, true);
    menu.setEnabled(999, false);
    EXPECT_EQ(changes, 0);
    menu.setCaption(kOpen, "Open");
    menu.setEnabled(kSave, true);
    menu.setDefault(kOpen);
    menu.invoke(kB);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(menu.caption(kOpen), "Open");
    EXPECT_EQ(menu.caption(999), "");
    EXPECT_EQ(menu.defaultId(), kOpen);
}

// The closure of the handler below; only statics are touched once the menu has ended.
std::weak_ptr<int> g_handlerState;
bool g_handlerLived = false;

TEST(Menu, AHandlerMayEndItsMenu) {
    // "Exit" ends the owner, and the menu with it, from inside the handler.
    auto menu = std::make_unique<Menu>();
    auto state = std::make_shared<int>(0);
    g_handlerState = state;
    g_handlerLived = false;
    menu->add(MenuItem::command(kExit, "Exit", [&menu, state = std::move(state)] {
        menu.reset();
        g_handlerLived = !g_handlerState.expired();
    }));

    EXPECT_TRUE(menu->invoke(kExit));
    EXPECT_FALSE(menu);
    EXPECT_TRUE(g_handlerLived);
}

} // namespace
