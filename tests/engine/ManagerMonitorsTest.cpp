// The theme manager's monitors drawer: what it shows for each layout and monitor count, the
// monitor apply actions target, and the layout choice saved at once.
#include "tests/engine/ManagerFixture.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Drawer.h"
#include "kit/widgets/Text.h"

namespace managertest {
namespace {

using Lines = std::vector<std::string>;

// Base time for AddTheme; Sky is added 60 later, so it lists before Sea.
constexpr long long kOld = 1'700'000'000;

std::string PartText(kit::ListBoxItem& card, std::string_view part) {
    auto* t = dynamic_cast<kit::Text*>(card.findStyleResource(part));
    return t ? t->text() : "<none>";
}

// A part the card's style lacks counts as hidden.
bool PartVisible(kit::ListBoxItem& card, std::string_view part) {
    kit::Control* p = card.findStyleResource(part);
    return p && p->isVisible();
}

// Every test here starts with two themes and Sky on monitor 1; monitor 0 has no theme, which is
// why its card title is empty.
class ManagerMonitorsTest : public ManagerTest {
protected:
    ManagerMonitorsTest() {
        sea = AddTheme("sea", "Sea", kOld);
        sky = AddTheme("sky", "Sky", kOld + 60);
        uCfg::MonitorThemeArray[1].path = sky;
        uCfg::MonitorThemeArray[1].title = "Sky";
    }
    kit::Drawer& Drawer() { return Find<kit::Drawer>("mvMonitors"); }
    kit::ListBox& Monitors() { return Find<kit::ListBox>("lboxMonitors"); }
    // Opened, and the drawer as far as it gets 100 ms after the first show and a slide later.
    void OpenAndSettle() {
        Open();
        Advance(100);
        Advance(300);
    }
    // The settings file the layout choice is written to and read back from.
    std::string SettingsFile() { return temp / "settings.ini"; }

