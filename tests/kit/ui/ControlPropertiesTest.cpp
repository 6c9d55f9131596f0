#include "kit/meta/Reflection.h"
#include "kit/ui/Control.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/TextControl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using kit::Control;
using kit::meta::Value;
using uitest::TextControl;

class ControlPropertiesTest : public ::testing::Test {
protected:
    ControlPropertiesTest() {
        root.setName("Form1");
        auto panel = std::make_unique<Control>();
        panel->setName("Panel1");
        this->panel = &root.add(std::move(panel));
        auto label = std::make_unique<TextControl>();
        label->setName("Label1");
        this->label = &this->panel->add(std::move(label));
    }
    bool set(Control& on, std::string_view path, std::string text) {
        return kit::meta::setProp(on, path, Value{std::move(text)}, rules);
    }
    Value get(Control& on, std::string_view path) { return kit::meta::getProp(on, path).value_or(Value{}); }

    fake::TextRules rules;
    Control root;
    Control* panel = nullptr;
    TextControl* label = nullptr;
};

// Each path is set from text and read back; the control sees the change through its own getters.
TEST_F(ControlPropertiesTest, PathsReachPropertiesSubObjectsAndChildren) {
    const struct {
        const char* path;
        const char* text;
        Value expected;
        float (*read)(Control& panel);
    } cases[] = {
        {"Position.X", "12.5", 12.5, [](Control& c) { return c.x(); }},
        {"position.y", "7", 7.0, [](Control& c) { return c.y(); }},
        {"Width", "80", 80.0, [](Control& c) { return c.width(); }},
        {"Margins.Left", "3", 3.0, [](Control& c) { return c.margins().left(); }},
        {"Padding.Bottom", "4", 4.0, [](Control& c) { return c.padding().bottom(); }},
        {"Opacity", "0.25", 0.25, [](Control& c) { return c.opacity(); }},
        {"RotationAngle", "45", 45.0, [](Control& c) { return c.rotationAngle(); }},
        {"RotationCenter.X", "0", 0.0, [](Control& c) { return c.rotationCenter().x(); }},
        {"Scale.Y", "2", 2.0, [](Control& c) { return c.scale().y(); }},
        {"Align", "9", Value{std::int64_t{9}}, [](Control& c) { return static_cast<float>(c.align()); }},
        {"Cursor", "-21", Value{std::int64_t{-21}}, [](Control& c) { return static_cast<float>(c.cursor()); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set(*panel, c.path, c.text)) << c.path;
        EXPECT_EQ(get(*panel, c.path), c.expected) << c.path;
        const double want = std::holds_alternative<double>(c.expected) ? std::get<double>(c.expected)
                                                                       : std::get<std::int64_t>(c.expected);
        EXPECT_FLOAT_EQ(c.read(*panel), static_cast<float>(want)) << c.path;
    }
}

TEST_F(ControlPropertiesTest, ChildrenByNameParentAndBadSegments) {
    EXPECT_TRUE(set(root, "panel1.label1.Text", "hello"));
    EXPECT_EQ(label->text(), "hello");
    EXPECT_TRUE(set(*label, "Parent.Opacity", "0.5"));
    EXPECT_FLOAT_EQ(panel->opacity(), 0.5f);
    EXPECT_FLOAT_EQ(label->absoluteOpacity(), 0.5f);
    EXPECT_EQ(get(*label, "AbsoluteOpacity"), Value{0.5});

    // Nothing is set on what the path does not name; read-only properties stay.
    EXPECT_FALSE(set(root, "Panel1.Label2.Text", "x"));
    EXPECT_FALSE(set(root, "Panel1.Text", "x"));
    EXPECT_FALSE(set(*panel, "Position.Z", "1"));
    EXPECT_FALSE(set(*panel, "Position..X", "1"));
    EXPECT_FALSE(set(*panel, "AbsoluteOpacity", "1"));
    EXPECT_FALSE(set(root, "Parent.Opacity", "1")); // the root has no parent
    EXPECT_FALSE(kit::meta::getProp(root, "Label1.Text")); // children are direct ones only
}

// A control placed through a path counts as placed by hand: anchors work from there.
TEST_F(ControlPropertiesTest, WholePositionAndPlacementByPath) {
    panel->setBounds(0, 0, 200, 100);
    label->setBounds(0, 0, 20, 10);
    label->setAnchors({kit::Side::Right});
    ASSERT_TRUE(set(*label, "left", "150"));
    ASSERT_TRUE(set(*label, "Position.Y", "40"));
    panel->setWidth(300);
    EXPECT_EQ(label->boundsRect(), (kit::RectF{250, 40, 270, 50}));
}

TEST_F(ControlPropertiesTest, OpacityIsClampedAndMultiplied) {
    set(*panel, "Opacity", "1.5");
    EXPECT_FLOAT_EQ(panel->opacity(), 1);
    set(root, "Opacity", "0.5");
    set(*panel, "Opacity", "0.5");
    set(*label, "Opacity", "-1");
    EXPECT_FLOAT_EQ(panel->absoluteOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(label->absoluteOpacity(), 0);
}

} // namespace
