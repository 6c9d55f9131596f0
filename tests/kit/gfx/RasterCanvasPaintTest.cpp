#include "kit/gfx/RasterCanvas.h"

#include "tests/kit/gfx/PixelPicture.h"
#include "kit/gfx/FakeTextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;

namespace {

constexpr AlphaColor kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

Brush Solid(AlphaColor c) { return {BrushKind::Solid, c, {}, {}, BrushWrapMode::Tile}; }

// A row of straight colours as a 1-pixel-high bitmap.
Bitmap Row(std::initializer_list<AlphaColor> colors) {
    Bitmap b(static_cast<int>(colors.size()), 1);
    int x = 0;
    for (const AlphaColor c : colors)
        b.setStraightPixel(x++, 0, c);
    return b;
}

int Blue(const Bitmap& b, int x, int y) { return static_cast<int>(b.premulPixel(x, y) & 0xFF); }

// Every code point a solid box of the advance, ascent high, on the baseline: text as blocks.
class BoxGlyphs final : public GlyphSource {
public:
    bool renderRun(const Font&, float pixelSize, std::string_view text, GlyphMask& out) const override {
        const int advance = static_cast<int>(pixelSize * FakeTextMetrics::kAdvance + 0.5f);
        const int count = static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        out.width = advance * count;
        out.height = static_cast<int>(pixelSize * FakeTextMetrics::kAscent + 0.5f);
        out.left = 0;
        out.top = -out.height;
        out.coverage.assign(static_cast<std::size_t>(out.width * out.height), 255);
        return out.width > 0;
    }
};

struct Painted {
    Bitmap target;
    FakeTextMetrics metrics;
    BoxGlyphs glyphs;
    RasterCanvas canvas;
    Painted(int w, int h, AlphaColor background = 0) : target(w, h), canvas(target, metrics, &glyphs) {
        target.clear(background);
    }
};

} // namespace

