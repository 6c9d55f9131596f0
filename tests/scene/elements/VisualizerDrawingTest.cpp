// What each visualizer style draws for known item lengths, recorded: the bars' and rings' lines,
// LineRingDot's dots, the curves' paths (straight or smooth by the stroke's cap, odd items left
// out) and the wave through every item.
#include "scene/elements/VisualizerDrawing.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kit::DrawCall;
using kit::DrawOp;
using kit::PathVerb;
using kit::PointF;
using Style = uKdVisualizer::TVisualizerStyle;

const std::vector<int> kFour = {10, 20, 30, 40};

std::vector<int> ascending(int n) {
    std::vector<int> values;
    for (int i = 1; i <= n; ++i)
        values.push_back(i);
    return values;
}

kit::Stroke itemStroke(kit::StrokeCap cap) {
    kit::Stroke stroke;
    stroke.brush.color = kit::MakeColor(138, 218, 255);
    stroke.thickness = 8; // h = 4
    stroke.cap = cap;
    return stroke;
}

struct Drawing {
    Style style;
    kit::SizeF size;
    std::vector<int> values;
    kit::StrokeCap cap = kit::StrokeCap::Flat;
    int itemLength = 30;
};

std::vector<DrawCall> draw(const Drawing& d, float opacity = 1) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    const kit::Stroke stroke = itemStroke(d.cap);
    uKdVisualizer::DrawVisualizerItems(canvas, {.style = d.style,
                                                .size = d.size,
                                                .values = d.values,
                                                .stroke = stroke,
                                                .itemLength = d.itemLength,
                                                .dotSize = 2.5f,
                                                .opacity = opacity});
    return canvas.calls();
}

std::vector<DrawCall> callsOf(const std::vector<DrawCall>& calls, DrawOp op) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
        if (call.op == op)
            found.push_back(call);
    return found;
}

std::string text(PointF p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

void ExpectPoint(PointF actual, PointF expected, std::string_view name, std::string_view what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << name << ", " << what << ": " << text(actual) << " for "
                                             << text(expected);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << name << ", " << what << ": " << text(actual) << " for "
                                             << text(expected);
}

} // namespace

// h = 4 (a stroke 8 thick) keeps the items off the edges; cap = 4 only with a round cap.
TEST(VisualizerDrawingTest, BarsAndRingsDrawALinePerItem) {
    struct Case {
        const char* name;
        Drawing drawing;
        PointF firstFrom, firstTo, lastFrom, lastTo;
    };
    const Case cases[] = {
        // The default element: 30 bars 10 apart, 4 from the bottom.
        {"up", {Style::LineUpWard, {300, 80}, ascending(30)}, {4, 76}, {4, 75}, {294, 76}, {294, 46}},
        {"up, round cap", {Style::LineUpWard, {300, 80}, ascending(30), kit::StrokeCap::Round},
         {4, 76}, {4, 72}, {294, 76}, {294, 46}},
        {"down", {Style::LineDownWard, {300, 80}, ascending(30)}, {4, 4}, {4, 5}, {294, 4}, {294, 34}},
        {"left", {Style::LineLeftWard, {300, 80}, kFour}, {4, 4}, {14, 4}, {4, 64}, {44, 64}},
        {"right", {Style::LineRightWard, {300, 80}, kFour}, {296, 4}, {286, 4}, {296, 64}, {256, 64}},
        {"up and down", {Style::LineUpAndDown, {300, 80}, ascending(30)},
         {4, 43.5f}, {4, 44.5f}, {294, 29}, {294, 59}},
        {"left and right", {Style::LineLeftAndRight, {300, 80}, kFour},
         {149, 4}, {159, 4}, {134, 64}, {174, 64}},
        // ItemLength 100 on 80 x 80: from the centre, at most 40 out; clockwise from straight up.
        {"out, whole ring", {Style::RingOutWard, {80, 80}, {40, 10, 20, 30}, kit::StrokeCap::Flat, 100},
         {40, 40}, {40, 0}, {40, 40}, {10, 40}},
        // ItemLength 30 on the smaller side 80: a ring of 12 inside radius 40, the square at the left.
        {"out, ring of 30", {Style::RingOutWard, {300, 80}, kFour}, {40, 12}, {40, 2}, {12, 40}, {-28, 40}},
        {"in", {Style::RingInWard, {80, 80}, kFour}, {40, 4}, {40, 14}, {4, 40}, {44, 40}},
        {"dots", {Style::LineRingDot, {80, 80}, kFour}, {40, 0}, {40, -10}, {0, 40}, {-40, 40}},
    };
    for (const Case& c : cases) {
        const std::vector<DrawCall> calls = draw(c.drawing);
        const auto lines = callsOf(calls, DrawOp::DrawLine);
        ASSERT_EQ(lines.size(), c.drawing.values.size()) << c.name;
        ExpectPoint(lines.front().point1, c.firstFrom, c.name, "first from");
        ExpectPoint(lines.front().point2, c.firstTo, c.name, "first to");
        ExpectPoint(lines.back().point1, c.lastFrom, c.name, "last from");
        ExpectPoint(lines.back().point2, c.lastTo, c.name, "last to");
        EXPECT_EQ(lines.front().stroke, itemStroke(c.drawing.cap)) << c.name;
    }
}

