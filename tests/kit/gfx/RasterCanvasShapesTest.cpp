#include "kit/gfx/RasterCanvas.h"

#include "tests/kit/gfx/PixelPicture.h"
#include "kit/gfx/FakeTextMetrics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

using namespace kit;

namespace {

const Brush kBlack{BrushKind::Solid, 0xFF000000, {}, {}, BrushWrapMode::Tile};

Stroke MakeStroke(float thickness, StrokeCap cap = StrokeCap::Flat, StrokeJoin join = StrokeJoin::Miter,
                  StrokeDash dash = StrokeDash::Solid) {
    Stroke s;
    s.thickness = thickness;
    s.cap = cap;
    s.join = join;
    s.dash = dash;
    return s;
}

Path Chevron() {
    Path p;
    p.moveTo({2, 10});
    p.lineTo({6, 3});
    p.lineTo({11, 10});
    return p;
}

Matrix TurnedAbout(float degrees, PointF centre, float half) {
    return Matrix::translation(-half, -half) * Matrix::rotation(degrees) * Matrix::translation(centre.x, centre.y);
}

// An ellipse in a 12 x 12 picture, one pixel from each edge: drawn directly and through a matrix.
const char* const kEllipse =
    "            \n"
    "   379973   \n"
    "  5######5  \n"
    " 3########3 \n"
    " 7########7 \n"
    " 9########9 \n"
    " 9########9 \n"
    " 7########7 \n"
    " 3########3 \n"
    "  5######5  \n"
    "   379973   \n"
    "            \n";

// A 6 x 6 square turned 45 degrees about the middle of a 12 x 12 picture: filled, and as a clip.
const char* const kTurnedSquare =
    "            \n"
    "     11     \n"
    "    1771    \n"
    "   17##71   \n"
    "  17####71  \n"
    " 17######71 \n"
    " 17######71 \n"
    "  17####71  \n"
    "   17##71   \n"
    "    1771    \n"
    "     11     \n"
    "            \n";

struct Case {
    const char* name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
    std::string picture; // alpha, as PixelPicture.h writes it
};

} // namespace

