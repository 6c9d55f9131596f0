#include "kit/widgets/Popup.h"

#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kit::PopupPlacement;
using kit::RectF;

constexpr int kEscape = 0x1B;

// A 400 x 300 form with a button; a 120 x 80 pop-up with a child.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
        popup.setSize({120, 80});
        inside.setBounds(10, 10, 50, 20);
        popup.onClosePopup = [this](kit::Control&) { ++closes; };
    }

    uitest::FormFixture f;
    kit::Control& button = f.addControl("button", {100, 100, 180, 125});
    kit::Control& other = f.addControl("other", {300, 250, 390, 290});
    kit::Popup popup;
    kit::Control& inside = popup.add(std::make_unique<kit::Control>());
    int closes = 0;
};

TEST_F(PopupTest, PlacedBesideTheTargetAndKeptOnTheForm) {
    struct Case {
        const char* what;
        RectF target;
        PopupPlacement placement;
        RectF placed;
    };
    const Case cases[] = {
        {"under", {100, 100, 180, 125}, PopupPlacement::Bottom, {100, 125, 220, 205}},
        {"above", {100, 100, 180, 125}, PopupPlacement::Top, {100, 20, 220, 100}},
        {"right", {100, 100, 180, 125}, PopupPlacement::Right, {180, 100, 300, 180}},
        {"centred", {100, 100, 180, 125}, PopupPlacement::Center, {80, 72.5f, 200, 152.5f}},
        {"no room under: above", {100, 240, 180, 265}, PopupPlacement::Bottom, {100, 160, 220, 240}},
        {"near the right edge: slides in",
         {350, 100, 390, 125},
         PopupPlacement::Bottom,
         {280, 125, 400, 205}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.setBounds(c.target);
        popup.setPlacement(c.placement);
        popup.popup(button);
        EXPECT_EQ(popup.absoluteRect(), c.placed);
        popup.closePopup();
    }
}

TEST_F(PopupTest, APressOutsideClosesItAndReachesNothingElse) {
    int otherClicks = 0;
    other.onClick = [&](kit::Control&) { ++otherClicks; };
    int insideClicks = 0;
    inside.onClick = [&](kit::Control&) { ++insideClicks; };
    popup.popup(button);
    ASSERT_TRUE(popup.isOpen());
    EXPECT_TRUE(popup.isFocused());
    f.window.click(inside.localToAbsolute({5, 5}));
    EXPECT_EQ(insideClicks, 1);
    EXPECT_TRUE(popup.isOpen());
    f.window.click({350, 270});
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(closes, 1);
    f.clock.advance(1000);      // not a double click
    f.window.click({350, 270}); // closed: the form is itself again
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(f.form.root().childCount(), 2u);
}

TEST_F(PopupTest, EscapeClosesItOtherKeysDoNot) {
    popup.popup(button);
    EXPECT_FALSE(f.window.keyDown('A').handled);
    EXPECT_TRUE(popup.isOpen());
    EXPECT_TRUE(f.window.keyDown(kEscape).handled);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ(closes, 1);
}

// A combo's list: the combo keeps the focus and decides what Escape does.
TEST_F(PopupTest, OneThatCannotTakeTheFocusLeavesTheKeysWithTheFocusedControl) {
    button.setCanFocus(true);
    ASSERT_TRUE(button.setFocus());
    std::vector<int> buttonKeys;
    button.onKeyDown = [&](kit::Control&, kit::KeyEvent& e) { buttonKeys.push_back(e.key); };
    popup.setCanFocus(false);
    popup.popup(button);
    ASSERT_TRUE(popup.isOpen());
    EXPECT_TRUE(button.isFocused());
    f.window.keyDown('A');
    f.window.keyDown(kEscape);
    EXPECT_EQ(buttonKeys, (std::vector<int>{'A', kEscape}));
    EXPECT_TRUE(popup.isOpen());
    f.window.click({350, 270}); // outside presses still close it
    EXPECT_FALSE(popup.isOpen());
    EXPECT_TRUE(button.isFocused());
}

TEST_F(PopupTest, FreedWhileOpenItLeavesTheForm) {
    auto owned = std::make_unique<kit::Popup>();
    owned->setSize({50, 50});
    owned->popup(button);
    EXPECT_EQ(f.form.root().childCount(), 4u);
    owned.reset();
    EXPECT_EQ(f.form.root().childCount(), 2u);
    f.window.click({350, 270});
}

} // namespace
