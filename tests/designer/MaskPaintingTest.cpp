/*
 * Drives a MaskPainting built over a synthetic background through strokes, undo and redo,
 * clearing, applying and loading an earlier result, and checks it by reading back the mask alpha
 * and the overlay alpha of every pixel. Expected states are not stored as tables but rebuilt by
 * Painted, which replays a stroke list on a fresh painting. So undo and load are checked against a
 * painting that reached the same state by a different path. ExpectSamePicture compares only mask
 * and overlay, never the undo or redo history, which the tests check separately through canUndo
 * and canRedo.
 */
#include "designer/MaskPainting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tessary::BrushMode;
using Tessary::MaskPainting;
using Tessary::MaskStroke;

namespace {

// An opaque background whose pixels tell where they are.
kit::Bitmap Background(int width, int height) {
    kit::Bitmap bitmap(width, height);
    // Red grows by 10 per column and green by 10 per row, with blue fixed at 0x40 and alpha 0xFF.
    // For example, (4, 2) gives 0xFF281440, the value the Apply test scales. The channels fit a
    // byte only while width and height stay at most 26.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setStraightPixel(x, y, 0xFF000000u | (x * 10u << 16) | (y * 10u << 8) | 0x40u);
    return bitmap;
}

// Row by row, so index y * width + x; the 7 x 1 cases read left to right.
std::vector<int> MaskAlphas(const MaskPainting& painting) {
    std::vector<int> alphas;
    for (int y = 0; y < painting.background().height(); ++y)
        for (int x = 0; x < painting.background().width(); ++x)
            alphas.push_back(painting.maskAlpha(x, y));
    return alphas;
}

std::vector<int> OverlayAlphas(const MaskPainting& painting) {
    std::vector<int> alphas;
    // The top byte of a premultiplied pixel is its alpha, so this yields the overlay's coverage
    // per pixel.
    for (const kit::PremulColor p : painting.overlay().pixels())
        alphas.push_back(static_cast<int>(p >> 24));
    return alphas;
}

// The whole state, for comparing two paintings pixel for pixel.
void ExpectSamePicture(const MaskPainting& actual, const MaskPainting& expected) {
    EXPECT_EQ(MaskAlphas(actual), MaskAlphas(expected));
    EXPECT_EQ(OverlayAlphas(actual), OverlayAlphas(expected));
}

// Each call starts from a fresh, fully covered painting, so the same stroke list always gives the
// same picture.
MaskPainting Painted(int width, int height, const std::vector<MaskStroke>& strokes) {
    MaskPainting painting(Background(width, height));
    for (const MaskStroke& s : strokes)
        painting.Stroke(s);
    return painting;
}

} // namespace

// A new painting hides every pixel: mask 255 on all 4 x 3 = 12 pixels, overlay alpha 102, and no
// history.
TEST(MaskPainting, OpensCoveredWithBlackOverlay) {
    const MaskPainting painting(Background(4, 3));
    EXPECT_EQ(MaskAlphas(painting), std::vector<int>(12, 255));
    for (const kit::PremulColor p : painting.overlay().pixels())
        EXPECT_EQ(p, 0x66000000u); // black at 102
    EXPECT_FALSE(painting.canUndo());
    EXPECT_FALSE(painting.canRedo());
}

