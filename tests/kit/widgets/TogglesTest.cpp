#include "tests/kit/ui/FormFixture.h"
#include "kit/widgets/CheckBox.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/RadioButton.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Switch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::RadioButton;

class TogglesTest : public testing::Test, public uitest::FormFixture {
public:
    // Names as strings: a short literal copied through a string_view trips a false overlap
    // warning of MinGW's GCC 12 once inlined this deep.
    template <class T> T& make(const std::string& name, kit::RectF r, kit::Control* parent = nullptr) {
        auto c = std::make_unique<T>();
        c->setName(name);
        c->setBounds(r);
        return (parent ? *parent : form.root()).add(std::move(c));
    }
    RadioButton& radio(const std::string& name, float y, std::string_view group, kit::Control& parent) {
        RadioButton& r = make<RadioButton>(name, {0, y, 100, y + 20}, &parent);
        r.setGroupName(group);
        r.onChange = [this](kit::CheckBox& c) { log.push_back(c.name() + (c.isChecked() ? " on" : " off")); };
        return r;
    }

    std::vector<std::string> log;
};

TEST_F(TogglesTest, OneRadioButtonPerGroupAndParentIsChecked) {
    kit::Control& left = addControl("left", {0, 0, 100, 200});
    kit::Control& right = addControl("right", {200, 0, 300, 200});
    RadioButton& a = radio("a", 0, "size", left);
    RadioButton& b = radio("b", 20, "SIZE", left); // group names ignore case
    RadioButton& c = radio("c", 40, "colour", left);
    RadioButton& d = radio("d", 0, "size", right); // same name, another parent

    window.click({10, 10});
    window.click({10, 50});
    window.click({210, 10});
    EXPECT_TRUE(a.isChecked() && c.isChecked() && d.isChecked());
    window.click({10, 30});
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked() && c.isChecked() && d.isChecked());
    clock.advance(1000);    // not a double click
    window.click({10, 30}); // a checked radio stays checked
    EXPECT_TRUE(b.isChecked());
    a.setChecked(true, kit::Notify::No); // quiet for the group as well
    EXPECT_FALSE(b.isChecked());
    // The group is settled before the newly checked one is told.
    EXPECT_EQ(log, (std::vector<std::string>{"a on", "c on", "d on", "a off", "b on"}));
}

TEST_F(TogglesTest, CheckBoxAndSwitchToggleByClickAndSpace) {
    auto& check = make<kit::CheckBox>("check", {0, 0, 120, 20});
    auto& toggle = make<kit::Switch>("switch", {0, 30, 44, 52});
    int checkChanges = 0;
    int switches = 0;
    check.onChange = [&](kit::CheckBox&) { ++checkChanges; };
    toggle.onSwitch = [&](kit::Switch&) { ++switches; };

    window.click({100, 10}); // on the caption
    EXPECT_TRUE(check.isChecked());
    check.setFocus();
    window.keyDown(kit::keys::kSpace);
    EXPECT_FALSE(check.isChecked());
    check.setChecked(true, kit::Notify::No);
    EXPECT_EQ(checkChanges, 2);

    window.click({20, 40});
    EXPECT_TRUE(toggle.isChecked());
    toggle.setFocus();
    window.keyDown(kit::keys::kSpace);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(switches, 2);
}

TEST_F(TogglesTest, SpeedButtonsStayPressedAloneOrOnePerGroup) {
    auto& bold = make<kit::SpeedButton>("bold", {0, 0, 24, 24});
    auto& eraser = make<kit::SpeedButton>("eraser", {30, 0, 54, 24});
    auto& fill = make<kit::SpeedButton>("fill", {60, 0, 84, 24});
    auto& plain = make<kit::SpeedButton>("plain", {90, 0, 114, 24});
    for (kit::SpeedButton* b : {&bold, &eraser, &fill})
        b->setStaysPressed(true);
    eraser.setGroupName("tool");
    fill.setGroupName("tool");
    int clicks = 0;
    plain.onClick = [&](kit::Control&) { ++clicks; };

    window.click({10, 10});
    EXPECT_TRUE(bold.isDown());
    clock.advance(1000); // not a double click
    window.click({10, 10});
    EXPECT_FALSE(bold.isDown());

    window.click({40, 10});
    window.click({70, 10});
    EXPECT_FALSE(eraser.isDown());
    EXPECT_TRUE(fill.isDown());
    clock.advance(1000);
    window.click({70, 10}); // one of a group stays pressed
    EXPECT_TRUE(fill.isDown());

    window.click({100, 10});
    EXPECT_FALSE(plain.isDown());
    EXPECT_EQ(clicks, 1);
    plain.setDown(true);
    EXPECT_FALSE(plain.isDown()); // only with StaysPressed
}

} // namespace
