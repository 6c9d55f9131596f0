/*
 * Checks the small geometry and utility helpers: centring a rect in bounds with halves rounded to
 * even, truncating float points, the seeded random source, the order in which KFreeAndNil empties
 * and deletes, and scaling a rect to fit inside or cover a frame. The fit cases also pin down what
 * happens when a width or height is zero.
 */
#include "shared/KUtils.h"

#include <gtest/gtest.h>
#include <set>

using namespace KUtils;
using kit::PointF;
using kit::Rect;

TEST(KUtils, RectCenterMovesTheRectAndRoundsHalvesToEven) {
    const struct {
        Rect r;
        Rect bounds;
        Rect expected;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 100, 50}, {45, 20, 55, 30}},
        {{5, 5, 8, 8}, {10, 10, 16, 16}, {12, 12, 15, 15}},         // 1.5 -> 2
        {{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 1, 1}},                 // 0.5 -> 0
        {{0, 0, 1, 1}, {0, 0, 6, 4}, {2, 2, 3, 3}},                 // 2.5 -> 2, 1.5 -> 2
        {{0, 0, 20, 20}, {0, 0, 10, 10}, {-5, -5, 15, 15}},         // larger than its bounds
        {{0, 0, 12, 12}, {100, 100, 109, 109}, {98, 98, 110, 110}}, // -1.5 -> -2
    };
    for (const auto& c : cases) {
        Rect r = c.r;
        // RectCenter changes r in place and also returns it. For {5,5,8,8} in {10,10,16,16} the
        // offset is (6 − 3) / 2 = 1.5, which rounds to 2, giving left 12. For the 12-wide rect in
        // 9-wide bounds the offset is −1.5, which gives −2 and left 98.
        const Rect returned = RectCenter(r, c.bounds);
        EXPECT_EQ(r, c.expected) << c.bounds.left << "," << c.bounds.top;
        EXPECT_EQ(returned, r);
    }
}

TEST(KUtils, TruncPointTruncatesTowardZero) {
    EXPECT_EQ(TruncPoint(PointF{1.9f, -1.9f}), (kit::Point{1, -1}));
    EXPECT_EQ(TruncPoint(PointF{-0.5f, 0.5f}), (kit::Point{0, 0}));
}

// Draws made in one go (one clock tick) must not repeat the same value.
TEST(KUtils, RandomDrawsDifferWithinOneTickAndFollowTheSeed) {
    // Re-seeding with the same value must replay the same 20 draws. More than 15 distinct values
    // among them shows that consecutive draws are not tied to one clock reading.
    SetRandomSeed(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(RandInt(1000000));
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 15u);

    SetRandomSeed(7);
    for (int value : first)
        EXPECT_EQ(RandInt(1000000), value);

    // Across 64 flips, both values must appear.
    std::set<bool> flips;
    for (int i = 0; i < 64; ++i)
        flips.insert(RandBool());
    EXPECT_EQ(flips.size(), 2u);
}

TEST(KUtils, RandIntStaysInRange) {
    SetRandomSeed(1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(RandInt(3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // A limit of zero or below gives 0 instead of failing.
    EXPECT_EQ(RandInt(0), 0);
    EXPECT_EQ(RandInt(-5), 0);
}

namespace {
// Its destructor records whether the unique_ptr holding it was already empty when it ran, which
// tells the test whether KFreeAndNil cleared the variable before the object died.
struct Watched {
    std::unique_ptr<Watched>* holder;
    bool* holderWasEmpty;
    ~Watched() { *holderWasEmpty = !*holder; }
};
} // namespace

TEST(KUtils, FreeAndNilEmptiesTheVariableBeforeFreeing) {
    bool holderWasEmpty = false;
    std::unique_ptr<Watched> object;
    object.reset(new Watched{&object, &holderWasEmpty});
    KFreeAndNil(object);
    EXPECT_FALSE(object);
    EXPECT_TRUE(holderWasEmpty);
    KFreeAndNil(object); // nothing held: nothing happens
}

TEST(KUtils, FitRectByRatioScalesToFitOrToCover) {
    const struct {
        Rect rect;
        Rect frame;
        Rect fitted; // by the larger ratio
        float fitRatio;
        Rect covering; // by the smaller ratio
        float coverRatio;
    } cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 0, 100, 50}, 2, {0, 0, 200, 100}, 1},
        {{10, 10, 50, 30}, {0, 0, 80, 80}, {0, 0, 80, 40}, 0.5f, {0, 0, 160, 80}, 0.25f},
        {{0, 0, 1920, 1080}, {5, 5, 645, 365}, {0, 0, 640, 360}, 3, {0, 0, 640, 360}, 3},
        {{0, 0, 5, 3}, {0, 0, 2, 2}, {0, 0, 2, 1}, 2.5f, {0, 0, 3, 2}, 1.5f}, // 1.2 -> 1, 3.33 -> 3
        // No area to scale by: rect unchanged, ratio 1.
        {{1, 2, 3, 4}, {0, 0, 0, 100}, {1, 2, 3, 4}, 1, {1, 2, 3, 4}, 1},
        {{1, 2, 3, 4}, {0, 0, 100, 0}, {1, 2, 3, 4}, 1, {1, 2, 3, 4}, 1},
        {{0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}, 1, {0, 0, 0, 0}, 1},
        {{0, 0, 0, 50}, {0, 0, 10, 10}, {0, 0, 0, 10}, 5, {0, 0, 0, 50}, 1},
    };
    // Both helpers put the result at the origin whatever the input's position. For 5 by 3 in 2 by
    // 2 the ratios are 2.5 and 1.5. Fitting divides by the larger, giving 2 by 1.2, which is kept
    // as 2 by 1. Covering divides by the smaller, giving 3.33 by 2. In the 0 by 50 case the width
    // ratio is 0, so fitting uses 5 while covering leaves the rect alone and answers 1.
    for (const auto& c : cases) {
        Rect fitted = c.rect;
        EXPECT_FLOAT_EQ(FitRectByMaxRatio(fitted, c.frame), c.fitRatio)
            << c.rect.right << "x" << c.rect.bottom;
        EXPECT_EQ(fitted, c.fitted) << c.rect.right << "x" << c.rect.bottom;
        Rect covering = c.rect;
        EXPECT_FLOAT_EQ(FitRectByMinRatio(covering, c.frame), c.coverRatio)
            << c.rect.right << "x" << c.rect.bottom;
        EXPECT_EQ(covering, c.covering) << c.rect.right << "x" << c.rect.bottom;
    }
}