// Coverage at edges, corners, caps and joins, as small pictures of alpha.
TEST(RasterCanvasShapes, PicturesOfTheTable) {
    const Case cases[] = {
        {"half-pixel edges cover half", 8, 8, [](Canvas& c) { c.fillRect(RectF{1.5f, 1.5f, 6.5f, 6.5f}, kBlack, 1); },
         "        \n"
         " 255552 \n"
         " 5####5 \n"
         " 5####5 \n"
         " 5####5 \n"
         " 5####5 \n"
         " 255552 \n"
         "        \n"},
        {"whole-pixel edges are sharp", 8, 4, [](Canvas& c) { c.fillRect(RectF{1, 1, 7, 3}, kBlack, 1); },
         "        \n"
         " ###### \n"
         " ###### \n"
         "        \n"},
        {"slanted edge", 12, 10,
         [](Canvas& c) {
             Path p;
             p.moveTo({1, 1});
             p.lineTo({11, 1});
             p.lineTo({1, 9});
             c.fillPath(p, kBlack, 1);
         },
         "            \n"
         " ########94 \n"
         " #######92  \n"
         " ######81   \n"
         " #####61    \n"
         " ###94      \n"
         " ##92       \n"
         " #81        \n"
         " 61         \n"
         "            \n"},
        {"ellipse", 12, 12, [](Canvas& c) { c.fillEllipse(RectF{1, 1, 11, 11}, kBlack, 1); },
         kEllipse},
        {"the same ellipse through a 2x matrix", 12, 12,
         [](Canvas& c) {
             c.setMatrix(Matrix::scaling(2, 2));
             c.fillEllipse(RectF{0.5f, 0.5f, 5.5f, 5.5f}, kBlack, 1);
         },
         kEllipse},
        {"round corners", 12, 10, [](Canvas& c) { c.fillRect(RoundRect(RectF{1, 1, 11, 9}, 3, 3), kBlack, 1); },
         "            \n"
         " 159####951 \n"
         " 5########5 \n"
         " 9########9 \n"
         " ########## \n"
         " ########## \n"
         " 9########9 \n"
         " 5########5 \n"
         " 159####951 \n"
         "            \n"},
        {"bevelled corners", 12, 10,
         [](Canvas& c) { c.fillRect(RoundRect(RectF{1, 1, 11, 9}, 3, 3, kAllCorners, CornerType::Bevel), kBlack, 1); },
         "            \n"
         "   5####5   \n"
         "  5######5  \n"
         " 5########5 \n"
         " ########## \n"
         " ########## \n"
         " 5########5 \n"
         "  5######5  \n"
         "   5####5   \n"
         "            \n"},
        {"inner round corners", 12, 10,
         [](Canvas& c) {
             c.fillRect(RoundRect(RectF{1, 1, 11, 9}, 3, 3, kAllCorners, CornerType::InnerRound), kBlack, 1);
         },
         "            \n"
         "   1####1   \n"
         "   5####5   \n"
         " 159####951 \n"
         " ########## \n"
         " ########## \n"
         " 159####951 \n"
         "   5####5   \n"
         "   1####1   \n"
         "            \n"},
        {"inner line on two chosen corners", 12, 10,
         [](Canvas& c) {
             c.fillRect(RoundRect(RectF{1, 1, 11, 9}, 3, 3, Corners{Corner::TopLeft, Corner::BottomRight},
                                  CornerType::InnerLine),
                        kBlack, 1);
         },
         "            \n"
         "    ####### \n"
         "    ####### \n"
         "    ####### \n"
         " ########## \n"
         " ########## \n"
         " #######    \n"
         " #######    \n"
         " #######    \n"
         "            \n"},
        {"overlapping figures of one winding stay solid", 10, 6,
         [](Canvas& c) {
             Path p;
             p.addRect({1, 1, 6, 5});
             p.addRect({4, 1, 9, 5});
             c.fillPath(p, kBlack, 1);
         },
         "          \n"
         " ######## \n"
         " ######## \n"
         " ######## \n"
         " ######## \n"
         "          \n"},
        {"an opposite figure cuts a hole", 10, 8,
         [](Canvas& c) {
             Path p;
             p.addRect({1, 1, 9, 7});
             p.moveTo({3, 3});
             p.lineTo({3, 5});
             p.lineTo({7, 5});
             p.lineTo({7, 3});
             p.close();
             c.fillPath(p, kBlack, 1);
         },
         "          \n"
         " ######## \n"
         " ######## \n"
         " ##    ## \n"
         " ##    ## \n"
         " ######## \n"
         " ######## \n"
         "          \n"},
        {"a square turned 45 degrees", 12, 12,
         [](Canvas& c) {
             c.setMatrix(TurnedAbout(45, {6, 6}, 3));
             c.fillRect(RectF{0, 0, 6, 6}, kBlack, 1);
         },
         kTurnedSquare},
        {"flat caps end at the ends", 12, 6, [](Canvas& c) { c.drawLine({2, 3}, {10, 3}, MakeStroke(2), 1); },
         "            \n"
         "            \n"
         "  ########  \n"
         "  ########  \n"
         "            \n"
         "            \n"},
        {"round caps reach past them", 12, 6,
         [](Canvas& c) { c.drawLine({2, 3}, {10, 3}, MakeStroke(2, StrokeCap::Round), 1); },
         "            \n"
         "            \n"
         " 7########7 \n"
         " 7########7 \n"
         "            \n"
         "            \n"},
        {"miter join", 14, 12, [](Canvas& c) { c.drawPath(Chevron(), MakeStroke(3), 1); },
         "     31       \n"
         "    1981      \n"
         "    4##5      \n"
         "   19###2     \n"
         "   6####91    \n"
         "  29#####6    \n"
         "  7##73###3   \n"
         " 3##92 6##91  \n"
         "19##6  19##81 \n"
         "17#91   29#61 \n"
         "  34     44   \n"
         "              \n"},
        {"round join", 14, 12,
         [](Canvas& c) { c.drawPath(Chevron(), MakeStroke(3, StrokeCap::Flat, StrokeJoin::Round), 1); },
         "              \n"
         "     33       \n"
         "    4##5      \n"
         "   19###2     \n"
         "   6####91    \n"
         "  29#####6    \n"
         "  7##73###3   \n"
         " 3##92 6##91  \n"
         "19##6  19##81 \n"
         "17#91   29#61 \n"
         "  34     44   \n"
         "              \n"},
        {"bevel join", 14, 12,
         [](Canvas& c) { c.drawPath(Chevron(), MakeStroke(3, StrokeCap::Flat, StrokeJoin::Bevel), 1); },
         "              \n"
         "              \n"
         "    4885      \n"
         "   19###2     \n"
         "   6####91    \n"
         "  29#####6    \n"
         "  7##73###3   \n"
         " 3##92 6##91  \n"
         "19##6  19##81 \n"
         "17#91   29#61 \n"
         "  34     44   \n"
         "              \n"},
        {"rectangle outline on pixel centres", 10, 8, [](Canvas& c) { c.drawRect(RectF{1.5f, 1.5f, 8.5f, 6.5f}, MakeStroke(1), 1); },
         "          \n"
         " ######## \n"
         " #      # \n"
         " #      # \n"
         " #      # \n"
         " #      # \n"
         " ######## \n"
         "          \n"},
        {"only the top and left sides", 10, 8,
         [](Canvas& c) { c.drawRect(RectF{1.5f, 1.5f, 8.5f, 6.5f}, MakeStroke(1), 1, Sides{Side::Top, Side::Left}); },
         "          \n"
         " #######5 \n"
         " #        \n"
         " #        \n"
         " #        \n"
         " #        \n"
         " 5        \n"
         "          \n"},
        {"dashes of three on and one off", 20, 3,
         [](Canvas& c) { c.drawLine({0, 1.5f}, {20, 1.5f}, MakeStroke(1, StrokeCap::Flat, StrokeJoin::Miter, StrokeDash::Dash), 1); },
         "                    \n"
         "### ### ### ### ### \n"
         "                    \n"},
        {"ellipse outline", 14, 14, [](Canvas& c) { c.drawEllipse(RectF{2, 2, 12, 12}, MakeStroke(2), 1); },
         "              \n"
         "   14899841   \n"
         "  18######81  \n"
         " 18#931139#81 \n"
         " 4#91    19#4 \n"
         " 8#3      3#8 \n"
         " 9#1      1#9 \n"
         " 9#1      1#9 \n"
         " 8#3      3#8 \n"
         " 4#91    19#4 \n"
         " 18#931139#81 \n"
         "  18######81  \n"
         "   14899841   \n"
         "              \n"},
        {"a quarter pie from twelve to three o'clock", 14, 8,
         [](Canvas& c) { c.fillPie({7, 7}, {6, 6}, -90, 0, kBlack, 1); },
         "              \n"
         "       9841   \n"
         "       ###81  \n"
         "       ####81 \n"
         "       #####4 \n"
         "       #####8 \n"
         "       #####9 \n"
         "              \n"},
        {"a half arc clockwise from twelve", 14, 14,
         [](Canvas& c) { c.drawArc({7, 7}, {5, 5}, -90, 180, MakeStroke(2), 1); },
         "              \n"
         "       9841   \n"
         "      1###81  \n"
         "       139#81 \n"
         "         19#4 \n"
         "          3#8 \n"
         "          1#9 \n"
         "          1#9 \n"
         "          3#8 \n"
         "         19#4 \n"
         "       139#81 \n"
         "      1###81  \n"
         "       9841   \n"
         "              \n"},
        {"a turned clip masks with soft edges", 12, 12,
         [](Canvas& c) {
             c.setMatrix(TurnedAbout(45, {6, 6}, 3));
             c.intersectClipRect({0, 0, 6, 6});
             c.setMatrix({});
             c.fillRect(RectF{0, 0, 12, 12}, kBlack, 1);
         },
         kTurnedSquare},
        {"an upright clip snaps to whole pixels under the matrix", 10, 6,
         [](Canvas& c) {
             c.setMatrix(Matrix::translation(2, 1));
             c.intersectClipRect({0, 0, 4.4f, 3.6f});
             c.fillRect(RectF{-5, -5, 50, 50}, kBlack, 1);
         },
         "          \n"
         "  ####    \n"
         "  ####    \n"
         "  ####    \n"
         "  ####    \n"
         "          \n"},
        {"clips nest and a restore lifts the inner one", 8, 3,
         [](Canvas& c) {
             c.intersectClipRect({0, 0, 6, 3});
             c.saveState();
             c.intersectClipRect({2, 0, 8, 1});
             c.fillRect(RectF{0, 0, 8, 3}, kBlack, 1);
             c.restoreState();
             c.fillRect(RectF{0, 2, 8, 3}, kBlack, 0.5f);
         },
         "  ####  \n"
         "        \n"
         "555555  \n"},
        {"far beyond the canvas, at half opacity", 8, 4,
         [](Canvas& c) { c.fillRect(RectF{-1e7f, -5, 1e7f, 2.5f}, kBlack, 0.5f); },
         "55555555\n"
         "55555555\n"
         "22222222\n"
         "        \n"},
    };
    const FakeTextMetrics metrics;
    for (const Case& c : cases) {
        Bitmap target(c.width, c.height);
        RasterCanvas canvas(target, metrics);
        c.draw(canvas);
        EXPECT_EQ(Picture(target), c.picture) << c.name;
    }
}

