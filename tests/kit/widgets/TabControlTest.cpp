#include "kit/widgets/TabControl.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::TabControl;
using kit::TabPosition;

// Three tabs on a form, 96 dips a header (no text metrics), changes counted.
class TabControlTest : public ::testing::Test {
public:
    TabControlTest() {
        tabs.setBounds(0, 0, 400, 300);
        for (const char* text : {"Installed", "WorkShop", "Online"})
            tabs.addTab(text);
        tabs.onChange = [this](kit::Control&) { changes.push_back(tabs.tabIndex()); };
    }
    // Which pages show: only the active one may.
    std::vector<bool> pagesShown() const {
        std::vector<bool> out;
        for (int i = 0; i < tabs.tabCount(); ++i)
            out.push_back(tabs.tab(i).isVisible());
        return out;
    }

    uitest::FormFixture f;
    TabControl& tabs = f.form.root().add(std::make_unique<TabControl>());
    std::vector<int> changes;
};

TEST_F(TabControlTest, SwitchesByIndexAndByClickSkippingHiddenTabs) {
    struct Step {
        const char* what;
        TabPosition position;
        bool hideWorkshop;
        std::function<bool(TabControlTest&)> act;
        bool accepted;
        int index;
    };
    const auto click = [](float x) {
        return [x](TabControlTest& t) {
            t.f.window.click({x, 10});
            return true;
        };
    };
    const auto index = [](int i) { return [i](TabControlTest& t) { return t.tabs.setTabIndex(i); }; };
    const Step steps[] = {
        {"index", TabPosition::Top, false, index(2), true, 2},
        {"index out of range", TabPosition::Top, false, index(3), false, 0},
        {"click on the second header", TabPosition::Top, false, click(100), true, 1},
        {"click past the headers", TabPosition::Top, false, click(390), true, 0},
        {"hidden tab by index", TabPosition::Top, true, index(1), false, 0},
        {"the hidden tab's header is gone", TabPosition::Top, true, click(100), true, 2},
        {"next steps over the hidden tab", TabPosition::Top, true, [](TabControlTest& t) { return t.tabs.next(); }, true, 2},
        {"headers hidden: index", TabPosition::None, false, index(2), true, 2},
        {"headers hidden: a click chooses nothing", TabPosition::None, false, click(100), true, 0},
        {"headers hidden: hidden tab by index", TabPosition::None, true, index(1), false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        tabs.setTabIndex(0);
        tabs.setTabPosition(s.position);
        tabs.tab(1).setTabVisible(!s.hideWorkshop);
        changes.clear();
        EXPECT_EQ(s.act(*this), s.accepted);
        EXPECT_EQ(tabs.tabIndex(), s.index);
        EXPECT_EQ(changes, s.index == 0 ? std::vector<int>{} : std::vector<int>{s.index});
        std::vector<bool> shown(3, false);
        shown[static_cast<std::size_t>(s.index)] = true;
        EXPECT_EQ(pagesShown(), shown);
    }
}

TEST_F(TabControlTest, HeadersFollowTheVisibleTabsAndPagesFillTheControl) {
    tabs.tab(1).setTabVisible(false);
    const auto headers = tabs.headers();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].index, 2);
    EXPECT_EQ(headers[1].rect, (kit::RectF{96, 0, 192, TabControl::kHeaderHeight}));
    EXPECT_EQ(tabs.tab(0).boundsRect(), (kit::RectF{0, 0, 400, 300 - TabControl::kHeaderHeight}));
    tabs.setTabPosition(TabPosition::None);
    EXPECT_TRUE(tabs.headers().empty());
    EXPECT_EQ(tabs.tab(0).absoluteRect(), (kit::RectF{0, 0, 400, 300}));
}

TEST_F(TabControlTest, HidingTheActiveTabMovesOnToAVisibleOne) {
    tabs.setTabIndex(1);
    changes.clear();
    tabs.tab(1).setTabVisible(false);
    EXPECT_EQ(tabs.tabIndex(), 2);
    tabs.tab(2).setTabVisible(false);
    EXPECT_EQ(tabs.tabIndex(), 0);
    tabs.tab(0).setTabVisible(false);
    EXPECT_EQ(tabs.tabIndex(), -1);
    EXPECT_EQ(tabs.activeTab(), nullptr);
    tabs.tab(2).setTabVisible(true); // a tab shown again with none active becomes active
    EXPECT_EQ(tabs.tabIndex(), 2);
    EXPECT_EQ(changes, (std::vector{2, 0, -1, 2}));
}

TEST_F(TabControlTest, TabIndexAndTabVisibilityComeByPath) {
    const fake::TextRules rules;
    tabs.tab(2).setName("tiOnline");
    ASSERT_TRUE(kit::meta::setProp(tabs, "TabIndex", std::string("2"), rules));
    EXPECT_EQ(tabs.tabIndex(), 2);
    ASSERT_TRUE(kit::meta::setProp(tabs, "pages.tiOnline.Visible", std::string("false"), rules));
    EXPECT_FALSE(tabs.tab(2).isTabVisible());
    EXPECT_EQ(tabs.tabIndex(), 1);
}

} // namespace
