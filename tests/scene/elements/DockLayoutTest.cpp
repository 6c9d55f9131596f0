// The dock bar's geometry on plain values: the icon size that fits the screen, the row index a
// point stands for, and where the bar's window and caption go.
#include "scene/elements/DockLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace DockLayout;

namespace {

// The margins are read as left 20, top 10, right 20, bottom 10. Gaps lie only between icons, so a
// row is count × (space + size) + left − space + right wide.
TRow rowOf(int count, float space = 5, kit::Insets margins = {20, 10, 20, 10}) {
    return {count, space, margins};
}

// The realignment as it was first written: a pixel at a time, with the floor at 1 added.
float shrinkPixelByPixel(const TRow& row, int wanted, float scale, int screenWidth) {
    // The reference method: start at the wanted size (at least 1) and take a pixel off while the
    // scaled row is wider than the screen.
    int size = std::max(wanted, 1);
    while (size > 1 && scale * (row.count * (row.iconSpace + size) + row.margins.left - row.iconSpace +
                                row.margins.right) > screenWidth)
        --size;
    return static_cast<float>(size);
}

TEST(DockLayoutTest, TheIconsShrinkUntilTheRowFitsTheScreenButNotBelowOnePixel) {
    const struct {
        const char* what;
        TRow row;
        int wanted;
        float scale;
        int screen;
        float size;
    } cases[] = {
        {"eight icons fit 587 pixels exactly", rowOf(8), 64, 1, 587, 64},
        {"a pixel less shrinks them", rowOf(8), 64, 1, 586, 63},
        {"a narrow screen shrinks them more", rowOf(8), 64, 1, 500, 53},
        {"the window's scale counts", rowOf(8), 64, 1.5f, 587, 39},
        {"the floor", rowOf(8), 64, 1, 10, 1},
        {"gaps alone wider than the screen", rowOf(8, 200), 64, 1, 1000, 1},
        {"an empty row with wide margins", rowOf(0, 5, {5000, 10, 5000, 10}), 64, 1, 800, 64},
        {"an unknown screen", rowOf(8), 64, 1, 0, 64},
        {"a size below one", rowOf(3), -7, 1, 1920, 1},
        {"any size a scene asks for", rowOf(1), INT_MAX, 1, 1920, 1880},
    };
    // Worked cases: 8 × (5 + 63) + 35 = 579 fits 586. At scale 1.5 on 587, 8 × (5 + s) + 35 must
    // stay within 391.3, so s = 39. An empty row or a screen of 0 keeps the wanted size.
    for (const auto& c : cases)
        EXPECT_EQ(FitIconSize(c.row, c.wanted, c.scale, c.screen), c.size) << c.what;
}

// Solved at once, the size must still be the one the pixel-by-pixel loop ends on.
TEST(DockLayoutTest, TheSolvedSizeIsTheOneShrinkingPixelByPixelFinds) {
    // Every count here is at least 1 and every screen at least 1 pixel, so the empty-row and
    // unknown-screen cases are outside this comparison.
    for (const int count : {1, 3, 8, 30})
        for (const float scale : {1.0f, 1.25f, 1.5f, 1.75f, 2.0f})
            for (int screen = 1; screen < 2600; screen += 7) {
                const TRow row = rowOf(count);
                ASSERT_EQ(FitIconSize(row, 96, scale, screen), shrinkPixelByPixel(row, 96, scale, screen))
                    << count << " icons at " << scale << " on " << screen;
            }
}

TEST(DockLayoutTest, TheBarHoldsTheRowWithinItsMargins) {
    // The width 587 is 8 × 69 + 35, and the height 84 is 64 plus the top and bottom margins. An
    // empty row's margins add to only 35, but its bar is 100 wide.
    EXPECT_EQ(BarSize(rowOf(8), 64), (kit::SizeF{587, 84}));
    EXPECT_EQ(BarSize(rowOf(0), 64), (kit::SizeF{100, 84}));
    // Icon 2 starts at 20 + 2 × 69 = 158.
    EXPECT_EQ(IconRect(rowOf(8), 64, 2), (kit::RectF{158, 10, 222, 74}));
}

// Row A B C D of 64-pixel icons: 20 | A 20-84 | B 89-153 | C 158-222 | D 227-291 | 311.
std::string afterMove(int from, kit::PointF p) {
    const TRow row = rowOf(4);
    std::string order = "ABCD";
    // The returned index is a place in the list after the icon is taken out. Erasing first and
    // then inserting matches that.
    const int to = MoveIndex(row, 64, BarSize(row, 64).width, p, from);
    const char moved = order[static_cast<std::size_t>(from)];
    order.erase(static_cast<std::size_t>(from), 1);
    order.insert(static_cast<std::size_t>(to), 1, moved);
    return order;
}

TEST(DockLayoutTest, AnIconDraggedOntoAnotherLandsOnTheSideOfItItWasDroppedOn) {
    const struct {
        const char* what;
        int from;
        kit::PointF at;
        const char* order;
    } cases[] = {
        {"A onto C's right half", 0, {200, 40}, "BCAD"},
        {"A onto C's left half", 0, {160, 40}, "BACD"},
        {"A onto D's right half", 0, {280, 40}, "BCDA"},
        {"B onto D's right half", 1, {280, 40}, "ACDB"},
        {"D onto A's right half", 3, {70, 40}, "ADBC"},
        {"D onto A's left half", 3, {22, 40}, "DABC"},
        {"C onto B's right half", 2, {140, 40}, "ABCD"},
        {"B onto C's left half", 1, {160, 40}, "ABCD"},
        {"A onto the right margin", 0, {305, 40}, "BCDA"},
        {"D onto the left margin", 3, {5, 40}, "DABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(afterMove(c.from, c.at), c.order) << c.what;
}

TEST(DockLayoutTest, FilesDroppedGoAfterTheIconTheyFallOn) {
    // The index is the count of icons at or left of x. A point on an icon, or in the gap after it,
    // goes after that icon, and anything past the row gives 3.
    const TRow row = rowOf(3); // 20 | 20-84 | 89-153 | 158-222 | 242
    const struct {
        float x;
        int index;
    } cases[] = {{0, 0}, {20, 0}, {21, 1}, {88, 1}, {89, 2}, {160, 3}, {216, 3}, {217, 3}, {400, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(DropIndex(row, 64, 242, c.x), c.index) << c.x;
    // Gaps that swallow the icons leave columns of no width: no division by nothing.
    EXPECT_EQ(DropIndex(rowOf(3, -64), 64, 100, 50), 3);
    EXPECT_EQ(MoveIndex(rowOf(3, -64), 64, 100, {50, 200}, 0), 2);
}

// The bar's size is scaled, centred across the work area and set on its bottom, with fractions
// dropped toward zero. At 100 %, (1920 − 587) / 2 = 666.5 gives 666; on the left monitor, −640 −
// 293.5 = −933.5 gives −933. At 150 %, 587 × 1.5 = 880.5 gives a width of 880.
TEST(DockLayoutTest, TheWindowSitsAtTheBottomCentreOfTheWorkAreaInScreenPixels) {
    const struct {
        const char* what;
        float scale;
        kit::Rect workArea;
        kit::Rect bounds;
    } cases[] = {
        {"100 %", 1, {0, 0, 1920, 1040}, {666, 956, 1253, 1040}},
        {"150 %: the size is scaled too", 1.5f, {0, 0, 1920, 1040}, {519, 914, 1399, 1040}},
        {"a monitor to the right", 1, {1920, 0, 3200, 1000}, {2266, 916, 2853, 1000}},
        {"a task bar at the top", 1, {0, 40, 1920, 1080}, {666, 996, 1253, 1080}},
        {"a monitor to the left", 1, {-1280, 0, 0, 1024}, {-933, 940, -346, 1024}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowBounds({587, 84}, c.scale, c.workArea), c.bounds) << c.what;
}

TEST(DockLayoutTest, AnIconIsRemovedOnlyWellAwayFromTheWindow) {
    const kit::Rect window{100, 500, 700, 600};
    // The vertical reach lies between 50 and 150 pixels below the window, and between 80 and 120
    // above it.
    EXPECT_FALSE(IsRemoveZone({400, 650}, window)) << "50 below";
    EXPECT_TRUE(IsRemoveZone({400, 750}, window)) << "150 below";
    EXPECT_FALSE(IsRemoveZone({400, 420}, window)) << "80 above";
    EXPECT_TRUE(IsRemoveZone({400, 380}, window)) << "120 above";
    // Level with the window, the sideways reach lies between 9100 and 10050 pixels from its left
    // edge.
    EXPECT_FALSE(IsRemoveZone({-9000, 550}, window)) << "far to the left, level with it";
    EXPECT_TRUE(IsRemoveZone({-9950, 550}, window)) << "past the sideways reach";
}

TEST(DockLayoutTest, TheCaptionIsCentredAboveTheIcon) {
    // The caption is 300 × 34 times the scale, with its bottom on y, centred on x + size × scale /
    // 2. At scale 1 that centre is 532; at 1.5 it is 548 and the caption is 450 × 51.
    EXPECT_EQ(CaptionBounds({500, 900}, 64, 1), (kit::Rect{382, 866, 682, 900}));
    EXPECT_EQ(CaptionBounds({500, 900}, 64, 1.5f), (kit::Rect{323, 849, 773, 900}));
}

TEST(DockLayoutTest, AHoveredIconGrowsIntoTheTopMarginAboutItsBottomCentre) {
    // The icon grows by at most the top margin, up to the size given: min(128, 64 + 10) = 74. A
    // size of 0 gives 1 rather than a division by it.
    EXPECT_FLOAT_EQ(MaxMagnification(64, 128, 10), 74.0f / 64);
    EXPECT_FLOAT_EQ(MaxMagnification(64, 70, 10), 70.0f / 64);
    EXPECT_FLOAT_EQ(MaxMagnification(64, 32, 10), 1) << "a smaller most never shrinks it";
    EXPECT_FLOAT_EQ(MaxMagnification(0, 128, 10), 1);
    // At 74/64, the icon becomes 74 wide about its centre x of 52 and keeps its bottom at 74, so
    // it fills the 10-pixel margin up to 0.
    EXPECT_EQ(MagnifiedRect({20, 10, 84, 74}, 74.0f / 64), (kit::RectF{15, 0, 89, 74}));
}

} // namespace
