#include "kit/base/Rounding.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using kit::roundHalfEven;

TEST(Rounding, TiesGoToTheEvenNeighbour) {
    const struct {
        double value, rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},     {-0.5, 0},   {-1.5, -2},  {-2.5, -2},
        {12.5, 12}, {37.5, 38}, {62.5, 62},   {87.5, 88},  {0.49999999999999994, 0},
        {0.5000000000000001, 1}, {4503599627370495.5, 4503599627370496}, {-4503599627370495.5, -4503599627370496},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    // What 100 * i / n gives for the shares of a list of 8: 1/8 is 12.5 %.
    EXPECT_EQ(roundHalfEven(100.0 * 1 / 8), 12);
    EXPECT_EQ(roundHalfEven(100.0 * 3 / 8), 38);
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.25)));
    EXPECT_TRUE(std::isinf(roundHalfEven(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

// The rule holds whatever rounding mode a library or driver left the thread in.
TEST(Rounding, AgreesWithRoundToNearestEvenInEveryMode) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        for (int i = 0; i < 2000; ++i) {
            const double value = i % 2 ? spread(random) : std::floor(spread(random)) + 0.5;
            std::fesetround(FE_TONEAREST);
            const double expected = std::nearbyint(value);
            std::fesetround(mode);
            const double rounded = roundHalfEven(value);
            std::fesetround(FE_TONEAREST);
            ASSERT_EQ(rounded, expected) << value << " in mode " << mode;
        }
    }
}
