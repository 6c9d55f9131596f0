#include "kit/widgets/Expander.h"

#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ExpanderTest : public ::testing::Test {
protected:
    ExpanderTest() {
        expander.setBounds(0, 0, 300, 167); // header 25 + content 142
        expander.onExpandedChanged = [this](kit::Control&) { ++changes; };
        expander.headerSlot().setWidth(40);
        button.setBounds(10, 2, 20, 20);
        button.onClick = [this](kit::Control&) { ++buttonClicks; };
    }

    uitest::FormFixture f;
    kit::Expander& expander = f.form.root().add(std::make_unique<kit::Expander>());
    kit::Control& button = expander.headerSlot().add(std::make_unique<kit::Control>());
    int changes = 0;
    int buttonClicks = 0;
};

TEST_F(ExpanderTest, CollapsingShrinksToTheHeaderAndExpandingRestoresTheHeight) {
    expander.setExpanded(false);
    EXPECT_EQ(expander.height(), kit::Expander::kDefaultHeaderHeight);
    EXPECT_FALSE(expander.content().isVisible());
    EXPECT_EQ(expander.expandedHeight(), 167);
    expander.setExpanded(true);
    EXPECT_EQ(expander.height(), 167);
    EXPECT_EQ(expander.content().boundsRect(), (kit::RectF{0, 25, 300, 167}));
    EXPECT_EQ(changes, 2);
    expander.setExpanded(true);
    EXPECT_EQ(changes, 2);
}

TEST_F(ExpanderTest, AHeaderClickTogglesButAClickInTheSlotIsTheButtonsOnly) {
    f.window.click({100, 10});
    EXPECT_FALSE(expander.isExpanded());
    const kit::PointF onButton = button.localToAbsolute({5, 5});
    f.window.click(onButton);
    EXPECT_FALSE(expander.isExpanded());
    EXPECT_EQ(buttonClicks, 1);
    f.window.click({100, 10});
    EXPECT_TRUE(expander.isExpanded());
    EXPECT_EQ(expander.height(), 167);
    EXPECT_EQ(changes, 2);
}

TEST_F(ExpanderTest, StackedExpandersMoveUpWhenOneCollapses) {
    auto& second = f.form.root().add(std::make_unique<kit::Expander>());
    expander.setAlign(kit::Align::Top);
    second.setAlign(kit::Align::Top);
    second.setHeight(100);
    EXPECT_EQ(second.y(), 167);
    expander.setExpanded(false);
    EXPECT_EQ(second.y(), 25);
}

} // namespace