TEST(RasterCanvasShapes, NothingIsDrawnForUnusableInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::function<void(Canvas&)> draws[] = {
        [](Canvas& c) { c.fillRect(RectF{0, 0, 8, 8}, Brush{BrushKind::None, 0xFF000000, {}, {}, BrushWrapMode::Tile}, 1); },
        [](Canvas& c) { c.fillRect(RectF{0, 0, 8, 8}, Brush{BrushKind::Resource, 0xFF000000, {}, {}, BrushWrapMode::Tile}, 1); },
        [](Canvas& c) { c.fillRect(RectF{0, 0, 8, 8}, Brush{BrushKind::Bitmap, 0xFF000000, {}, {}, BrushWrapMode::Tile}, 1); },
        [](Canvas& c) { c.fillRect(RectF{0, 0, 8, 8}, kBlack, 0); },
        [nan](Canvas& c) { c.fillRect(RectF{0, 0, 8, 8}, kBlack, nan); },
        [nan](Canvas& c) { c.fillRect(RectF{nan, 0, 8, 8}, kBlack, 1); },
        [](Canvas& c) { c.drawLine({0, 0}, {8, 8}, MakeStroke(0), 1); },
        [nan](Canvas& c) { c.drawLine({nan, 0}, {8, 8}, MakeStroke(2, StrokeCap::Round, StrokeJoin::Round), 1); },
        [nan](Canvas& c) { c.drawArc({4, 4}, {3, 3}, nan, 90, MakeStroke(2), 1); },
        [nan](Canvas& c) {
            c.intersectClipRect({nan, 0, 8, 8});
            c.fillRect(RectF{0, 0, 8, 8}, kBlack, 1);
        },
        [nan](Canvas& c) {
            c.setMatrix(Matrix::rotation(30));
            c.intersectClipRect({0, 0, nan, 8});
            c.fillRect(RectF{0, 0, 8, 8}, kBlack, 1);
        },
        [](Canvas& c) { c.drawLine({4, 4}, {4, 4}, MakeStroke(2), 1); }, // flat caps on a point
        [](Canvas& c) { c.fillPie({4, 4}, {4, 4}, 30, 30, kBlack, 1); },
        [](Canvas& c) {
            c.setMatrix(Matrix::scaling(0, 1));
            c.fillRect(RectF{0, 0, 8, 8}, kBlack, 1);
            c.drawBitmap(Bitmap(2, 2), {0, 0, 2, 2}, {0, 0, 8, 8}, 1);
        },
        [](Canvas& c) {
            c.intersectClipRect({0, 0, 4, 4});
            c.intersectClipRect({5, 5, 8, 8});
            c.fillRect(RectF{0, 0, 8, 8}, kBlack, 1);
        },
        [](Canvas& c) {
            Stroke s = MakeStroke(1, StrokeCap::Flat, StrokeJoin::Miter, StrokeDash::Custom);
            s.dashes = {0, 0};
            s.brush.kind = BrushKind::None;
            c.drawLine({0, 4}, {8, 4}, s, 1);
        },
    };
    const FakeTextMetrics metrics;
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        Bitmap target(8, 8);
        RasterCanvas canvas(target, metrics);
        draws[i](canvas);
        EXPECT_EQ(Picture(target), Picture(Bitmap(8, 8))) << "case " << i;
    }
}

