#include "kit/gfx/Bitmap.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// A bitmap from straight colours, one vector a row.
Bitmap Make(const std::vector<std::vector<AlphaColor>>& rows) {
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setStraightPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    return b;
}

constexpr AlphaColor kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                     kBlack = 0xFF000000;

} // namespace

TEST(Bitmap, EmptyBitmapsAreValidAndNegativeSizesCountAsNothing) {
    EXPECT_TRUE(Bitmap().isEmpty());
    const Bitmap b(-3, 5);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_TRUE(b.copy({0, 0, 10, 10}).isEmpty());
    EXPECT_TRUE(b.scaled(4, 4).pixels().size() == 16u);
}

TEST(Bitmap, SetSizeLeavesEveryPixelTransparentAndClearFillsPremultiplied) {
    Bitmap b(2, 2);
    b.clear(0x80FF0000);
    EXPECT_EQ(b.premulPixel(1, 1), 0x80800000u);
    EXPECT_EQ(b.straightPixel(1, 1), 0x80FF0000u);
    b.setSize(3, 1);
    EXPECT_EQ(b.width(), 3);
    for (const PremulColor p : b.pixels())
        EXPECT_EQ(p, 0u);
}

TEST(Bitmap, PremultipliedAndStraightAccessorsConvert) {
    struct Case {
        AlphaColor straight;
        PremulColor premul;
        AlphaColor back; // what reading the straight colour gives again
    };
    const Case cases[] = {
        {0xFFFF8000, 0xFFFF8000, 0xFFFF8000},
        {0x80FF8000, 0x80804000, 0x80FF8000},
        {0x00FFFFFF, 0x00000000, 0x00000000}, // colour under zero alpha is lost
        {0x01FFFFFF, 0x01010101, 0x01FFFFFF},
    };
    for (const Case& c : cases) {
        Bitmap b(1, 1);
        b.setStraightPixel(0, 0, c.straight);
        EXPECT_EQ(b.premulPixel(0, 0), c.premul) << std::hex << c.straight;
        EXPECT_EQ(b.straightPixel(0, 0), c.back) << std::hex << c.straight;
    }
}

TEST(Bitmap, CopyTakesThePartInsideTheBitmap) {
    const Bitmap b = Make({{kRed, kGreen, kBlue}, {kWhite, kBlack, kRed}});
    EXPECT_EQ(b.copy({1, 0, 3, 1}), Make({{kGreen, kBlue}}));
    EXPECT_EQ(b.copy({-5, 1, 2, 9}), Make({{kWhite, kBlack}}));
    EXPECT_TRUE(b.copy({3, 0, 5, 2}).isEmpty());
}

TEST(Bitmap, FlipMirrorsEveryRow) {
    Bitmap b = Make({{kRed, kGreen, kBlue}, {kWhite, kBlack, kRed}});
    b.flipHorizontally();
    EXPECT_EQ(b, Make({{kBlue, kGreen, kRed}, {kRed, kBlack, kWhite}}));
}

TEST(Bitmap, ScaledCopiesAverageWhenShrinkingAndInterpolateWhenGrowing) {
    const Bitmap pairs = Make({{kBlack, kBlack, kWhite, kWhite}});
    EXPECT_EQ(pairs.scaled(2, 1), Make({{kBlack, kWhite}}));
    EXPECT_EQ(pairs.scaled(1, 1).premulPixel(0, 0), 0xFF808080u);

    const Bitmap grown = Make({{kBlack, kWhite}}).scaled(4, 1);
    const int expected[] = {0, 64, 191, 255}; // centres at -0.25 (held), 0.25, 0.75, 1.25 (held)
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(static_cast<int>(grown.premulPixel(x, 0) & 0xFF), expected[x], 1) << x;
    EXPECT_EQ(grown.premulPixel(0, 0) >> 24, 0xFFu);
}

TEST(Bitmap, CopiesKeepTheBitmapScale) {
    Bitmap b(4, 4);
    b.setBitmapScale(2);
    EXPECT_EQ(b.copy({0, 0, 2, 2}).bitmapScale(), 2);
}

TEST(Bitmap, ABitmapOverExternalPixelsDrawsIntoThemAndItsCopiesOwnTheirs) {
    std::vector<PremulColor> surface(6, 0);
    Bitmap view(3, 2, surface);
    view.clear(kRed);
    view.setStraightPixel(2, 1, kBlue);
    EXPECT_EQ(surface[0], Premultiply(kRed));
    EXPECT_EQ(surface[5], Premultiply(kBlue));

    Bitmap copied = view;
    EXPECT_EQ(copied, view);
    copied.clear(kGreen);
    EXPECT_EQ(surface[0], Premultiply(kRed));

    Bitmap moved = std::move(view);
    moved.setStraightPixel(0, 0, kWhite);
    EXPECT_EQ(surface[0], Premultiply(kWhite));
    moved.setSize(1, 1);
    moved.clear(kBlack);
    EXPECT_EQ(surface[0], Premultiply(kWhite));
}
