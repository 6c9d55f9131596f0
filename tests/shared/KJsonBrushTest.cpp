/*
 * Checks how setBrushJs and setStrokeJs write a brush or stroke into a JSON object as flat
 * members, each named by a prefix plus a field name, with dotted names for the gradient fields. A
 * field equal to its default is left out, and any existing member of that name is removed, so
 * writing all defaults clears the prefix's members. Colors are written as "r,g,b,a" text, kinds
 * and styles as integers, and thickness as text.
 */
#include "shared/KJsonBrush.h"

#include "shared/KClassHelper.h"

#include <gtest/gtest.h>

using Json = KJson::Json;
using kit::MakeColor;

namespace {

// Mid grey counts as the default color only under the "back_" prefix, as the first test shows.
kit::Brush GreyBrush() {
    kit::Brush brush;
    brush.color = MakeColor(128, 128, 128);
    return brush;
}

// A gradient brush that differs from every default.
kit::Brush ChangedBrush() {
    kit::Brush brush;
    brush.kind = kit::BrushKind::Gradient;
    brush.color = MakeColor(1, 2, 3, 4);
    KClassHelper::SetStartColor(brush.gradient, MakeColor(10, 20, 30));
    KClassHelper::SetStopColor(brush.gradient, MakeColor(40, 50, 60, 70));
    KClassHelper::setDirection(brush.gradient, KClassHelper::TKGradientDirection::gdBackwardDiagonal);
    brush.gradient.style = kit::GradientStyle::Radial;
    return brush;
}

} // namespace

// Under "back_", grey is elided and white is written; under "front_", grey is written because that
// prefix's default color is different.
TEST(KJsonBrush, BackGreyIsTheDefaultButNotForOtherPrefixes) {
    Json node = Json::object();
    KJson::setBrushJs(node, "back_", GreyBrush());
    EXPECT_EQ(node, Json::object());

    KJson::setBrushJs(node, "front_", GreyBrush());
    EXPECT_EQ(node, Json::parse(R"({"front_color":"128,128,128,255"})"));

    Json white = Json::object();
    KJson::setBrushJs(white, "back_", kit::Brush{});
    EXPECT_EQ(white, Json::parse(R"({"back_color":"255,255,255,255"})"));
}

TEST(KJsonBrush, BrushKeysAreFlatDottedNames) {
    Json node = Json::object();
    KJson::setBrushJs(node, "front_", ChangedBrush());
    EXPECT_EQ(node, Json::parse(R"({
        "front_kind": 2,
        "front_color": "1,2,3,4",
        "front_gradient.startColor": "10,20,30,255",
        "front_gradient.stopColor": "40,50,60,70",
        "front_gradient.direction": 3,
        "front_gradient.style": 1
    })"));

    // Writing the defaults again removes every key.
    kit::Brush defaults;
    KJson::setBrushJs(node, "front_", defaults);
    EXPECT_EQ(node, Json::object());
}

// The stroke defaults match the scene model's stroke, so writing it adds nothing. The second
// stroke keeps the default-constructed cap and join, which are not Round, so both are written as
// 0.
TEST(KJsonBrush, StrokeKeysAndDefaults) {
    kit::Stroke scene; // the scene model's default stroke
    scene.brush.kind = kit::BrushKind::None;
    scene.brush.color = MakeColor(255, 255, 255);
    scene.cap = kit::StrokeCap::Round;
    scene.join = kit::StrokeJoin::Round;
    Json node = Json::object();
    KJson::setStrokeJs(node, "border_", scene);
    EXPECT_EQ(node, Json::object());

    kit::Stroke stroke;
    stroke.brush = ChangedBrush();
    stroke.thickness = 2.5f;
    stroke.dash = kit::StrokeDash::DashDot;
    KJson::setStrokeJs(node, "border_", stroke);
    EXPECT_EQ(node, Json::parse(R"({
        "border_kind": 2,
        "border_color": "1,2,3,4",
        "border_gradient.startColor": "10,20,30,255",
        "border_gradient.stopColor": "40,50,60,70",
        "border_gradient.direction": 3,
        "border_gradient.style": 1,
        "border_cap": 0,
        "border_join": 0,
        "border_dash": 3,
        "border_thickness": "2.5"
    })"));
}

// Only members under the prefix are touched: "back_kind" goes because grey's kind is the default,
// and "name" stays.
TEST(KJsonBrush, OtherMembersAreLeftAlone) {
    Json node = Json::parse(R"({"name":"x","back_kind":0})");
    KJson::setBrushJs(node, "back_", GreyBrush());
    EXPECT_EQ(node, Json::parse(R"({"name":"x"})"));
}
