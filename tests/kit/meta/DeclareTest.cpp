#include "kit/meta/Declare.h"

#include "kit/meta/PropertyPath.h"
#include "tests/kit/meta/FakeControl.h"

#include <gtest/gtest.h>

namespace {

using fake::Control;
using kit::meta::Kind;
using kit::meta::prop;
using kit::meta::PropInfo;

TEST(DeclareTest, KindsComeFromTheTypesAndTheDeclarator) {
    Control control{"Control"};
    struct Row {
        std::string_view path;
        Kind kind;
        bool writable;
    };
    const Row rows[] = {
        {"Visible", Kind::Bool, true},     {"Tag", Kind::Int, true},    {"Opacity", Kind::Float, true},
        {"Text", Kind::Text, true},        {"Name", Kind::Text, false}, {"Fill.Kind", Kind::Enum, true},
        {"Fill.Color", Kind::Color, true}, // a uint32, declared as a colour
        {"Position", Kind::Object, false},
    };
    for (const Row& row : rows) {
        const kit::meta::Target t = kit::meta::resolve(control, row.path);
        ASSERT_TRUE(t) << row.path;
        EXPECT_EQ(t.prop->kind, row.kind) << row.path;
        EXPECT_EQ(t.prop->isWritable(), row.writable) << row.path;
    }
    EXPECT_EQ(kit::meta::resolve(control, "Fill.Kind").prop->enumNames[2], "Gradient");
}

constexpr PropInfo visible(std::string_view name) {
    return prop<&Control::isVisible, &Control::setVisible>(name);
}

TEST(DeclareTest, ValidTableRejectsNamesPathsCannotReach) {
    constexpr PropInfo good[] = {visible("Visible"), visible("Shown")};
    constexpr PropInfo sameIgnoringCase[] = {visible("Visible"), visible("VISIBLE")};
    constexpr PropInfo dotted[] = {visible("Fill.Visible")};
    constexpr PropInfo empty[] = {visible("")};
    static_assert(kit::meta::validTable(good));
    static_assert(!kit::meta::validTable(sameIgnoringCase));
    static_assert(!kit::meta::validTable(dotted));
    static_assert(!kit::meta::validTable(empty));
}

} // namespace
