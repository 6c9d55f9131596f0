#include "scene/elements/uKDControls.h"

#include "shared/FileIO.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/shared/TempFolder.h"
#include "shared/KRtti.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kit::DrawCall;
using kit::DrawOp;
using kit::RectF;
using uKDControls::TKdCircleProgressBar;
using uKDControls::TKdPie;
using uKDControls::TKdProgressBar;
using Direction = KTypes::TKdProgressBarDirection;

namespace {

constexpr kit::AlphaColor kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

std::vector<DrawCall> paintCalls(kit::Control& control) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    control.paintTree(canvas);
    return canvas.calls();
}

std::vector<DrawOp> opsOf(const std::vector<DrawCall>& calls) {
    std::vector<DrawOp> ops;
    for (const DrawCall& c : calls)
        ops.push_back(c.op);
    return ops;
}

void ExpectNear(const RectF& actual, const RectF& expected) {
    EXPECT_NEAR(actual.left, expected.left, 1e-3f);
    EXPECT_NEAR(actual.top, expected.top, 1e-3f);
    EXPECT_NEAR(actual.right, expected.right, 1e-3f);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3f);
}

bool setText(kit::meta::Object& obj, std::string_view path, std::string value) {
    return KRtti::KSetPropValue(&obj, path, kit::meta::Value{std::move(value)});
}

// A bar of 200 x 20 at the origin, a red front over a 100 x 10 picture, a blue back over a
// 50 x 4 picture.
class BarTest : public ::testing::Test {
protected:
    BarTest() {
        bar.setBounds(0, 0, 200, 20);
        bar.front().setColor(kRed);
        bar.back().setColor(kBlue);
        bar.setFrontBmp(kit::Bitmap(100, 10));
        bar.setBackBmp(kit::Bitmap(50, 4));
    }
    TKdProgressBar bar;
};

} // namespace

// The background whole, then the filled part cut from the element and its picture alike, towards
// the side Direction names; nothing of the front at 0; a percentage held to 0..100.
TEST_F(BarTest, FillsTheShareOfTheBarTowardsItsDirection) {
    struct Case {
        float percent;
        Direction direction;
        float stored;
        RectF front;  // in the element; empty: no front drawn
        RectF source; // in the 100 x 10 picture
    };
    const Case cases[] = {
        {30, Direction::Right, 30, {0, 0, 60, 20}, {0, 0, 30, 10}},
        {30, Direction::Left, 30, {140, 0, 200, 20}, {70, 0, 100, 10}},
        {30, Direction::Top, 30, {0, 14, 200, 20}, {0, 7, 100, 10}},
        {30, Direction::Bottom, 30, {0, 0, 200, 6}, {0, 0, 100, 3}},
        {100, Direction::Left, 100, {0, 0, 200, 20}, {0, 0, 100, 10}},
        {150, Direction::Right, 100, {0, 0, 200, 20}, {0, 0, 100, 10}},
        {0, Direction::Right, 0, {}, {}},
        {-5, Direction::Top, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar.setDirection(c.direction);
        bar.setPercent(c.percent);
        EXPECT_FLOAT_EQ(bar.percent(), c.stored);
        const std::vector<DrawCall> calls = paintCalls(bar);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].op, DrawOp::FillRect);
        EXPECT_EQ(calls[0].brush.color, kBlue);
        EXPECT_EQ(calls[0].rect, (RectF{0, 0, 200, 20}));
        EXPECT_EQ(calls[1].op, DrawOp::DrawBitmap);
        EXPECT_EQ(calls[1].source, (RectF{0, 0, 50, 4}));
        EXPECT_EQ(calls[1].rect, (RectF{0, 0, 200, 20}));
        if (kit::isEmpty(c.front)) {
            EXPECT_EQ(calls.size(), 2u);
            continue;
        }
        ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillRect, DrawOp::DrawBitmap, DrawOp::FillRect, DrawOp::DrawBitmap}));
        EXPECT_EQ(calls[2].brush.color, kRed);
        ExpectNear(calls[2].rect, c.front);
        ExpectNear(calls[3].rect, c.front);
        ExpectNear(calls[3].source, c.source);
        EXPECT_EQ(calls[3].sampling, kit::Sampling::Nearest);
    }
}

// Both layers take the element's corners and opacity; a brush of kind None leaves its picture
// alone on show, and no picture leaves the brush alone.
TEST_F(BarTest, CornersOpacityAndMissingBrushesOrPictures) {
    bar.setXRadius(4);
    bar.setYRadius(3);
    bar.setOpacity(0.5f);
    bar.setPercent(50);
    bar.front().setKind(kit::BrushKind::None);
    bar.setBackBmp({});
    const std::vector<DrawCall> calls = paintCalls(bar);
    ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillRect, DrawOp::DrawBitmap}));
    EXPECT_EQ(calls[0].brush.color, kBlue);
    EXPECT_FLOAT_EQ(calls[0].xRadius, 4);
    EXPECT_FLOAT_EQ(calls[0].yRadius, 3);
    EXPECT_EQ(calls[1].rect, (RectF{0, 0, 100, 20}));
    for (const DrawCall& c : calls)
        EXPECT_FLOAT_EQ(c.opacity, 0.5f);
}

