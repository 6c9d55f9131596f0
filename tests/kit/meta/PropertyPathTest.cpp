#include "kit/meta/PropertyPath.h"

#include "tests/kit/meta/FakeControl.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using kit::meta::FloatRef;
using kit::meta::Object;

class PropertyPathTest : public ::testing::Test {
protected:
    fake::Control root{"Root"};
    fake::Control& label1 = root.add("Label1");
    fake::Control& inner = label1.add("Inner");
    fake::Control& fillChild = root.add("Fill"); // same name as the root's nested Fill
};

TEST_F(PropertyPathTest, ResolvesNestedObjectsAndChildrenOfTheCurrentObject) {
    struct Row {
        std::string_view path;
        Object* obj;
        std::string_view prop;
    };
    const Row rows[] = {
        {"Visible", &root, "Visible"},
        {"visible", &root, "Visible"},
        {"NAME", &root, "Name"}, // declared by the base class
        {"Position.X", &root.position(), "X"},
        {"position.x", &root.position(), "X"},
        {"Label1.Text", &label1, "Text"},
        {"label1.text", &label1, "Text"},
        {"Label1.Fill.Color", &label1.fill(), "Color"},
        {"Label1.Inner.Opacity", &inner, "Opacity"},
        {"Fill.Color", &root.fill(), "Color"}, // the nested object wins over the child "Fill"
        {"Label1.Parent.Opacity", &root, "Opacity"},
        {"Position", &root, "Position"},
    };
    for (const Row& row : rows) {
        const kit::meta::Target t = kit::meta::resolve(root, row.path);
        ASSERT_TRUE(t) << row.path;
        EXPECT_EQ(t.obj, row.obj) << row.path;
        EXPECT_EQ(t.prop->name, row.prop) << row.path;
    }
}

TEST_F(PropertyPathTest, AnySegmentThatNamesNothingFailsTheWholePath) {
    for (const std::string_view path : {
             "Label9.Visible",  // no such child: must not fall back to the root's Visible
             "Inner.Visible",   // a grandchild is not a child
             "Parent.Opacity",  // the root has no parent
             "Visible.X",       // a value property has no members
             "Fill.Color.Kind", // nor has a colour
             "Bitmap", "", "Position.", ".X", "Position..X", "Label1.",
             " Visible", // names are not trimmed
         })
        EXPECT_FALSE(kit::meta::resolve(root, path)) << '"' << path << '"';
}

TEST_F(PropertyPathTest, FloatRefReadsAndWritesTheResolvedFloat) {
    root.position().setX(4);
    const FloatRef x = FloatRef::resolve(root, "position.x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x.get(), 4);
    x.set(12.5);
    EXPECT_EQ(root.position().x(), 12.5f);
    EXPECT_EQ(x.get(), 12.5);

    const FloatRef opacity = FloatRef::resolve(inner, "Parent.Opacity");
    ASSERT_TRUE(opacity);
    opacity.set(0.25);
    EXPECT_EQ(label1.opacity(), 0.25f);
}

TEST_F(PropertyPathTest, FloatRefIsEmptyForAnythingButAWritableFloat) {
    for (const std::string_view path :
         {"Visible", "Tag", "Text", "Fill.Color", "Position", "Label9.Opacity", ""}) {
        const FloatRef ref = FloatRef::resolve(root, path);
        EXPECT_FALSE(ref) << path;
        ref.set(3); // an animation on a bad path runs without writing
        EXPECT_EQ(ref.get(), 0) << path;
    }
    EXPECT_EQ(root.opacity(), 1);
    EXPECT_EQ(root.tag(), 0);
}

} // namespace