// One row of a 7 x 1 picture through the brush's centre, radius 3: d / r of the alpha, by whole
// distances, and nothing from the radius on.
TEST(MaskPainting, BrushesScaleOrCoverByWholeDistance) {
    struct Case {
        std::string name;
        std::vector<MaskStroke> strokes;
        std::vector<int> mask;
        std::vector<int> overlay;
    };
    // Traced for "erase": a pixel at whole distance d from x = 3 keeps 255 * d / 3, giving 85 at d
    // 1 and 170 at d 2, while 102 * d / 3 gives 34 and 68 for the overlay. In "erase accumulates",
    // x = 2 holds 85 and lies at d 2 from the second centre, so 85 * 2 / 3 = 56.7 truncates to 56
    // (overlay 34 * 2 / 3 to 22). In the fill case, x = 3 is at d 2 = radius from the fill, so its
    // 0 stays.
    const std::vector<Case> cases = {
        {"erase", {{3, 0, 3, BrushMode::Erase}}, {255, 170, 85, 0, 85, 170, 255}, {102, 68, 34, 0, 34, 68, 102}},
        {"erase accumulates", {{3, 0, 3, BrushMode::Erase}, {4, 0, 3, BrushMode::Erase}},
         {255, 170, 56, 0, 0, 56, 170}, {102, 68, 22, 0, 0, 22, 68}},
        {"erase at the edge clips", {{0, 0, 2, BrushMode::Erase}}, {0, 127, 255, 255, 255, 255, 255},
         {0, 51, 102, 102, 102, 102, 102}},
        {"outside the picture changes nothing", {{-5, 0, 3, BrushMode::Erase}}, std::vector<int>(7, 255),
         std::vector<int>(7, 102)},
        {"fill covers inside the radius only",
         {{3, 0, 3, BrushMode::Erase}, {1, 0, 2, BrushMode::Fill}},
         {255, 255, 255, 0, 85, 170, 255}, {102, 102, 102, 0, 34, 68, 102}},
    };
    // Each case paints its own 7 x 1 picture, so no case sees another's strokes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskPainting painting = Painted(7, 1, c.strokes);
        EXPECT_EQ(MaskAlphas(painting), c.mask);
        EXPECT_EQ(OverlayAlphas(painting), c.overlay);
    }
}

TEST(MaskPainting, StrokeReportsTheChangedSquareInsideThePicture) {
    MaskPainting painting(Background(10, 8));
    // Expected values match centre minus radius up to centre plus radius plus one, cut to the 10 x
    // 8 picture: for (2, 3) radius 4, -2..7 and -1..8 become 0..7 and 0..8.
    EXPECT_EQ(painting.Stroke({2, 3, 4, BrushMode::Erase}), (kit::Rect{0, 0, 7, 8}));
    EXPECT_EQ(painting.Stroke({5, 5, 1, BrushMode::Fill}), (kit::Rect{4, 4, 7, 7}));
    // A square wholly outside the picture reports the empty rectangle.
    EXPECT_EQ(painting.Stroke({40, 40, 4, BrushMode::Erase}), (kit::Rect{}));
}

// Undo gives back the state before the point, whatever size it was made at and whatever the pen
// is now; fills made since stay.
TEST(MaskPainting, UndoRestoresThePreviousStatePixelExact) {
    MaskPainting painting = Painted(12, 9, {{4, 4, 5, BrushMode::Erase}, {7, 4, 2, BrushMode::Erase}});
    ASSERT_TRUE(painting.Undo());
    ExpectSamePicture(painting, Painted(12, 9, {{4, 4, 5, BrushMode::Erase}}));
    ASSERT_TRUE(painting.Redo());
    ExpectSamePicture(painting, Painted(12, 9, {{4, 4, 5, BrushMode::Erase}, {7, 4, 2, BrushMode::Erase}}));

    // Made after a redo, this fill is followed by two undos that both succeed, which shows the
    // fill itself left no undo point.
    painting.Stroke({2, 2, 2, BrushMode::Fill});
    ASSERT_TRUE(painting.Undo()); // the fill adds no undo point: the erase at 7, 4 goes
    ExpectSamePicture(painting, Painted(12, 9, {{4, 4, 5, BrushMode::Erase}, {2, 2, 2, BrushMode::Fill}}));
    ASSERT_TRUE(painting.Undo());
    ExpectSamePicture(painting, Painted(12, 9, {{2, 2, 2, BrushMode::Fill}}));
    // Both erase points are used up; the fill never was one, so nothing is left to undo.
    EXPECT_FALSE(painting.Undo());
    EXPECT_TRUE(painting.canRedo());
}

TEST(MaskPainting, ClearCoversAllAndForgetsThePoints) {
    MaskPainting painting = Painted(6, 6, {{3, 3, 3, BrushMode::Erase}});
    // The undo and the new erase give the painting some history before Clear.
    painting.Undo();
    painting.Stroke({1, 1, 2, BrushMode::Erase});
    painting.Clear();
    // The comparison is against a painting made fresh from the same background, so Clear must
    // restore full coverage.
    ExpectSamePicture(painting, MaskPainting(Background(6, 6)));
    EXPECT_FALSE(painting.canUndo());
    EXPECT_FALSE(painting.canRedo());
}