TEST(RasterCanvasPaint, SourceOverInPremultipliedSpaceWithOpacity) {
    Painted p(1, 1, kBlue);
    p.canvas.fillRect(RectF{0, 0, 1, 1}, Solid(kRed), 0.5f);
    const PremulColor c = p.target.premulPixel(0, 0);
    EXPECT_EQ(c >> 24, 255u);
    EXPECT_NEAR(static_cast<int>(c >> 16 & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 127, 1);

    Painted clear(1, 1);
    clear.canvas.fillRect(RectF{0, 0, 1, 1}, Solid(0x80FFFFFF), 0.5f);
    EXPECT_NEAR(static_cast<int>(clear.target.premulPixel(0, 0) >> 24), 64, 1);
    EXPECT_EQ(clear.target.premulPixel(0, 0) & 0xFF, clear.target.premulPixel(0, 0) >> 24); // still premultiplied
}

TEST(RasterCanvasPaint, LinearGradientRunsFromStartToStopInTheShapesBounds) {
    Painted p(7, 1);
    Brush g{BrushKind::Gradient, 0, {}, {}, BrushWrapMode::Tile};
    g.gradient.points = {{kBlack, 0}, {kWhite, 1}};
    g.gradient.startPosition = {0, 0};
    g.gradient.stopPosition = {1, 0};
    p.canvas.setMatrix(Matrix::translation(1, 0));
    p.canvas.fillRect(RectF{0, 0, 5, 1}, g, 1);
    EXPECT_EQ(p.target.premulPixel(0, 0), 0u);
    const int expected[] = {26, 77, 128, 179, 230}; // centres at 0.1, 0.3, ... of the way
    for (int x = 0; x < 5; ++x)
        EXPECT_NEAR(Blue(p.target, x + 1, 0), expected[x], 2) << x;
}

// Down the rows every row has one colour; the last row is half covered by the shape.
TEST(RasterCanvasPaint, LinearGradientDownTheRowsAtAnOpacity) {
    Painted p(3, 6);
    Brush g{BrushKind::Gradient, 0, {}, {}, BrushWrapMode::Tile};
    g.gradient.points = {{kBlack, 0}, {kWhite, 1}};
    p.canvas.fillRect(RectF{0, 0, 3, 5.5f}, g, 0.5f);
    const int expectedBlue[] = {12, 35, 58, 81, 104, 64}; // half of 255 at 1/11, 3/11... of the way
    const int expectedAlpha[] = {128, 128, 128, 128, 128, 64};
    for (int y = 0; y < 6; ++y) {
        EXPECT_NEAR(Blue(p.target, 0, y), expectedBlue[y], 2) << y;
        EXPECT_NEAR(static_cast<int>(p.target.premulPixel(0, y) >> 24), expectedAlpha[y], 1) << y;
        for (int x = 1; x < 3; ++x)
            EXPECT_EQ(p.target.premulPixel(x, y), p.target.premulPixel(0, y)) << x << ", " << y;
    }
}

TEST(RasterCanvasPaint, RadialGradientGoesFromTheCentreToTheInscribedEllipse) {
    Painted p(9, 9);
    Brush g{BrushKind::Gradient, 0, {}, {}, BrushWrapMode::Tile};
    g.gradient.points = {{kWhite, 0}, {kBlack, 1}};
    g.gradient.style = GradientStyle::Radial;
    p.canvas.fillRect(RectF{0, 0, 9, 9}, g, 1);
    EXPECT_EQ(Blue(p.target, 4, 4), 255);
    EXPECT_EQ(Blue(p.target, 0, 0), 0);
    EXPECT_NEAR(Blue(p.target, 4, 2), Blue(p.target, 2, 4), 1);
    EXPECT_GT(Blue(p.target, 4, 2), Blue(p.target, 4, 1));
}

TEST(RasterCanvasPaint, NearestAndSmoothSamplingOfAStretchedBitmap) {
    const Bitmap two = Row({kBlack, kWhite});
    Painted nearest(4, 1), smooth(4, 1);
    nearest.canvas.drawBitmap(two, {0, 0, 2, 1}, {0, 0, 4, 1}, 1, Sampling::Nearest);
    smooth.canvas.drawBitmap(two, {0, 0, 2, 1}, {0, 0, 4, 1}, 1, Sampling::Smooth);
    const int expectedNearest[] = {0, 0, 255, 255};
    const int expectedSmooth[] = {0, 64, 191, 255}; // edges hold their pixel, no bleeding from outside
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Blue(nearest.target, x, 0), expectedNearest[x]) << x;
        EXPECT_NEAR(Blue(smooth.target, x, 0), expectedSmooth[x], 1) << x;
        EXPECT_EQ(smooth.target.premulPixel(x, 0) >> 24, 255u);
    }
}

