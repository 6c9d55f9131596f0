/*
 * Checks how percentages round to tenths, and how a volume's total and free bytes become megabyte
 * figures with a whole used percentage, including empty volumes and free space reported above the
 * total.
 */
#include "shared/KSystemFigures.h"

#include <gtest/gtest.h>

using namespace KSystemFigures;

// Zero and below give 0, 1 to 10 give 1, and 91 to 99 give 9, so a small nonzero share never shows
// as 0 and a nearly full one never as 10. In between, 15 and 25 both give 2. Nothing clamps above
// 100.
TEST(KSystemFigures, ToTenthBandsAndRounding) {
    const struct {
        int percent;
        int tenth;
    } cases[] = {
        {-3, 0}, {0, 0},  {1, 1},  {5, 1},  {9, 1},  {10, 1},   {15, 2},   {25, 2},
        {50, 5}, {90, 9}, {91, 9}, {95, 9}, {99, 9}, {100, 10}, {150, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToTenth(c.percent), c.tenth) << c.percent;
}

TEST(KSystemFigures, DiskFiguresInMegabytesWithRoundedPercent) {
    constexpr std::uint64_t kMB = 1024 * 1024;
    // Used is 1000 − 334.5 = 665.5 MB, which is 66.55 percent and rounds to 67.
    const DiskFigures figures = DiskFiguresFromBytes(1000 * kMB, 334 * kMB + kMB / 2);
    EXPECT_DOUBLE_EQ(figures.totalMB, 1000);
    EXPECT_DOUBLE_EQ(figures.freeMB, 334.5);
    EXPECT_DOUBLE_EQ(figures.usedMB, 665.5);
    EXPECT_EQ(figures.usedPercent, 67);
}

TEST(KSystemFigures, DiskFiguresOfEmptyOrOddVolumes) {
    const DiskFigures none = DiskFiguresFromBytes(0, 0);
    EXPECT_EQ(none.usedPercent, 0);
    EXPECT_DOUBLE_EQ(none.totalMB, 0);

    // More free than total must not wrap the used figure round to a huge number.
    const DiskFigures odd = DiskFiguresFromBytes(100, 200);
    EXPECT_DOUBLE_EQ(odd.usedMB, 0);
    EXPECT_EQ(odd.usedPercent, 0);
}