TEST(RasterCanvasShapes, RoundCapsOnAPointMakeADotAndCustomDashesRepeat) {
    const FakeTextMetrics metrics;
    Bitmap dot(8, 8);
    RasterCanvas canvas(dot, metrics);
    canvas.drawLine({4, 4}, {4, 4}, MakeStroke(4, StrokeCap::Round), 1);
    EXPECT_EQ(Picture(dot),
              "        \n"
              "        \n"
              "  2992  \n"
              "  8##8  \n"
              "  8##8  \n"
              "  2882  \n"
              "        \n"
              "        \n");

    Bitmap dashes(12, 1);
    RasterCanvas dashCanvas(dashes, metrics);
    Stroke s = MakeStroke(1, StrokeCap::Flat, StrokeJoin::Miter, StrokeDash::Custom);
    s.dashes = {2, 1, 1}; // an odd count runs twice: 2 on, 1 off, 1 on, 2 off, 1 on, 1 off
    dashCanvas.drawLine({0, 0.5f}, {12, 0.5f}, s, 1);
    EXPECT_EQ(Picture(dashes), "## #  # ## #\n");
}

namespace {

// The share of the pixel at (x, y) whose points are inside, from a grid of 16 x 16 samples.
float SampledCoverage(int x, int y, const std::function<bool(float, float)>& inside) {
    int hits = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            hits += inside(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 16,
                           static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 16);
    return static_cast<float>(hits) / 256;
}

} // namespace