// Each ring line ends in a filled dot of the stroke's colour, DotSize (2.5) its radius: 5 across.
TEST(VisualizerDrawingTest, LineRingDotPutsADotOnEachOuterEnd) {
    const std::vector<DrawCall> calls = draw({Style::LineRingDot, {80, 80}, kFour}, 0.5f);
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].op, DrawOp::DrawLine);
    ASSERT_EQ(calls[1].op, DrawOp::FillEllipse);
    EXPECT_EQ(calls[1].rect, (kit::RectF{37.5f, -12.5f, 42.5f, -7.5f}));
    EXPECT_EQ(calls[1].brush.kind, kit::BrushKind::Solid);
    EXPECT_EQ(calls[1].brush.color, kit::MakeColor(138, 218, 255));
    EXPECT_FLOAT_EQ(calls[1].opacity, 0.5f);
    EXPECT_FLOAT_EQ(calls[0].opacity, 0.5f);
}

// Items in pairs: a straight path through control and end with a flat cap, smooth segments with a
// round one; an odd last item is left out; fewer than two items draw nothing.
TEST(VisualizerDrawingTest, CurvesTakeTheItemsInPairs) {
    using V = PathVerb;
    struct Case {
        const char* name;
        Drawing drawing;
        V verb; // after the first point's move
        int segments;
        PointF start, end;
    };
    // 300 wide, 4 items: steps of 60; base 0.9 * 80 - 4 = 68 upwards, 0.1 * 80 + 4 = 12 downwards;
    // lengths 0.8 v (8, 16, 24, 32) and for up and down 0.9 v.
    const Case cases[] = {
        {"up", {Style::CurveLineUpWard, {300, 80}, kFour}, V::Line, 4, {0, 68}, {244, 36}},
        {"up, round", {Style::CurveLineUpWard, {300, 80}, kFour, kit::StrokeCap::Round}, V::Cubic, 2,
         {0, 68}, {244, 36}},
        {"down", {Style::CurveLineDownWard, {300, 80}, kFour}, V::Line, 4, {0, 12}, {244, 44}},
        {"up and down", {Style::CurveLineUpDown, {300, 80}, kFour}, V::Cubic, 4, {0, 40}, {244, 58}},
        // Five items: steps of 50, and the fifth is not drawn.
        {"odd count", {Style::CurveLineUpWard, {300, 80}, {10, 20, 30, 40, 50}}, V::Line, 4, {0, 68}, {204, 36}},
        {"odd count, up and down", {Style::CurveLineUpDown, {300, 80}, {10, 20, 30}}, V::Cubic, 2,
         {0, 40}, {154, 49}},
    };
    for (const Case& c : cases) {
        const auto paths = callsOf(draw(c.drawing), DrawOp::DrawPath);
        ASSERT_EQ(paths.size(), 1u) << c.name;
        const kit::Path& path = paths[0].path;
        std::vector<V> verbs(static_cast<std::size_t>(c.segments) + 1, c.verb);
        verbs[0] = V::Move;
        EXPECT_EQ(path.verbs(), verbs) << c.name;
        ExpectPoint(path.points().front(), c.start, c.name, "start");
        ExpectPoint(path.points().back(), c.end, c.name, "end");
    }
    for (const Style style : {Style::CurveLineUpWard, Style::CurveLineDownWard, Style::CurveLineUpDown})
        EXPECT_TRUE(draw({style, {300, 80}, {40}}).empty()) << "one item";
}

