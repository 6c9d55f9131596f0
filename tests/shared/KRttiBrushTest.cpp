/*
 * Tests for SetBrushProperty and SetStrokeProperty, which take one prefixed name and its text
 * value and write the matching field of a kit::Brush or kit::Stroke. A true result means the name
 * was recognised, even when the value could not be read and the field kept its old value or took a
 * default. False means the name is not one of theirs, and the object is left as it was. Gradient
 * direction is checked through KClassHelper accessors rather than a field.
 */
#include "shared/KRttiBrush.h"

#include "shared/KClassHelper.h"

#include <gtest/gtest.h>

using namespace KRtti;
using kit::MakeColor;

namespace {

// Name and value pair held as string views of literals, so the tables below copy no text.
struct Assignment {
    std::string_view name, value;
};

} // namespace

TEST(KRttiBrush, BrushNamesSetTheirValue) {
    // The prefix matches regardless of case and surrounding spaces, as " BACK_Kind " shows. Kind 2
    // gives Gradient, direction 2 gives gdForwardDiagonal and style 1 gives Radial.
    const Assignment assignments[] = {
        {"back_color", "1,2,3,4"},
        {" BACK_Kind ", "2"},
        {"back_gradientStartColor", "10,20,30"},
        {"back_gradientStopColor", "40,50,60,70"},
        {"back_gradientDirection", "2"},
        {"back_gradientStyle", "1"},
    };
    kit::Brush brush;
    for (const auto& a : assignments)
        EXPECT_TRUE(SetBrushProperty(brush, "back_", a.name, a.value)) << a.name;
    EXPECT_EQ(brush.color, MakeColor(1, 2, 3, 4));
    EXPECT_EQ(brush.kind, kit::BrushKind::Gradient);
    EXPECT_EQ(KClassHelper::GetStartColor(brush.gradient), MakeColor(10, 20, 30));
    EXPECT_EQ(KClassHelper::GetStopColor(brush.gradient), MakeColor(40, 50, 60, 70));
    EXPECT_EQ(KClassHelper::getDirection(brush.gradient),
              KClassHelper::TKGradientDirection::gdForwardDiagonal);
    EXPECT_EQ(brush.gradient.style, kit::GradientStyle::Radial);
}

TEST(KRttiBrush, UnreadableColoursTakeTheirDefaults) {
    kit::Brush brush;
    // Return values are not checked here. An unreadable colour writes a fixed default instead of
    // keeping the old value: gray 128 for the colour and the start colour, 192 for the stop
    // colour.
    SetBrushProperty(brush, "", "color", "red");
    SetBrushProperty(brush, "", "gradientStartColor", "");
    SetBrushProperty(brush, "", "gradientStopColor", "none");
    EXPECT_EQ(brush.color, MakeColor(128, 128, 128));
    EXPECT_EQ(KClassHelper::GetStartColor(brush.gradient), MakeColor(128, 128, 128));
    EXPECT_EQ(KClassHelper::GetStopColor(brush.gradient), MakeColor(192, 192, 192));
}

TEST(KRttiBrush, OtherNamesAreLeftToTheCaller) {
    kit::Brush brush;
    const kit::Brush before = brush;
    // Each name fails for its own reason: no prefix, a wrong prefix, a prefixed name that is no
    // brush field, the dotted gradient form, and an empty name.
    for (const std::string_view name :
         {"color", "front_color", "back_thickness", "back_gradient.startColor", ""})
        EXPECT_FALSE(SetBrushProperty(brush, "back_", name, "1")) << name;
    EXPECT_EQ(brush, before);

    kit::Stroke stroke;
    // "border_width" names no stroke field and "thickness" lacks the prefix, so both return false.
    EXPECT_FALSE(SetStrokeProperty(stroke, "border_", "border_width", "3"));
    EXPECT_FALSE(SetStrokeProperty(stroke, "border_", "thickness", "3"));
    EXPECT_EQ(stroke, kit::Stroke{});
}

TEST(KRttiBrush, OrdinalsOutsideTheEnumKeepTheOldValue) {
    kit::Brush brush;
    // Bitmap is set first, so a rejected ordinal shows as the old value kept rather than a reset
    // to the first member.
    brush.kind = kit::BrushKind::Bitmap;
    // Ordinals are whole numbers: "2.4" or "1,0" name none.
    for (const std::string_view value : {"5", "-1", "x", "", "99999999999", "2.4", "1,0", "0.6"}) {
        EXPECT_TRUE(SetBrushProperty(brush, "", "kind", value));
        EXPECT_TRUE(SetBrushProperty(brush, "", "gradientStyle", value));
        EXPECT_TRUE(SetBrushProperty(brush, "", "gradientDirection", value));
        EXPECT_EQ(brush.kind, kit::BrushKind::Bitmap) << value;
        // Comparing the whole gradient with its default shows that neither style nor direction
        // moved.
        EXPECT_EQ(brush.gradient, kit::Gradient{}) << value;
    }
    EXPECT_TRUE(SetBrushProperty(brush, "", "kind", "4"));
    EXPECT_EQ(brush.kind, kit::BrushKind::Resource);
}

TEST(KRttiBrush, StrokeNames) {
    // Kind 0 gives None, direction 1 gdHorizontal, dash 5 Custom, cap 1 Round and join 2 Bevel.
    const Assignment assignments[] = {
        {"border_color", "9,8,7,6"}, {"border_kind", "0"}, {"border_gradientDirection", "1"},
        {"border_thickness", "3"},   {"border_dash", "5"}, {"border_cap", "1"},
        {"border_join", "2"},
    };
    kit::Stroke stroke;
    for (const auto& a : assignments)
        EXPECT_TRUE(SetStrokeProperty(stroke, "border_", a.name, a.value)) << a.name;
    EXPECT_EQ(stroke.brush.color, MakeColor(9, 8, 7, 6));
    EXPECT_EQ(stroke.brush.kind, kit::BrushKind::None);
    EXPECT_EQ(KClassHelper::getDirection(stroke.brush.gradient),
              KClassHelper::TKGradientDirection::gdHorizontal);
    EXPECT_EQ(stroke.thickness, 3.0f);
    EXPECT_EQ(stroke.dash, kit::StrokeDash::Custom);
    EXPECT_EQ(stroke.cap, kit::StrokeCap::Round);
    EXPECT_EQ(stroke.join, kit::StrokeJoin::Bevel);
}

TEST(KRttiBrush, ThicknessIsAWholeNumber) {
    struct Case {
        std::string value;
        float thickness;
    } cases[] = {
        {"4", 4},    {"0", 0},    {" 7 ", 7},  {"+3", 3}, {"-1", 1}, {"thick", 1},
        {"", 1},     {"2.4", 1},  {"2,6", 1},  {"3.0", 1}, {"1e1", 1}, // no fractions: unchanged
    };
    // A fresh stroke per case means a rejected value shows the default thickness of 1. Surrounding
    // spaces and a leading plus are accepted, while negatives, words, empty text, fractions and
    // exponents are not.
    for (const auto& c : cases) {
        kit::Stroke stroke;
        EXPECT_TRUE(SetStrokeProperty(stroke, "", "thickness", c.value));
        EXPECT_EQ(stroke.thickness, c.thickness) << c.value;
    }
}
