#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/meta/Reflection.h"
#include "kit/widgets/ContainerClasses.h"
#include "kit/widgets/Ellipse.h"
#include "kit/widgets/Line.h"
#include "kit/widgets/Pie.h"
#include "kit/widgets/Rectangle.h"

#include "tests/kit/meta/FakeTextRules.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kit::DrawOp;
using kit::RectF;

std::vector<kit::DrawCall> paint(kit::Control& shape) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    shape.paintTree(canvas);
    return canvas.calls();
}

std::vector<DrawOp> ops(const std::vector<kit::DrawCall>& calls) {
    std::vector<DrawOp> out;
    for (const auto& c : calls)
        out.push_back(c.op);
    return out;
}

TEST(Shapes, RectangleDrawsFillAndStrokeInsideItsBoxWithItsCornersAndSides) {
    kit::Rectangle r;
    r.setBounds(0, 0, 100, 50);
    r.stroke().setThickness(4);
    r.setXRadius(6);
    r.setYRadius(3);
    r.setCorners({kit::Corner::TopLeft});
    r.setCornerType(kit::CornerType::Bevel);
    r.setSides({kit::Side::Top, kit::Side::Left});
    const auto calls = paint(r);
    ASSERT_EQ(ops(calls), (std::vector{DrawOp::FillRect, DrawOp::DrawRect}));
    for (const auto& c : calls) {
        EXPECT_EQ(c.rect, (RectF{2, 2, 98, 48})); // half the stroke in from each edge
        EXPECT_EQ(c.xRadius, 6);
        EXPECT_EQ(c.yRadius, 3);
        EXPECT_EQ(c.corners, kit::Corners{kit::Corner::TopLeft});
        EXPECT_EQ(c.cornerType, kit::CornerType::Bevel);
    }
    EXPECT_EQ(calls[1].sides, (kit::Sides{kit::Side::Top, kit::Side::Left}));
    EXPECT_EQ(calls[1].stroke.thickness, 4);
}

TEST(Shapes, FillAndStrokeKindsAndColoursComeByPath) {
    kit::Rectangle r;
    r.setBounds(0, 0, 10, 10);
    const fake::TextRules rules;
    ASSERT_TRUE(kit::meta::setProp(r, "Fill.Color", std::string("FF0000FF"), rules));
    ASSERT_TRUE(kit::meta::setProp(r, "stroke.kind", std::string("0"), rules));
    kit::meta::setProp(r, "Fill.Kind", std::string("9"), rules); // no such brush kind: kept
    EXPECT_EQ(r.fill().kind(), static_cast<int>(kit::BrushKind::Solid));
    const auto calls = paint(r);
    ASSERT_EQ(ops(calls), std::vector{DrawOp::FillRect});
    EXPECT_EQ(calls[0].brush.color, 0xFF0000FFu);
    EXPECT_EQ(calls[0].rect, (RectF{0, 0, 10, 10})); // no stroke, nothing inset

    ASSERT_TRUE(kit::meta::setProp(r, "Fill.Kind", std::string("0"), rules));
    EXPECT_TRUE(paint(r).empty());
}

TEST(Shapes, EllipseCircleLineAndPieDrawTheirFigures) {
    kit::Ellipse ellipse;
    ellipse.setBounds(0, 0, 100, 50);
    kit::Circle circle;
    circle.setBounds(0, 0, 100, 50);
    circle.stroke().setThickness(0);
    kit::Line top;
    top.setBounds(0, 0, 100, 50);
    top.stroke().setThickness(2);
    top.setLineType(kit::LineType::Top);
    kit::Pie pie;
    pie.setBounds(0, 0, 100, 100);
    pie.stroke().setKind(0);
    pie.setStartAngle(-90);
    pie.setEndAngle(0);

    auto calls = paint(ellipse);
    ASSERT_EQ(ops(calls), (std::vector{DrawOp::FillEllipse, DrawOp::DrawEllipse}));
    EXPECT_EQ(calls[0].rect, (RectF{0.5f, 0.5f, 99.5f, 49.5f}));
    calls = paint(circle);
    ASSERT_EQ(ops(calls), std::vector{DrawOp::FillEllipse});
    EXPECT_EQ(calls[0].rect, (RectF{25, 0, 75, 50}));
    calls = paint(top);
    ASSERT_EQ(ops(calls), std::vector{DrawOp::DrawLine});
    EXPECT_EQ(calls[0].point1, (kit::PointF{0, 1}));
    EXPECT_EQ(calls[0].point2, (kit::PointF{100, 1}));
    calls = paint(pie);
    ASSERT_EQ(ops(calls), std::vector{DrawOp::FillPie});
    EXPECT_EQ(calls[0].point1, (kit::PointF{50, 50}));
    EXPECT_EQ(calls[0].angle1, -90);
    EXPECT_EQ(calls[0].angle2, 0);
}

TEST(Shapes, EllipseAndPieAreHitOnlyInsideTheirFigure) {
    kit::Ellipse ellipse;
    ellipse.setBounds(0, 0, 100, 50);
    kit::Pie pie; // the quarter from twelve to three o'clock
    pie.setBounds(0, 0, 100, 100);
    pie.setStartAngle(-90);
    pie.setEndAngle(0);
    struct Case {
        const kit::Control* shape;
        kit::PointF p;
        bool hit;
    };
    const Case cases[] = {
        {&ellipse, {50, 25}, true}, {&ellipse, {2, 2}, false}, {&ellipse, {98, 25}, true},
        {&pie, {75, 25}, true},     {&pie, {25, 25}, false},   {&pie, {75, 75}, false},
        {&pie, {95, 5}, false}, // inside the box and the quarter's angles, outside the circle
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape->pointInObject(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST(Shapes, WidgetsAreCreatedByClassName) {
    kit::ControlClasses classes;
    kit::registerContainerClasses(classes);
    for (const char* name : {"Rectangle", "circle", "Pie", "ScrollBox", "VertScrollBox", "TabControl", "Label"})
        EXPECT_NE(classes.create(name), nullptr) << name;
    EXPECT_EQ(classes.create("Rectangle")->classInfo().name, "Rectangle");
}

TEST(Shapes, EnumSettersEqualTheirOrdinalForms) {
    kit::Rectangle byEnum;
    byEnum.fill().setKind(kit::BrushKind::Gradient);
    byEnum.stroke().setKind(kit::BrushKind::None);
    byEnum.stroke().setCap(kit::StrokeCap::Round);
    byEnum.stroke().setJoin(kit::StrokeJoin::Bevel);
    byEnum.stroke().setDash(kit::StrokeDash::Dot);
    kit::Rectangle byOrdinal;
    byOrdinal.fill().setKind(2);
    byOrdinal.stroke().setKind(0);
    byOrdinal.stroke().setCap(1);
    byOrdinal.stroke().setJoin(2);
    byOrdinal.stroke().setDash(2);
    EXPECT_EQ(byEnum.fill().brush(), byOrdinal.fill().brush());
    EXPECT_EQ(byEnum.stroke().stroke(), byOrdinal.stroke().stroke());
    EXPECT_NE(byEnum.stroke().stroke(), kit::Rectangle().stroke().stroke());
}

} // namespace