// A thick stroke along a curve covers the band between its two sides, no more: every pixel's
// coverage is the band's area in it, on the inner side of the turn as on the outer one.
TEST(RasterCanvasShapes, AThickRingCoversTheBandBetweenItsSides) {
    constexpr float kCentre = 20, kRadius = 14, kHalf = 3;
    const FakeTextMetrics metrics;
    Bitmap target(40, 40);
    RasterCanvas canvas(target, metrics);
    canvas.drawEllipse(RectF{kCentre - kRadius, kCentre - kRadius, kCentre + kRadius, kCentre + kRadius},
                       MakeStroke(2 * kHalf), 1);
    const auto inRing = [](float x, float y) {
        const float d = std::hypot(x - kCentre, y - kCentre);
        return d >= kRadius - kHalf && d <= kRadius + kHalf;
    };
    float worst = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const float drawn = static_cast<float>(target.premulPixel(x, y) >> 24) / 255;
            worst = std::max(worst, std::abs(drawn - SampledCoverage(x, y, inRing)));
        }
    // Chords of the flattened curve stray up to a tenth of a pixel from it.
    EXPECT_LT(worst, 0.1f);
}

// A shape wide and tall enough to be worked in several bands of rows gives the pixels it gives
// drawn one row at a time through a clip: edges reach across the bands' borders, start and end
// inside them, and cross each other.
TEST(RasterCanvasShapes, AShapeOfManyBandsIsTheSameWholeAsRowByRow) {
    Path star;
    constexpr int kPoints = 7;
    for (int i = 0; i < kPoints; ++i) {
        const float angle = static_cast<float>(i) * 3 * 2 * std::numbers::pi_v<float> / kPoints;
        const PointF p{400 + 380 * std::sin(angle), 150 - 140 * std::cos(angle)};
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.close();
    const auto draw = [&](Canvas& c) {
        c.fillPath(star, kBlack, 0.5f);
        c.drawEllipse(RectF{30.3f, 10.6f, 770.2f, 290.1f}, MakeStroke(9), 0.5f);
    };
    const FakeTextMetrics metrics;
    Bitmap whole(800, 300);
    RasterCanvas wholeCanvas(whole, metrics);
    draw(wholeCanvas);
    Bitmap rows(800, 300);
    RasterCanvas rowCanvas(rows, metrics);
    for (int y = 0; y < rows.height(); ++y) {
        CanvasStateSaver saver(rowCanvas);
        rowCanvas.intersectClipRect({0, static_cast<float>(y), 800, static_cast<float>(y + 1)});
        draw(rowCanvas);
    }
    EXPECT_TRUE(std::ranges::equal(whole.pixels(), rows.pixels()));
    EXPECT_NE(whole.premulPixel(400, 150), 0u); // the star's middle, where its sides wind thrice
}