TEST(RasterCanvasPaint, SourceRectanglesReadOnlyTheirPixels) {
    const Bitmap strip = Row({kRed, kBlack, kWhite, kBlue});
    Painted p(4, 1);
    p.canvas.drawBitmap(strip, {1, 0, 3, 1}, {0, 0, 4, 1}, 1, Sampling::Smooth);
    EXPECT_EQ(p.target.premulPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(p.target.premulPixel(3, 0), 0xFFFFFFFFu);
    // A source reaching outside the bitmap draws its inside part where it belongs.
    Painted q(4, 1);
    q.canvas.drawBitmap(strip, {-2, 0, 2, 1}, {0, 0, 4, 1}, 1, Sampling::Nearest);
    EXPECT_EQ(q.target.premulPixel(1, 0), 0u);
    EXPECT_EQ(q.target.straightPixel(2, 0), kRed);
    EXPECT_EQ(q.target.straightPixel(3, 0), kBlack);
}

TEST(RasterCanvasPaint, UnscaledCopiesClipNegativeAndOverflowingDestinations) {
    Bitmap picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setStraightPixel(x, y, MakeColor(static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0));
    struct Case {
        PointF at;
        Point targetPixel;
        Point sourcePixel;
    };
    const Case cases[] = {{{-2, -2}, {0, 0}, {2, 2}}, {{-2, -2}, {1, 1}, {3, 3}}, {{3, 3}, {3, 3}, {0, 0}},
                          {{1, -3}, {2, 0}, {1, 3}}};
    for (const Case& c : cases) {
        Painted p(4, 4);
        p.canvas.setMatrix(Matrix::translation(c.at.x, c.at.y));
        p.canvas.drawBitmap(picture, {0, 0, 4, 4}, {0, 0, 4, 4}, 1);
        EXPECT_EQ(p.target.premulPixel(c.targetPixel.x, c.targetPixel.y),
                  picture.premulPixel(c.sourcePixel.x, c.sourcePixel.y))
            << c.at.x << "," << c.at.y;
    }
    Painted faded(1, 1, kBlack);
    faded.canvas.drawBitmap(Row({kWhite}), {0, 0, 1, 1}, {0, 0, 1, 1}, 0.25f);
    EXPECT_NEAR(Blue(faded.target, 0, 0), 64, 1);
}

TEST(RasterCanvasPaint, BitmapsTurnWithTheMatrix) {
    Bitmap quad(2, 2);
    quad.setStraightPixel(0, 0, kRed);
    quad.setStraightPixel(1, 0, kWhite);
    quad.setStraightPixel(0, 1, kBlack);
    quad.setStraightPixel(1, 1, kBlue);
    Painted p(2, 2);
    p.canvas.setMatrix(Matrix::rotation(90) * Matrix::translation(2, 0)); // a quarter turn clockwise
    p.canvas.drawBitmap(quad, {0, 0, 2, 2}, {0, 0, 2, 2}, 1, Sampling::Nearest);
    EXPECT_EQ(p.target.straightPixel(1, 0), kRed);
    EXPECT_EQ(p.target.straightPixel(1, 1), kWhite);
    EXPECT_EQ(p.target.straightPixel(0, 0), kBlack);
    EXPECT_EQ(p.target.straightPixel(0, 1), kBlue);
}

// 4 x 4 blocks of 10 x 10 pixels, each its own opaque colour.
Bitmap Blocks() {
    Bitmap b(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            b.setStraightPixel(x, y, MakeColor(static_cast<std::uint8_t>(40 + x / 10 * 60), static_cast<std::uint8_t>(40 + y / 10 * 60), 99));
    return b;
}

// Each drawn pixel shows the source pixel the projection's inverse finds under its centre; away
// from the blocks' edges that is exact, so the perspective is exact, not approximated by a turn.
TEST(RasterCanvasPaint, ProjectedBitmapsShowWhatTheProjectionPutsUnderEachPixel) {
    const Bitmap blocks = Blocks();
    const Projection p{1.2f, 0.1f, 0.004f, -0.2f, 1, 0.006f, 3, 2, 1};
    const Projection back = *p.inverted();
    Painted painted(50, 50);
    painted.canvas.drawBitmapProjected(blocks, {0, 0, 40, 40}, {0, 0, 40, 40}, p, 1, Sampling::Nearest);
    int inside = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const PointF local = *back.map({x + 0.5f, y + 0.5f});
            const float bx = std::fmod(local.x, 10), by = std::fmod(local.y, 10);
            const AlphaColor seen = painted.target.straightPixel(x, y);
            if (local.x < -1 || local.y < -1 || local.x > 41 || local.y > 41) {
                EXPECT_EQ(seen, 0u) << x << "," << y;
            } else if (local.x > 2 && local.y > 2 && local.x < 38 && local.y < 38 && bx > 0.6f && bx < 9.4f &&
                       by > 0.6f && by < 9.4f) {
                ++inside;
                EXPECT_EQ(seen, blocks.straightPixel(static_cast<int>(local.x), static_cast<int>(local.y)))
                    << x << "," << y;
            }
        }
    EXPECT_GT(inside, 600);
}

// Half the picture lies behind the eye: only the half in front is drawn (it runs off towards the
// horizon, lower right); nothing of the other half comes back mirrored (upper left).
TEST(RasterCanvasPaint, ProjectedBitmapsDrawOnlyWhatLiesInFrontOfTheEye) {
    const Bitmap blocks = Blocks();
    const Projection halfBehind{1, 0, 0, 0, 1, -0.05f, 0, 0, 1}; // w = 1 - y / 20
    Painted painted(100, 100);
    painted.canvas.setMatrix(Matrix::translation(50, 50));
    painted.canvas.drawBitmapProjected(blocks, {0, 0, 40, 40}, {0, 0, 40, 40}, halfBehind, 1, Sampling::Nearest);
    int upperLeft = 0, lowerRight = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (painted.target.premulPixel(x, y) != 0)
                ++(x < 50 && y < 50 ? upperLeft : lowerRight);
    EXPECT_EQ(upperLeft, 0);
    EXPECT_GT(lowerRight, 1000);
    EXPECT_EQ(painted.target.straightPixel(52, 52), blocks.straightPixel(1, 1));

    Painted none(100, 100);
    none.canvas.drawBitmapProjected(blocks, {0, 0, 40, 40}, {0, 0, 40, 40}, {1, 0, 0, 0, 1, 0, 0, 0, -1}, 1);
    EXPECT_EQ(Picture(none.target), Picture(Bitmap(100, 100)));
}

// An affine projection goes before the canvas's matrix, as a matrix of its own would.
TEST(RasterCanvasPaint, AffineProjectionsDrawAsTheMatrixWould) {
    const Bitmap blocks = Blocks();
    Painted projected(80, 60), matrix(80, 60);
    projected.canvas.setMatrix(Matrix::translation(10, 0));
    projected.canvas.drawBitmapProjected(blocks, {0, 0, 40, 40}, {0, 0, 20, 20},
                                         Projection::affine(Matrix::rotation(30) * Matrix::scaling(2, 1)), 0.5f);
    matrix.canvas.setMatrix(Matrix::rotation(30) * Matrix::scaling(2, 1) * Matrix::translation(10, 0));
    matrix.canvas.drawBitmap(blocks, {0, 0, 40, 40}, {0, 0, 20, 20}, 0.5f);
    EXPECT_TRUE(projected.target == matrix.target);
    EXPECT_EQ(projected.canvas.matrix(), Matrix::translation(10, 0));
}

TEST(RasterCanvasPaint, BitmapBrushWrapModes) {
    auto checker = std::make_shared<Bitmap>(Row({kBlack, kWhite}));
    struct Case {
        BrushWrapMode mode;
        const char* blues; // blue channel of a 6 x 1 fill, as PixelPicture.h writes it
    };
    const Case cases[] = {
        {BrushWrapMode::Tile, " # # #\n"},
        {BrushWrapMode::TileOriginal, " #    \n"},
        {BrushWrapMode::TileStretch, "  37##\n"},
    };
    for (const Case& c : cases) {
        Painted p(6, 1);
        Brush b{BrushKind::Bitmap, 0, {}, checker, c.mode};
        p.canvas.fillRect(RectF{0, 0, 6, 1}, b, 1);
        EXPECT_EQ(Picture(p.target, 0), c.blues) << static_cast<int>(c.mode);
        const bool covered = c.mode != BrushWrapMode::TileOriginal;
        EXPECT_EQ(p.target.premulPixel(5, 0) >> 24, covered ? 255u : 0u);
    }
}

TEST(RasterCanvasPaint, TextIsCompositedInTheFontColourWithItsMarks) {
    Painted p(12, 8);
    TextSettings s;
    s.font.size = 5; // boxes 3 wide, 5 high; lines 6 high
    s.fontColor = kRed;
    s.prefix = TextPrefix::Show;
    s.horzAlign = TextAlign::Trailing;
    s.vertAlign = TextAlign::Leading;
    p.canvas.fillText({0, 1, 12, 8}, "a&b", s, 1);
    EXPECT_EQ(Picture(p.target, 16),
              "            \n"
              "      ######\n"
              "      ######\n"
              "      ######\n"
              "      ######\n"
              "      ######\n"
              "         ###\n" // the underline of "b"
              "            \n");
    EXPECT_EQ(Picture(p.target, 0), Picture(Bitmap(12, 8), 0)); // no blue: exactly the font colour
}

TEST(RasterCanvasPaint, TurnedTextStillLandsInItsBox) {
    Painted p(20, 20);
    TextSettings s;
    s.font.size = 10;
    s.fontColor = kBlack;
    p.canvas.setMatrix(Matrix::translation(-10, -10) * Matrix::rotation(90) * Matrix::translation(10, 10));
    p.canvas.fillText({4, 4, 16, 16}, "ab", s, 1); // 12 x 12 of glyph boxes
    int covered = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            covered += (p.target.premulPixel(x, y) >> 24) > 127;
    EXPECT_NEAR(covered, 120, 16);
    EXPECT_EQ(p.target.premulPixel(2, 2), 0u);
}