// A new bar is 200 x 15, white over grey, with no fill or outline of its own.
TEST(TKdProgressBar, StartsAsAWhiteOverGreyBarWithoutAShapeOfItsOwn) {
    TKdProgressBar bar;
    EXPECT_EQ(bar.size(), (kit::SizeF{200, 15}));
    bar.setPercent(50);
    const std::vector<DrawCall> calls = paintCalls(bar);
    ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillRect, DrawOp::FillRect}));
    EXPECT_EQ(calls[0].brush.color, 0xFF808080u);
    EXPECT_EQ(calls[1].brush.color, 0xFFFFFFFFu);
    EXPECT_EQ(calls[1].rect, (RectF{0, 0, 100, 15}));
}

// Pictures load through the codec as named; a file that is missing or no picture empties the
// picture and keeps the name.
TEST(TKdProgressBar, PictureFilesLoadAndAMissingOneEmptiesThePicture) {
    TempFolder folder;
    const std::string front = folder / "front.png", broken = folder / "broken.png", missing = folder / "missing.png";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(front, "64,8"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(broken, "nothing"));
    kit::FakeCodec codec;
    TKdProgressBar bar;
    bar.setImageCodec(&codec);

    EXPECT_TRUE(setText(bar, "FrontSrc", front));
    EXPECT_EQ(bar.frontBmp().width(), 64);
    EXPECT_EQ(bar.frontBmp().height(), 8);
    bar.setFrontSrc(broken);
    EXPECT_TRUE(bar.frontBmp().isEmpty());
    bar.setBackSrc(front);
    EXPECT_EQ(bar.backBmp().width(), 64);
    bar.setBackSrc(missing);
    EXPECT_TRUE(bar.backBmp().isEmpty());
    EXPECT_EQ(bar.backSrc(), missing);
}

// A ring of 100 x 100, Size 10: the back ring inset by half the size around a disc inset by the
// size, and the front arc clockwise from twelve o'clock over the share of the turn.
TEST(TKdCircleProgressBar, DrawsTheRingTheDiscAndTheArcOfTheShare) {
    TKdCircleProgressBar ring;
    EXPECT_EQ(ring.size(), (kit::SizeF{100, 100}));
    EXPECT_FLOAT_EQ(ring.back().thickness(), 3);
    ring.setRingSize(10);
    EXPECT_FLOAT_EQ(ring.front().thickness(), 10);
    EXPECT_FLOAT_EQ(ring.back().thickness(), 10);
    ring.setDiscColor(kBlue);
    ring.setPercent(25);
    ring.setOpacity(0.5f);

    const std::vector<DrawCall> calls = paintCalls(ring);
    ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillEllipse, DrawOp::DrawEllipse, DrawOp::DrawArc}));
    EXPECT_EQ(calls[0].rect, (RectF{10, 10, 90, 90}));
    EXPECT_EQ(calls[0].brush.color, kBlue);
    EXPECT_EQ(calls[1].rect, (RectF{5, 5, 95, 95}));
    EXPECT_EQ(calls[1].stroke.brush.color, 0xFF808080u);
    EXPECT_EQ(calls[2].point1, (kit::PointF{50, 50}));
    EXPECT_EQ(calls[2].point2, (kit::PointF{45, 45}));
    EXPECT_FLOAT_EQ(calls[2].angle1, -90);
    EXPECT_FLOAT_EQ(calls[2].angle2, 90);
    EXPECT_FLOAT_EQ(calls[2].stroke.thickness, 10);
    // The whole ring fades with the element, its background too.
    for (const DrawCall& c : calls)
        EXPECT_FLOAT_EQ(c.opacity, 0.5f);
}

// An outline that draws nothing (kind None, or solid and transparent) draws none of its layer:
// without a back outline not even the disc.
TEST(TKdCircleProgressBar, InvisibleOutlinesDrawNothingOfTheirLayer) {
    TKdCircleProgressBar ring;
    ring.setDiscColor(kBlue);
    ring.setPercent(0);
    EXPECT_EQ(opsOf(paintCalls(ring)), (std::vector{DrawOp::FillEllipse, DrawOp::DrawEllipse}));
    ring.setPercent(60);
    ring.front().setColor(0);
    EXPECT_EQ(opsOf(paintCalls(ring)), (std::vector{DrawOp::FillEllipse, DrawOp::DrawEllipse}));
    ring.front().setColor(kRed);
    ring.back().setKind(kit::BrushKind::None);
    EXPECT_EQ(opsOf(paintCalls(ring)), (std::vector{DrawOp::DrawArc}));
}

