#include "kit/meta/Reflection.h"

#include "tests/kit/meta/FakeControl.h"
#include "tests/kit/meta/FakeTextRules.h"

#include <gtest/gtest.h>

namespace {

using kit::meta::Value;

Value text(const char* t) {
    return Value{std::string(t)};
}

class ReflectionTest : public ::testing::Test {
protected:
    bool set(kit::meta::Object& obj, std::string_view path, const Value& value) {
        return kit::meta::setProp(obj, path, value, rules);
    }

    fake::TextRules rules;
    fake::Control root{"Root"};
    fake::Control& label1 = root.add("Label1");
};

TEST_F(ReflectionTest, SetsThroughPathsAndConversion) {
    EXPECT_TRUE(set(root, "Visible", Value{false}));
    EXPECT_FALSE(root.isVisible());
    EXPECT_TRUE(set(root, "Fill.Kind", text("2")));
    EXPECT_EQ(root.fill().kind(), fake::BrushKind::Gradient);
    EXPECT_TRUE(set(root, "Tag", Value{2.5}));
    EXPECT_EQ(root.tag(), 2);
    EXPECT_TRUE(set(root, "label1.text", std::int64_t{5}));
    EXPECT_EQ(label1.text(), "5");
}

TEST_F(ReflectionTest, ANestedPathChangesTheChildAndNothingElse) {
    EXPECT_TRUE(set(root, "Label1.Fill.Color", text("FF00FF00")));
    EXPECT_EQ(label1.fill().color(), 0xFF00FF00);
    EXPECT_EQ(root.fill().color(), 0xFFFFFFFF);

    EXPECT_FALSE(set(root, "Label9.Visible", Value{false}));
    EXPECT_TRUE(root.isVisible());
    EXPECT_TRUE(label1.isVisible());
}

TEST_F(ReflectionTest, WholePositionNamesSetTheRoundedPositionOfAControl) {
    EXPECT_TRUE(set(root, "x", Value{12.7}));
    EXPECT_TRUE(set(root, " Top ", std::int64_t{7}));
    EXPECT_EQ(root.position().x(), 13);
    EXPECT_EQ(root.position().y(), 7);
    EXPECT_TRUE(set(root, "LEFT", text("-3")));
    EXPECT_EQ(root.position().x(), -3);

    // An object without a position takes the names as its own properties.
    EXPECT_TRUE(set(root.position(), "x", Value{0.5}));
    EXPECT_EQ(root.position().x(), 0.5f);
}

TEST_F(ReflectionTest, ValuesThatDoNotFitLeaveThePropertyAsItWas) {
    root.setTag(3);
    root.setText("old");
    EXPECT_FALSE(set(root, "Tag", std::int64_t{5'000'000'000})); // wider than the property's int
    EXPECT_FALSE(set(root, "Opacity", Value{1e300}));            // beyond a float
    EXPECT_FALSE(set(root, "Fill.Kind", text("9")));
    EXPECT_FALSE(set(root, "Text", Value{1.5}));
    EXPECT_FALSE(set(root, "Position", text("1")));
    EXPECT_FALSE(set(root, "Name", text("Other"))); // read-only
    EXPECT_FALSE(set(root, "Text", Value{}));
    EXPECT_EQ(root.tag(), 3);
    EXPECT_EQ(root.opacity(), 1);
    EXPECT_EQ(root.fill().kind(), fake::BrushKind::Solid);
    EXPECT_EQ(root.text(), "old");
    EXPECT_EQ(root.name(), "Root");
}

TEST_F(ReflectionTest, ASetterThatThrowsReportsFailureAndKeepsTheOldValue) {
    EXPECT_TRUE(set(root, "Src", text("a.png")));
    EXPECT_FALSE(set(root, "Src", text("broken")));
    EXPECT_EQ(root.src(), "a.png");
}

TEST_F(ReflectionTest, GetsTheCanonicalValueOfTheKind) {
    root.setOpacity(0.5f);
    label1.setText("hello");
    label1.fill().setKind(fake::BrushKind::Bitmap);
    EXPECT_EQ(kit::meta::getProp(root, "opacity"), Value{0.5});
    EXPECT_EQ(kit::meta::getProp(root, "Label1.Text"), text("hello"));
    EXPECT_EQ(kit::meta::getProp(root, "Label1.Fill.Kind"), Value{std::int64_t{3}});
    EXPECT_EQ(kit::meta::getProp(root, "Fill.Color"), Value{std::int64_t{0xFFFFFFFF}});
    EXPECT_EQ(kit::meta::getProp(root, "Name"), text("Root"));
    EXPECT_EQ(kit::meta::getProp(root, "Fill"), std::nullopt);
    EXPECT_EQ(kit::meta::getProp(root, "Label9.Text"), std::nullopt);
}

} // namespace
