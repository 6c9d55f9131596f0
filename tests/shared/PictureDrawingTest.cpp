/*
 * Checks PlanPicture, which turns picture settings, a picture's size and a destination rectangle
 * into a list of draws. Each draw is a source part of the picture, a target rectangle and a
 * high-speed flag; the plan also gives the scale used and whether nine-slice applied. The cases
 * cover every wrap mode, alignment with offsets, tiling with cut edges, nine-slice margins
 * stretched and tiled, empty pieces and empty pictures. They also cover the helpers MaxFitRect,
 * StretchFitRect and RectAlign.
 */
#include "shared/PictureDrawing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace PictureDrawing;
using kit::RectF;
using Mode = TkdImageWrapMode;
using Al = TKImageAlign;

namespace PictureDrawing {
// Lets gtest print a draw in failure messages as source -> target, with " fast" when highSpeed is
// set.
void PrintTo(const PictureDraw& d, std::ostream* os) {
    const auto rect = [os](const RectF& r) {
        *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    };
    rect(d.source);
    *os << "->";
    rect(d.target);
    *os << (d.highSpeed ? " fast" : "");
}
} // namespace PictureDrawing

namespace {

constexpr RectF kBox{0, 0, 100, 100};

// Settings for a plain wrap mode, centred both ways unless told otherwise.
PictureSettings wrapped(Mode mode, Al h = Al::iaCenter, Al v = Al::iaCenter) {
    PictureSettings s;
    s.wrapMode = mode;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

// Nine-slice settings with the same margin on all four sides: marginMode governs the edges and
// mode the centre.
PictureSettings nineSlice(float margin, Mode marginMode, Mode mode = Mode::FitMax) {
    PictureSettings s;
    s.wrapMode = mode;
    s.marginWrapMode = marginMode;
    s.margins = {margin, margin, margin, margin};
    return s;
}

} // namespace

TEST(PictureDrawing, WrapModesPlaceTheWholePicture) {
    const struct {
        const char* what;
        PictureSettings settings;
        PictureSize picture;
        RectF destination;
        RectF target;
        float fitScale;
    } cases[] = {
        {"FitMax shrinks a wide picture", wrapped(Mode::FitMax), {200, 100}, kBox, {0, 25, 100, 75}, 0.5f},
        {"FitMax enlarges a small one", wrapped(Mode::FitMax), {50, 50}, kBox, {0, 0, 100, 100}, 2},
        {"FitMax near and far", wrapped(Mode::FitMax, Al::iaFar, Al::iaNear), {50, 100}, kBox, {50, 0, 100, 100}, 1},
        {"Fit shrinks like FitMax", wrapped(Mode::Fit), {200, 100}, kBox, {0, 25, 100, 75}, 0.5f},
        {"Fit keeps a small picture's size", wrapped(Mode::Fit), {50, 50}, kBox, {25, 25, 75, 75}, 1},
        {"Fit rounds to whole units", wrapped(Mode::Fit), {300, 100}, kBox, {0, 33, 100, 66}, 1.0f / 3},
        {"Fit divides by the bitmap's scale", wrapped(Mode::Fit), {100, 60, 2}, kBox, {25, 35, 75, 65}, 0.5f},
        {"StretchFit covers and overflows", wrapped(Mode::StretchFit), {200, 100}, kBox, {-50, 0, 150, 100}, 1},
        {"StretchFit enlarges", wrapped(Mode::StretchFit), {50, 25}, kBox, {-50, 0, 150, 100}, 4},
        {"Stretch fills the destination", wrapped(Mode::Stretch), {200, 50}, {10, 20, 110, 70}, {10, 20, 110, 70}, 0.5f},
        {"Center ignores the alignment", wrapped(Mode::Center, Al::iaNear, Al::iaFar), {30, 30}, {0, 0, 100, 101},
         {35, 35.5f, 65, 65.5f}, 1},
        {"Center divides by the bitmap's scale", wrapped(Mode::Center), {200, 100, 2}, kBox, {0, 25, 100, 75}, 0.5f},
    };
    for (const auto& c : cases) {
        // Every mode here gives one draw of the whole picture. FitMax scales 200 by 100 in a 100
        // box by 0.5 to 100 by 50, centred at top 25. Fit gives 300 by 100 a height of 33.3, kept
        // as 33 and centred at (100 − 33) / 2 = 33.5, truncated to 33. A PictureSize scale of 2
        // turns 100 by 60 into 50 by 30, and fitScale is then 0.5. Center puts 30 in 101 at the
        // exact 35.5.
        const PicturePlan plan = PlanPicture(c.settings, c.picture, c.destination);
        const RectF whole{0, 0, static_cast<float>(c.picture.width), static_cast<float>(c.picture.height)};
        const std::vector<PictureDraw> expected{{whole, c.target, false}};
        EXPECT_EQ(plan.draws, expected) << c.what;
        EXPECT_FLOAT_EQ(plan.fitScale, c.fitScale) << c.what;
        EXPECT_FALSE(plan.nineSlice) << c.what;
    }
}

TEST(PictureDrawing, HighSpeedReachesTheWrapModesThatLeaveItToTheControl) {
    // Each of these modes carries settings.highSpeed into its single draw.
    for (const Mode mode : {Mode::Original, Mode::Fit, Mode::FitMax, Mode::Stretch, Mode::Center, Mode::StretchFit}) {
        PictureSettings s = wrapped(mode);
        s.highSpeed = true;
        const PicturePlan plan = PlanPicture(s, {40, 40}, kBox);
        ASSERT_EQ(plan.draws.size(), 1u) << static_cast<int>(mode);
        EXPECT_TRUE(plan.draws[0].highSpeed) << static_cast<int>(mode);
    }
}

// The picture keeps its pixel size; the part inside the destination comes from where it lands.
TEST(PictureDrawing, OriginalDrawsTheVisiblePartOfTheAlignedPicture) {
    const struct {
        const char* what;
        Al h, v;
        PictureSize picture;
        RectF destination;
        PictureDraw expected;
    } cases[] = {
        {"near", Al::iaNear, Al::iaNear, {200, 100}, kBox, {{0, 0, 100, 100}, {0, 0, 100, 100}}},
        {"a wide picture centred shows its middle", Al::iaCenter, Al::iaCenter, {200, 100}, kBox,
         {{50, 0, 150, 100}, {0, 0, 100, 100}}},
        {"far shows its right end", Al::iaFar, Al::iaNear, {200, 100}, kBox, {{100, 0, 200, 100}, {0, 0, 100, 100}}},
        {"a tall one far down shows its bottom", Al::iaNear, Al::iaFar, {50, 300}, kBox,
         {{0, 200, 50, 300}, {0, 0, 50, 100}}},
        {"a small one far", Al::iaFar, Al::iaFar, {50, 40}, kBox, {{0, 0, 50, 40}, {50, 60, 100, 100}}},
        {"near across, far down uses the rounded height", Al::iaNear, Al::iaFar, {20, 20}, {0, 0, 100, 100.5f},
         {{0, 0, 20, 20}, {0, 80, 20, 100}}},
        {"centred across, far down uses the exact height", Al::iaCenter, Al::iaFar, {20, 20}, {0, 0, 100, 100.5f},
         {{0, 0, 20, 20}, {40, 80.5f, 60, 100.5f}}},
    };
    for (const auto& c : cases) {
        // The picture stays at pixel size. Where it is larger than the destination, the source is
        // cut to the part that lands inside. A 200-wide picture centred in 100 lies at −50 to 150,
        // so source 50 to 150 is drawn. With a destination 100.5 tall and far down, the bottom is
        // 100 when near across but the exact 100.5 when centred, as in RectAlign.
        const PicturePlan plan = PlanPicture(wrapped(Mode::Original, c.h, c.v), c.picture, c.destination);
        EXPECT_EQ(plan.draws, std::vector<PictureDraw>{c.expected}) << c.what;
        EXPECT_EQ(plan.fitScale, 1) << c.what;
    }
}

TEST(PictureDrawing, OffsetMarginsMoveThePictureBeforeAlignment) {
    PictureSettings s = wrapped(Mode::Original, Al::iaNear, Al::iaNear);
    s.alignOrigin = {5, -3};
    // The offset (5, −3) shifts the picture: at −3 its top 3 rows fall outside, so the source
    // starts at row 3 and the target at 0. The FitMax picture, 100 by 50, would sit at 0, 25
    // centred and ends at 5, 22, running past the right edge to 105.
    EXPECT_EQ(PlanPicture(s, {50, 50}, kBox).draws,
              (std::vector<PictureDraw>{{{0, 3, 50, 50}, {5, 0, 55, 47}}}));
    s.wrapMode = Mode::FitMax;
    s.hAlign = Al::iaCenter;
    s.vAlign = Al::iaCenter;
    EXPECT_EQ(PlanPicture(s, {200, 100}, kBox).draws,
              (std::vector<PictureDraw>{{{0, 0, 200, 100}, {5, 22, 105, 72}}}));
}

TEST(PictureDrawing, TilesStartAtTheOriginAndCutAtTheEdges) {
    const PicturePlan plan = PlanPicture(wrapped(Mode::Tile), {30, 30}, kBox);
    // Tiles go down each column before moving right, starting at the destination's origin. Those
    // at 90 are cut to 10 in both target and source, and every tile draw here is marked high
    // speed.
    ASSERT_EQ(plan.draws.size(), 16u); // 4 x 4 of the 5 x 5 tried; those at 120 lie outside
    const std::vector<PictureDraw> firstColumn(plan.draws.begin(), plan.draws.begin() + 4);
    EXPECT_EQ(firstColumn, (std::vector<PictureDraw>{
                               {{0, 0, 30, 30}, {0, 0, 30, 30}, true},
                               {{0, 0, 30, 30}, {0, 30, 30, 60}, true},
                               {{0, 0, 30, 30}, {0, 60, 30, 90}, true},
                               {{0, 0, 30, 10}, {0, 90, 30, 100}, true},
                           }));
    EXPECT_EQ(plan.draws.back(), (PictureDraw{{0, 0, 10, 10}, {90, 90, 100, 100}, true}));
    EXPECT_EQ(plan.fitScale, 1);
}

TEST(PictureDrawing, NineSliceStretchesEdgesAndCentre) {
    // A 40 by 40 picture with margins of 10 in a 100 by 60 destination. The corners keep 10 by 10,
    // the top and bottom edges stretch from 20 to 80 wide, and the side edges from 20 to 40 tall.
    // The 20 by 20 centre fills the 80 by 40 middle. The draws come as four corners, then four
    // edges, then the centre.
    const PicturePlan plan = PlanPicture(nineSlice(10, Mode::Stretch), {40, 40}, {0, 0, 100, 60});
    EXPECT_TRUE(plan.nineSlice);
    EXPECT_EQ(plan.fitScale, 1);
    EXPECT_EQ(plan.draws, (std::vector<PictureDraw>{
                              {{30, 30, 40, 40}, {90, 50, 100, 60}, true}, // corners: bottom right first
                              {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
                              {{30, 0, 40, 10}, {90, 0, 100, 10}, true},
                              {{0, 30, 10, 40}, {0, 50, 10, 60}, true},
                              {{10, 0, 30, 10}, {10, 0, 90, 10}, true}, // top, left, right, bottom
                              {{0, 10, 10, 30}, {0, 10, 10, 50}, true},
                              {{30, 10, 40, 30}, {90, 10, 100, 50}, true},
                              {{10, 30, 30, 40}, {10, 50, 90, 60}, true},
                              {{10, 10, 30, 30}, {10, 10, 90, 50}, true}, // centre
                          }));
}

// Top and bottom squeeze the whole piece into their last tile; left and right cut it.
TEST(PictureDrawing, NineSliceTiledEdgesSqueezeRowsAndCutColumns) {
    // The inner area is 90 − 20 = 70 wide and 55 − 20 = 35 tall. Along the top, 20-wide tiles
    // start at 10, 30, 50 and 70, and the last one is 10 wide yet still draws the full source.
    // Down the sides, the second tile is 15 tall and its source is cut to rows 10 to 25. The four
    // corner draws are skipped. The centre, under FitMax, fills the whole inner area.
    const PicturePlan plan = PlanPicture(nineSlice(10, Mode::Tile), {40, 40}, {0, 0, 90, 55});
    const std::vector<PictureDraw> edges(plan.draws.begin() + 4, plan.draws.end());
    EXPECT_EQ(edges, (std::vector<PictureDraw>{
                         {{10, 0, 30, 10}, {10, 0, 30, 10}, true},
                         {{10, 0, 30, 10}, {30, 0, 50, 10}, true},
                         {{10, 0, 30, 10}, {50, 0, 70, 10}, true},
                         {{10, 0, 30, 10}, {70, 0, 80, 10}, true},
                         {{0, 10, 10, 30}, {0, 10, 10, 30}, true},
                         {{0, 10, 10, 25}, {0, 30, 10, 45}, true},
                         {{30, 10, 40, 30}, {80, 10, 90, 30}, true},
                         {{30, 10, 40, 25}, {80, 30, 90, 45}, true},
                         {{10, 30, 30, 40}, {10, 45, 30, 55}, true},
                         {{10, 30, 30, 40}, {30, 45, 50, 55}, true},
                         {{10, 30, 30, 40}, {50, 45, 70, 55}, true},
                         {{10, 30, 30, 40}, {70, 45, 80, 55}, true},
                         {{10, 10, 30, 30}, {10, 10, 80, 45}, true},
                     }));
}

// The centre tiles by the picture's own wrap mode, not the margins'.
TEST(PictureDrawing, NineSliceTiledCentreCutsItsLastTiles) {
    // Draws from index 8 follow the four corners and the four stretched edges. The 70 by 35 centre
    // takes 20 by 20 tiles column by column. Its last row is cut to 15 and its last column to 10,
    // in source and target alike.
    const PicturePlan plan = PlanPicture(nineSlice(10, Mode::Stretch, Mode::Tile), {40, 40}, {0, 0, 90, 55});
    const std::vector<PictureDraw> centre(plan.draws.begin() + 8, plan.draws.end());
    EXPECT_EQ(centre, (std::vector<PictureDraw>{
                          {{10, 10, 30, 30}, {10, 10, 30, 30}, true},
                          {{10, 10, 30, 25}, {10, 30, 30, 45}, true},
                          {{10, 10, 30, 30}, {30, 10, 50, 30}, true},
                          {{10, 10, 30, 25}, {30, 30, 50, 45}, true},
                          {{10, 10, 30, 30}, {50, 10, 70, 30}, true},
                          {{10, 10, 30, 25}, {50, 30, 70, 45}, true},
                          {{10, 10, 20, 30}, {70, 10, 80, 30}, true},
                          {{10, 10, 20, 25}, {70, 30, 80, 45}, true},
                      }));
}

// Margins that cover the picture leave tiled pieces of no size: they are left out instead of
// dividing by zero or tiling without end.
TEST(PictureDrawing, NineSliceLeavesOutEmptyPieces) {
    const struct {
        const char* what;
        float margin;
        PictureSize picture;
        RectF destination;
        std::size_t stretched;
        std::size_t tiled;
    } cases[] = {
        {"margins meet in the middle", 10, {20, 20}, kBox, 4, 4},
        {"margins overlap", 15, {20, 20}, kBox, 4, 4},
        {"pieces under a pixel", 9.75f, {20, 20}, {0, 0, 100000, 100000}, 9, 4},
        {"destination smaller than the margins", 10, {40, 40}, {0, 0, 15, 15}, 4, 4},
        {"no picture", 10, {0, 0}, kBox, 0, 0},
    };
    // With margins of 10 on a 20 by 20 picture, the edges and centre have no size, so only four
    // draws remain. Margins of 9.75 leave pieces half a pixel across: stretching still draws all
    // nine, while tiling gives four. No picture gives nothing.
    for (const auto& c : cases) {
        const auto count = [&c](Mode mode) {
            return PlanPicture(nineSlice(c.margin, mode, mode), c.picture, c.destination).draws.size();
        };
        EXPECT_EQ(count(Mode::Stretch), c.stretched) << c.what;
        EXPECT_EQ(count(Mode::Tile), c.tiled) << c.what;
    }
}

TEST(PictureDrawing, APictureWithoutPixelsDrawsNothing) {
    for (int mode = 0; mode <= static_cast<int>(Mode::StretchFit); ++mode)
        for (const PictureSize empty : {PictureSize{0, 0}, PictureSize{0, 30}, PictureSize{30, 0}}) {
            // Any zero width or height gives no draws and a fitScale of 1, for every mode value
            // from 0 through StretchFit.
            const PicturePlan plan = PlanPicture(wrapped(static_cast<Mode>(mode)), empty, kBox);
            EXPECT_TRUE(plan.draws.empty()) << mode;
            EXPECT_EQ(plan.fitScale, 1) << mode;
        }
}

TEST(PictureDrawing, FitHelpersScaleToBoundsAndReturnTheRatio) {
    const struct {
        const char* what;
        float (*fit)(RectF&, const RectF&);
        RectF r;
        RectF bounds;
        RectF result;
        float ratio;
    } cases[] = {
        {"max: shrink", MaxFitRect, {0, 0, 200, 100}, kBox, {0, 0, 100, 50}, 2},
        {"max: enlarge", MaxFitRect, {0, 0, 50, 50}, kBox, {0, 0, 100, 100}, 0.5f},
        {"max: moved to the origin", MaxFitRect, {7, 7, 57, 57}, {10, 10, 110, 110}, {0, 0, 100, 100}, 0.5f},
        {"max: empty bounds", MaxFitRect, {3, 4, 50, 50}, {0, 0, 0, 100}, {3, 4, 50, 50}, 1},
        {"max: empty rectangle", MaxFitRect, {0, 0, 0, 0}, kBox, {0, 0, 0, 0}, 1},
        {"stretch: cover", StretchFitRect, {0, 0, 200, 100}, kBox, {0, 0, 200, 100}, 1},
        {"stretch: enlarge", StretchFitRect, {0, 0, 50, 25}, kBox, {0, 0, 200, 100}, 0.25f},
        {"stretch: empty bounds", StretchFitRect, {0, 0, 50, 25}, {}, {0, 0, 50, 25}, 1},
    };
    for (const auto& c : cases) {
        RectF r = c.r;
        // MaxFitRect divides by the larger of the width and height ratios and StretchFitRect by
        // the smaller, and each moves the result to the origin. For 50 by 25 into 100 the ratios
        // are 0.5 and 0.25, so StretchFitRect returns 0.25 and 200 by 100. Empty bounds or an
        // empty rect leave the rect where it was, with ratio 1.
        EXPECT_EQ(c.fit(r, c.bounds), c.ratio) << c.what;
        EXPECT_EQ(r, c.result) << c.what;
    }
}

TEST(PictureDrawing, RectAlignPlacesInsideTheBounds) {
    const struct {
        Al h, v;
        RectF bounds;
        RectF result;
    } cases[] = {
        {Al::iaNear, Al::iaNear, {10, 20, 110, 120}, {10, 20, 40, 40}},
        {Al::iaCenter, Al::iaCenter, {10, 20, 110, 120}, {45, 60, 75, 80}},
        {Al::iaFar, Al::iaFar, {10, 20, 110, 120}, {80, 100, 110, 120}},
        {Al::iaCenter, Al::iaCenter, {0, 0, 31, 21}, {0, 0, 30, 20}},      // half a unit truncates
        {Al::iaCenter, Al::iaCenter, {0, 0, 27, 17}, {-1, -1, 29, 19}},   // towards zero
        {Al::iaNear, Al::iaFar, {0, 0, 50, 40.5f}, {0, 20, 30, 40}},      // the height rounds to even
        {Al::iaFar, Al::iaFar, {0, 0, 50, 40.5f}, {20, 20.5f, 50, 40.5f}},
    };
    // Only the size of {5, 5, 35, 25}, 30 by 20, counts. Centred in 100 by 100 at 10, 20, the left
    // is 10 + 35 = 45. In 27 by 17 the offset is −1.5, truncated to −1. With a height of 40.5 the
    // bottom is the rounded 40 when near across, and the exact 40.5 when far.
    for (const auto& c : cases)
        EXPECT_EQ(RectAlign({5, 5, 35, 25}, c.bounds, c.h, c.v), c.result)
            << static_cast<int>(c.h) << "," << static_cast<int>(c.v);
}
