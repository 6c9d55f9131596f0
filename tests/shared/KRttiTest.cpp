/*
 * Tests path-based property access on fake::Control trees. KSetPropValue resolves a dotted path to
 * an object and property, converts a text Value to that property's type and reports success.
 * KGetPropValue reads a Value back, or nullopt. KFindProperty returns the resolved object together
 * with the property's metadata.
 */
#include "shared/KRtti.h"

#include "tests/kit/meta/FakeControl.h"

#include <gtest/gtest.h>

namespace {

using kit::meta::Value;

// Every value is passed as text, so each row exercises the text conversion for its property's
// type.
Value text(const char* t) {
    return Value{std::string(t)};
}

TEST(KRttiTest, TextsAreReadByTheSystemRules) {
    struct Row {
        const char* path;
        const char* value;
        const char* readPath;
        Value expected;
    };
    // Booleans are true only for non-zero numbers. Unreadable enum text gives ordinal 0, but an
    // ordinal with no member keeps the default 1. Positions and integers round, so "7,5" becomes
    // 8. "x" and "TOP" resolve to Position.X and Position.Y. Colours "R,G,B[,A]" pack as
    // 0xAARRGGBB, e.g. 255,0,0,255 gives 0xFFFF0000.
    const Row rows[] = {
        {"Visible", "false", "Visible", Value{false}},
        {"Visible", "0", "Visible", Value{false}},
        {"Visible", "yes", "Visible", Value{false}},
        {"Visible", "2", "Visible", Value{true}},
        {"Fill.Kind", "2", "Fill.Kind", Value{std::int64_t{2}}},     // a gradient fill
        {"Fill.Kind", "abc", "Fill.Kind", Value{std::int64_t{0}}},   // unreadable: the first member
        {"Fill.Kind", "9", "Fill.Kind", Value{std::int64_t{1}}},     // no such member: unchanged
        {"Fill.Kind", "false", "Fill.Kind", Value{std::int64_t{1}}}, // no ordinal: unchanged
        {"x", "12.7", "Position.X", Value{13.0}},
        {"TOP", "7,5", "Position.Y", Value{8.0}}, // "," read as the decimal point
        {"Tag", "12.6", "Tag", Value{std::int64_t{13}}},
        {"Tag", "abc", "Tag", Value{std::int64_t{0}}},
        {"Opacity", "0,5", "Opacity", Value{0.5}},
        {"Opacity", "0.25", "Opacity", Value{0.25}},
        {"Fill.Color", "255,0,0,255", "Fill.Color", Value{std::int64_t{0xFFFF0000}}},
        {"Fill.Color", " 10 , 20 , 30 ", "Fill.Color", Value{std::int64_t{0xFF0A141E}}},
        {"Fill.Color", "-16776961", "Fill.Color", Value{std::int64_t{0xFF0000FF}}}, // a bare number
    };
    for (const Row& row : rows) {
        // A fresh root per row keeps one row's write from showing in the next.
        fake::Control root{"Root"};
        KRtti::KSetPropValue(&root, row.path, text(row.value));
        EXPECT_EQ(KRtti::KGetPropValue(&root, row.readPath), row.expected) << row.path << " = " << row.value;
    }
}

TEST(KRttiTest, AnUnresolvedPathSetsNothing) {
    fake::Control root{"Root"};
    fake::Control& label1 = root.add("Label1");
    EXPECT_FALSE(KRtti::KSetPropValue(&root, "Label9.Visible", text("false")));
    // A path whose first part is a property rather than a child also fails, and neither failed
    // call changes visibility.
    EXPECT_FALSE(KRtti::KSetPropValue(&root, "Visible.Label1", text("false")));
    EXPECT_TRUE(root.isVisible());
    EXPECT_TRUE(label1.isVisible());

    // Only the named child's fill changes; the root keeps its white fill.
    EXPECT_TRUE(KRtti::KSetPropValue(&root, "Label1.Fill.Color", text("0,0,255,255")));
    EXPECT_EQ(label1.fill().color(), 0xFF0000FF);
    EXPECT_EQ(root.fill().color(), 0xFFFFFFFF);
}

TEST(KRttiTest, FindsTheObjectAndPropertyOfAPath) {
    fake::Control root{"Root"};
    fake::Control& label1 = root.add("Label1");
    // Segments match regardless of case. The target is the fill sub-object rather than the label,
    // and the property keeps its declared name "Kind".
    const kit::meta::Target found = KRtti::KFindProperty(&root, "label1.fill.kind");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.obj, &label1.fill());
    EXPECT_EQ(found.prop->name, "Kind");
    EXPECT_FALSE(KRtti::KFindProperty(&root, ""));
    EXPECT_FALSE(KRtti::KFindProperty(nullptr, "Visible"));
}

TEST(KRttiTest, NothingEscapesAndNothingIsReadFromNowhere) {
    fake::Control root{"Root"};
    EXPECT_TRUE(KRtti::KSetPropValue(&root, "Src", text("a.png")));
    // An exception from the setter becomes a false result, and the earlier value stays.
    EXPECT_FALSE(KRtti::KSetPropValue(&root, "Src", text("broken"))); // the setter throws
    EXPECT_EQ(root.src(), "a.png");
    // Name is not settable through a path, and the root keeps its name.
    EXPECT_FALSE(KRtti::KSetPropValue(&root, "Name", text("Other")));
    EXPECT_EQ(root.name(), "Root");
    EXPECT_FALSE(KRtti::KSetPropValue(nullptr, "Visible", text("false")));
    EXPECT_EQ(KRtti::KGetPropValue(nullptr, "Visible"), std::nullopt);
    EXPECT_EQ(KRtti::KGetPropValue(&root, "Missing"), std::nullopt);
}

} // namespace