    std::string sea;
    std::string sky;
};

// One expected drawer for a monitor count and layout: whether it opens, and per card the number,
// title and whether the clear button shows.
struct DrawerCase {
    int monitors;
    int layout;
    bool opens;
    Lines numbers; // per card; "" for none
    Lines titles;
    std::vector<bool> clearable;
};

TEST_F(ManagerMonitorsTest, TheDrawerShowsEachMonitorOrOneForAllByLayout) {
    // One monitor never opens the drawer and has no cards; per-monitor layout 0 gives a numbered
    // card per monitor; layouts 1 and 2 give one unnumbered card for all.
    const DrawerCase cases[] = {
        {1, 0, false, {}, {}, {}},
        {2, 0, true, {"1", "2"}, {"", "Sky"}, {false, true}},
        {3, 0, true, {"1", "2", "3"}, {"", "Sky", ""}, {false, true, false}},
        {2, 1, true, {""}, {""}, {false}},
        {3, 2, true, {""}, {""}, {false}},
    };
    for (const DrawerCase& c : cases) {
        SCOPED_TRACE("monitors " + std::to_string(c.monitors) + " layout " + std::to_string(c.layout));
        // Both inputs are set before each OpenAndSettle, which builds a fresh window from them.
        host.monitors = c.monitors;
        uCfg::MultiMonitorMode = c.layout;
        OpenAndSettle();
        EXPECT_EQ(Find("btSelMonitor").isVisible(), c.opens);
        EXPECT_EQ(Drawer().state(), c.opens ? kit::DrawerState::Open : kit::DrawerState::Closed);
        ASSERT_EQ(Monitors().count(), static_cast<int>(c.numbers.size()));
        for (int i = 0; i < Monitors().count(); ++i) {
            kit::ListBoxItem& card = *Monitors().item(i);
            EXPECT_EQ(PartText(card, "txtNO"), c.numbers[i]) << i;
            EXPECT_EQ(PartVisible(card, "CircleBg"), !c.numbers[i].empty()) << i;
            EXPECT_EQ(card.text(), c.titles[i]) << i;
            EXPECT_EQ(PartVisible(card, "btclear"), c.clearable[i]) << i;
            // The card background shows where a theme can be cleared, or on the single card of a
            // shared layout.
            EXPECT_EQ(PartVisible(card, "rectBg"), c.clearable[i] || c.layout != 0) << i;
            // Only the first card is framed when the drawer first opens.
            EXPECT_EQ(PartVisible(card, "rcframe"), i == 0) << i;
        }
        // Freed at the end of each case so the next case's OpenAndSettle makes a new window.
        manager.reset();
    }
}

TEST_F(ManagerMonitorsTest, TheMonitorChosenInTheDrawerIsTheOneThemesApplyTo) {
    host.monitors = 2;
    OpenAndSettle();
    // Clicking monitor 2's card makes it the target; the drawer closes 300 ms later.
    Window().click(Centre(*Monitors().item(1)));
    EXPECT_EQ(manager->curMonitorIndex(), 1);
    Advance(300);
    EXPECT_EQ(Drawer().state(), kit::DrawerState::Closed);
    DoubleClick(Card("Sea"));
    // The theme is applied to the chosen monitor, index 1.
    EXPECT_EQ(TakeCalls(), (Lines{"SetTheme " + sea + " 1"}));

    // Reopening the drawer frames the chosen card rather than the first.
    Window().click(Centre(Find("btSelMonitor")));
    EXPECT_EQ(Drawer().state(), kit::DrawerState::Opening);
    EXPECT_TRUE(PartVisible(*Monitors().item(1), "rcframe"));
    EXPECT_FALSE(PartVisible(*Monitors().item(0), "rcframe"));
    Advance(300);
    Window().click(Centre(Find("btHideMvMonitor")));
    EXPECT_EQ(Drawer().state(), kit::DrawerState::Closing);
}

TEST_F(ManagerMonitorsTest, RemovingAMonitorsWallpaperClosesItAndRebuildsTheDrawer) {
    host.monitors = 2;
    OpenAndSettle();
    kit::Control& clear = *Monitors().item(1)->findStyleResource("btclear");
    // Clearing monitor 2 asks the host to close its theme.
    Window().click(Centre(clear));
    EXPECT_EQ(TakeCalls(), (Lines{"CloseTheme 1"}));
    dispatcher.processPending();
    // The drawer is rebuilt at once, but the config still names Sky, so the clear button stays.
    EXPECT_TRUE(PartVisible(*Monitors().item(1), "btclear")) << "rebuilt before the theme was closed";

    // Plays the host's part: clears the config entry, then runs the closed callback it was handed.
    uCfg::MonitorThemeArray[1] = {};
    ASSERT_EQ(host.themesClosed.size(), 1u);
    host.themesClosed[0]();
    dispatcher.processPending();
    ASSERT_EQ(Monitors().count(), 2);
    // Rebuilt after the close, both cards remain but monitor 2 can no longer be cleared.
    EXPECT_FALSE(PartVisible(*Monitors().item(1), "btclear"));
}

// The layout is saved at once, and under the default it is read with (0), so that "Clone
// Single Wallpaper" (1) is kept as a value of its own.
TEST_F(ManagerMonitorsTest, ALayoutChoiceIsSavedAtOnceAndReloadsEveryMonitor) {
    host.monitors = 2;
    uCfg::MultiMonitorMode = 2;
    OpenAndSettle();
    auto& layout = Find<kit::ComboBox>("combLayout");
    EXPECT_EQ(layout.itemIndex(), 2);
    EXPECT_EQ(layout.items(),
              (Lines{"Wallpaper Per Monitor", "Clone Single Wallpaper", "Stretch Single Wallpaper"}));

    // Choosing Clone stores 1 in MultiMonitorMode, writes it to the file, reloads every monitor
    // and leaves one card.
    layout.setItemIndex(1);
    EXPECT_EQ(uCfg::MultiMonitorMode, 1);
    EXPECT_EQ(KSettingIni::ReadIniString(SettingsFile(), "Root", "MultiMonitorMode", "absent"), "1");
    EXPECT_EQ(TakeCalls(), (Lines{"LoadAllMonitorsTheme"}));
    EXPECT_EQ(Monitors().count(), 1);

    // Choosing per-monitor removes the key from the file, so reading it with default 0 gives 0,
    // and the drawer lists both monitors again.
    layout.setItemIndex(0);
    EXPECT_EQ(uCfg::MultiMonitorMode, 0);
    EXPECT_EQ(KSettingIni::ReadIniString(SettingsFile(), "Root", "MultiMonitorMode", "absent"), "absent");
    EXPECT_EQ(KSettingIni::Store(SettingsFile()).getsetting("Root", "MultiMonitorMode", 0), 0);
    EXPECT_EQ(Monitors().count(), 2);
}

} // namespace
} // namespace managertest