// A smooth segment's first control point is the path's previous point reflected about the current
// one; on the path's first segment it is the segment's own control point.
TEST(VisualizerDrawingTest, SmoothSegmentsMirrorThePreviousControlPoint) {
    const auto upward =
        callsOf(draw({Style::CurveLineUpWard, {300, 80}, kFour, kit::StrokeCap::Round}), DrawOp::DrawPath);
    ASSERT_EQ(upward.size(), 1u);
    const std::vector<PointF> expected = {{0, 68},   {64, 60},  {64, 60}, {124, 52},
                                          {184, 44}, {184, 44}, {244, 36}};
    const std::vector<PointF>& points = upward[0].path.points();
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        ExpectPoint(points[i], expected[i], "up, point", std::to_string(i));

    // Up and down, two items 100 apart: controls above the middle line (40), ends below it, by
    // half of 0.9 v.
    const auto upDown = callsOf(draw({Style::CurveLineUpDown, {300, 80}, {10, 20}}), DrawOp::DrawPath);
    ASSERT_EQ(upDown.size(), 1u);
    const std::vector<PointF> expectedUpDown = {{0, 40}, {54, 35.5f}, {54, 35.5f}, {104, 44.5f},
                                                {154, 53.5f}, {154, 31}, {204, 49}};
    const std::vector<PointF>& upDownPoints = upDown[0].path.points();
    ASSERT_EQ(upDownPoints.size(), expectedUpDown.size());
    for (std::size_t i = 0; i < upDownPoints.size(); ++i)
        ExpectPoint(upDownPoints[i], expectedUpDown[i], "up and down, point", std::to_string(i));
}

// The wave runs from the left edge's middle to the right edge's through each item, crests and
// troughs in turn of half the item's length, without a kink where two segments meet.
TEST(VisualizerDrawingTest, TheWavePassesSmoothlyThroughEveryItem) {
    const auto paths = callsOf(draw({Style::Wave, {300, 80}, kFour}), DrawOp::DrawPath);
    ASSERT_EQ(paths.size(), 1u);
    const kit::Path& path = paths[0].path;
    const std::vector<PointF>& points = path.points();
    ASSERT_EQ(path.verbs().size(), 6u);
    ASSERT_EQ(points.size(), 16u); // the start, then three points per segment
    const std::vector<PointF> through = {{0, 40}, {60, 35}, {120, 50}, {180, 25}, {240, 60}, {300, 40}};
    for (std::size_t k = 0; k < through.size(); ++k)
        ExpectPoint(points[3 * k], through[k], "wave, point", std::to_string(k));
    for (std::size_t k = 1; k + 1 < through.size(); ++k) {
        const PointF in = points[3 * k - 1], at = points[3 * k], out = points[3 * k + 1];
        const float cross = (at.x - in.x) * (out.y - at.y) - (at.y - in.y) * (out.x - at.x);
        EXPECT_NEAR(cross, 0, 1e-2f) << "a kink at item " << k - 1;
        EXPECT_GT(out.x, in.x) << "the wave turns back at item " << k - 1;
    }
}

TEST(VisualizerDrawingTest, NoItemsDrawNothing) {
    for (int style = 0; style <= static_cast<int>(Style::Wave); ++style)
        EXPECT_TRUE(draw({static_cast<Style>(style), {300, 80}, {}}).empty()) << "style " << style;
}

// The longest item of a style: the width for the sideways bars, the ring length for the rings,
// else the height (LineRingDot's lines too, though they may leave the element).
TEST(VisualizerDrawingTest, EachStyleScalesItsItemsToItsOwnLength) {
    struct Case {
        Style style;
        kit::SizeF size;
        int itemLength;
        int scale;
    };
    const Case cases[] = {
        {Style::LineUpWard, {300, 80.9f}, 30, 80},     {Style::LineLeftWard, {300.5f, 80}, 30, 300},
        {Style::LineLeftAndRight, {120, 80}, 30, 120}, {Style::RingOutWard, {80, 80}, 100, 40},
        {Style::RingInWard, {300, 80}, 30, 12},        {Style::LineRingDot, {300, 80}, 30, 80},
        {Style::Wave, {300, 80}, 30, 80},              {Style::LineUpWard, {300, -5}, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uKdVisualizer::ValueScale(c.style, c.size, c.itemLength), c.scale)
            << "style " << static_cast<int>(c.style);
}
