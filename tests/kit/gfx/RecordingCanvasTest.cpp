#include "kit/gfx/RecordingCanvas.h"

#include "kit/gfx/FakeTextMetrics.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

const Brush kRed{BrushKind::Solid, 0xFFFF0000, {}, {}, BrushWrapMode::Tile};

} // namespace

TEST(RecordingCanvas, EachCallKeepsTheMatrixClipAndOpacityInEffect) {
    const FakeTextMetrics metrics;
    RecordingCanvas canvas(metrics);
    canvas.setMatrix(Matrix::translation(10, 20));
    {
        CanvasStateSaver saver(canvas);
        canvas.intersectClipRect({0, 0, 50, 50});
        canvas.setMatrix(Matrix::scaling(2, 2));
        canvas.intersectClipRect({10, 0, 100, 15});
        canvas.fillRect(RoundRect({1, 2, 3, 4}, 5, 6, Corners{Corner::TopLeft}, CornerType::Bevel), kRed, 0.5f);
        EXPECT_EQ(canvas.stateDepth(), 1);
    }
    canvas.setPaintingOffscreen(true);
    canvas.drawLine({0, 0}, {5, 5}, Stroke{}, 1);
    canvas.restoreState(); // unmatched: nothing happens

    ASSERT_EQ(canvas.calls().size(), 2u);
    const DrawCall& fill = canvas.calls()[0];
    EXPECT_EQ(fill.op, DrawOp::FillRect);
    EXPECT_EQ(fill.matrix, Matrix::scaling(2, 2));
    EXPECT_EQ(fill.clip, (RectF{20, 20, 60, 30}));
    EXPECT_EQ(fill.opacity, 0.5f);
    EXPECT_FALSE(fill.offscreen);
    EXPECT_EQ(fill.rect, (RectF{1, 2, 3, 4}));
    EXPECT_EQ(fill.xRadius, 5);
    EXPECT_EQ(fill.yRadius, 6);
    EXPECT_EQ(fill.corners, Corners{Corner::TopLeft});
    EXPECT_EQ(fill.cornerType, CornerType::Bevel);
    EXPECT_EQ(fill.brush, kRed);

    const DrawCall& line = canvas.calls()[1];
    EXPECT_EQ(line.op, DrawOp::DrawLine);
    EXPECT_EQ(line.matrix, Matrix::translation(10, 20));
    EXPECT_FALSE(line.clip.has_value());
    EXPECT_TRUE(line.offscreen);
    EXPECT_EQ(line.point2, (PointF{5, 5}));
    EXPECT_EQ(canvas.stateDepth(), 0);
}

TEST(RecordingCanvas, DisjointClipsLeaveAnEmptyClip) {
    const FakeTextMetrics metrics;
    RecordingCanvas canvas(metrics);
    canvas.intersectClipRect({0, 0, 10, 10});
    canvas.intersectClipRect({20, 20, 30, 30});
    canvas.fillEllipse({0, 0, 5, 5}, kRed, 1);
    ASSERT_TRUE(canvas.calls()[0].clip.has_value());
    EXPECT_EQ(canvas.calls()[0].clip->width(), 0);
    EXPECT_EQ(canvas.calls()[0].clip->height(), 0);
}

TEST(RecordingCanvas, TextIsRecordedWithItsLayout) {
    const FakeTextMetrics metrics;
    RecordingCanvas canvas(metrics);
    TextSettings settings;
    settings.font.size = 10;
    settings.prefix = TextPrefix::Show;
    canvas.fillText({0, 0, 100, 12}, "&Open", settings, 0.25f);
    const DrawCall& text = canvas.calls().at(0);
    EXPECT_EQ(text.op, DrawOp::FillText);
    EXPECT_EQ(text.text, "&Open");
    EXPECT_EQ(text.textSettings, settings);
    ASSERT_EQ(text.layout.lines.size(), 1u);
    EXPECT_EQ(text.layout.lines[0].text, "Open");
    EXPECT_EQ(text.layout.lines[0].underlined, 0);
    EXPECT_EQ(canvas.measureText("&Open", settings, 0), (SizeF{24, 12}));
}

TEST(RecordingCanvas, BitmapsAreRecordedByIdentityAndSize) {
    const FakeTextMetrics metrics;
    RecordingCanvas canvas(metrics);
    const Bitmap picture(8, 4);
    canvas.drawBitmap(picture, {0, 0, 8, 4}, {-10, -10, 90, 40}, 1, Sampling::Nearest);
    const DrawCall& call = canvas.calls().at(0);
    EXPECT_EQ(call.bitmap, &picture);
    EXPECT_EQ(call.bitmapSize, (SizeF{8, 4}));
    EXPECT_EQ(call.source, (RectF{0, 0, 8, 4}));
    EXPECT_EQ(call.rect, (RectF{-10, -10, 90, 40}));
    EXPECT_EQ(call.sampling, Sampling::Nearest);
}