TEST(MaskPainting, ApplyKeepsTheErasedPartWithItsPosition) {
    MaskPainting painting(Background(8, 6));
    // Nothing erased still yields a result: a fully transparent picture placed at 0, 0.
    const auto none = painting.Apply();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->posX, 0);
    EXPECT_EQ(none->posY, 0);
    for (const kit::PremulColor p : none->picture.pixels())
        EXPECT_EQ(p, 0u);

    painting.Stroke({5, 3, 2, BrushMode::Erase}); // mask 0 at the centre, 127 at whole distance 1
    const auto cut = painting.Apply();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->posX, 4); // the top-left of the kept pixels, not the smaller of 0 and them
    EXPECT_EQ(cut->posY, 2);
    // The picture is read at the background's own coordinates; the centre, with mask 0, keeps the
    // background pixel unchanged.
    EXPECT_EQ(cut->picture.premulPixel(5, 3), painting.background().premulPixel(5, 3));
    EXPECT_EQ(cut->picture.premulPixel(4, 2), 0x80140A20u); // 0xFF281440 × 128 / 255, rounded
    // (3, 3) and (7, 3) lie at whole distance 2 = radius, where the mask stays 255 and nothing is
    // kept.
    EXPECT_EQ(cut->picture.premulPixel(3, 3), 0u);
    EXPECT_EQ(cut->picture.premulPixel(7, 3), 0u);
}

// A half-transparent background stays so where it is kept.
TEST(MaskPainting, ApplyComposesTheBackgroundsAlpha) {
    kit::Bitmap background(3, 1);
    background.setStraightPixel(1, 0, 0x80FF0000u);
    MaskPainting painting(background);
    // Radius 5 reaches every pixel of the 3 x 1 picture, and the centre pixel is fully uncovered.
    painting.Stroke({1, 0, 5, BrushMode::Erase});
    const auto cut = painting.Apply();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->picture.premulPixel(1, 0), background.premulPixel(1, 0));
    // The kept alpha is the background's 0x80, not scaled a second time by the mask.
    EXPECT_EQ(cut->picture.premulPixel(1, 0) >> 24, 0x80u);
}

TEST(MaskPainting, ApplyWithoutBackgroundGivesNothing) {
    // An empty bitmap gives a painting with no background, where a stroke changes nothing and
    // Apply yields no result.
    MaskPainting painting{kit::Bitmap()};
    EXPECT_FALSE(painting.hasBackground());
    EXPECT_EQ(painting.Stroke({0, 0, 5, BrushMode::Erase}), (kit::Rect{}));
    EXPECT_FALSE(painting.Apply());
}

TEST(MaskPainting, EarlierResultUncoversWhatItKept) {
    MaskPainting first = Painted(9, 7, {{4, 3, 3, BrushMode::Erase}});
    const auto result = first.Apply();
    ASSERT_TRUE(result);

    MaskPainting reopened(Background(9, 7));
    // The mask is rebuilt from the result's alpha, so it must equal the mask that produced the
    // result.
    reopened.LoadEarlierResult(result->picture);
    EXPECT_EQ(MaskAlphas(reopened), MaskAlphas(first));
    EXPECT_EQ(reopened.overlay().premulPixel(4, 3), 0u);
    EXPECT_EQ(reopened.overlay().premulPixel(0, 0), 0x66000000u);
    // Loading adds no undo point; the loaded state becomes the floor that Undo returns to.
    EXPECT_FALSE(reopened.canUndo());
    reopened.Stroke({1, 1, 1, BrushMode::Erase});
    reopened.Undo(); // back to the loaded state, not to covered
    EXPECT_EQ(MaskAlphas(reopened), MaskAlphas(first));
}

// A result of another size is read only inside itself; the rest stays covered.
TEST(MaskPainting, EarlierResultOfAnotherSizeIsReadInsideItself) {
    kit::Bitmap small(2, 2);
    small.clear(0xFFFFFFFFu);
    kit::Bitmap large(20, 20);
    large.clear(0xFFFFFFFFu);

    MaskPainting fromSmall(Background(4, 3));
    fromSmall.LoadEarlierResult(small);
    // The white 2 x 2 result uncovers only the top-left 2 x 2 of the 4 x 3 picture.
    EXPECT_EQ(MaskAlphas(fromSmall), (std::vector<int>{0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255}));

    MaskPainting fromLarge(Background(4, 3));
    fromLarge.LoadEarlierResult(large);
    // Of the 20 x 20 result only its 4 x 3 corner is read, and all of it is uncovered.
    EXPECT_EQ(MaskAlphas(fromLarge), std::vector<int>(12, 0));
}