// The disc in backColor, the wedge from the start angle in frontColor, and the border ring
// inside the edge; a share past 100 is kept and wraps round.
TEST(TKdPie, DrawsTheDiscTheWedgeAndTheBorder) {
    TKdPie pie;
    pie.setBounds(0, 0, 100, 100);
    pie.setPercent(50);
    std::vector<DrawCall> calls = paintCalls(pie);
    ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillEllipse, DrawOp::FillPie, DrawOp::DrawEllipse}));
    EXPECT_EQ(calls[0].rect, (RectF{0, 0, 100, 100}));
    EXPECT_EQ(calls[0].brush.color, 0xFF808080u);
    EXPECT_EQ(calls[1].brush.color, 0xFFC0C0C0u);
    EXPECT_EQ(calls[1].point1, (kit::PointF{50, 50}));
    EXPECT_FLOAT_EQ(calls[1].angle1, -90);
    EXPECT_FLOAT_EQ(calls[1].angle2, 90);
    EXPECT_EQ(calls[2].rect, (RectF{1.5f, 1.5f, 98.5f, 98.5f}));
    EXPECT_FLOAT_EQ(calls[2].stroke.thickness, 3);
    EXPECT_TRUE(pie.hitTest({75, 50}));
    EXPECT_FALSE(pie.hitTest({25, 50}));

    pie.setPercent(150);
    EXPECT_FLOAT_EQ(pie.percent(), 150);
    EXPECT_FLOAT_EQ(pie.endAngle(), 450);
    for (const float noShare : {std::nanf(""), HUGE_VALF, -HUGE_VALF}) { // ignored
        pie.setPercent(noShare);
        EXPECT_FLOAT_EQ(pie.endAngle(), 450) << noShare;
    }
    pie.setFrontColor(kRed);
    pie.setBorderLineSize(0);
    calls = paintCalls(pie);
    ASSERT_EQ(opsOf(calls), (std::vector{DrawOp::FillEllipse, DrawOp::FillPie}));
    EXPECT_EQ(calls[1].brush.color, kRed);
    EXPECT_FLOAT_EQ(calls[1].angle2 - calls[1].angle1, 180);
}

// Whatever order a scene file sets them in, the wedge covers Percent of the turn from StartAngle.
TEST(TKdPie, TheWedgeFollowsItsStartInEitherOrder) {
    TKdPie pie;
    EXPECT_TRUE(setText(pie, "Percent", "25"));
    EXPECT_TRUE(setText(pie, "StartAngle", "0"));
    EXPECT_FLOAT_EQ(pie.startAngle(), 0);
    EXPECT_FLOAT_EQ(pie.endAngle(), 90);
}

// The names scene files and animations use reach the gauges' properties; values out of their
// range are refused.
TEST(Gauges, PropertiesByTheNamesScenesUse) {
    TKdProgressBar bar;
    EXPECT_TRUE(setText(bar, "percent", "42.5"));
    EXPECT_FLOAT_EQ(bar.percent(), 42.5f);
    EXPECT_TRUE(setText(bar, "Direction", "2"));
    EXPECT_EQ(bar.direction(), Direction::Top);
    EXPECT_FALSE(setText(bar, "Direction", "9"));
    EXPECT_EQ(bar.direction(), Direction::Top);
    EXPECT_TRUE(setText(bar, "Front.Color", "255,0,0,255"));
    EXPECT_EQ(bar.front().color(), kRed);
    EXPECT_TRUE(setText(bar, "Back.Kind", "0"));
    EXPECT_EQ(bar.back().stroke().brush.kind, kit::BrushKind::None);
    EXPECT_TRUE(setText(bar, "XRadius", "6"));
    EXPECT_FLOAT_EQ(bar.xRadius(), 6);

    TKdCircleProgressBar ring;
    EXPECT_TRUE(setText(ring, "size", "12"));
    EXPECT_FLOAT_EQ(ring.back().thickness(), 12);
    EXPECT_TRUE(setText(ring, "Color", "0,0,255,255"));
    EXPECT_EQ(ring.discColor(), kBlue);
    EXPECT_TRUE(setText(ring, "Percent", "250"));
    EXPECT_FLOAT_EQ(ring.percent(), 100);

    TKdPie pie;
    EXPECT_TRUE(setText(pie, "borderLineSize", "5"));
    EXPECT_EQ(pie.borderLineSize(), 5);
    EXPECT_TRUE(setText(pie, "backColor", "0,0,255,255"));
    EXPECT_EQ(pie.backColor(), kBlue);
    EXPECT_TRUE(setText(pie, "FRONTCOLOR", "255,0,0,255"));
    EXPECT_EQ(pie.frontColor(), kRed);
    EXPECT_TRUE(setText(pie, "borderLineColor", "255,0,0,255"));
    EXPECT_EQ(pie.borderLineColor(), kRed);
}
