// The spectrum's bands: where each ends for any band count and FFT size, always within the buffer,
// and the level each band's bins give.
#include "scene/elements/BandLevels.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using uKdVisualizer::BandEnd;
using uKdVisualizer::BandValues;

constexpr int kLastBin = 2048; // the visualizer's buffer holds bins 0 .. 2048

std::vector<int> bandEnds(int n, int fftSize) {
    std::vector<int> ends;
    int end = 0;
    for (int i = 0; i < n; ++i)
        ends.push_back(end = BandEnd(i, n, fftSize, end, kLastBin));
    return ends;
}

} // namespace

TEST(BandLevelsTest, BandsEndLogarithmicallyUpToBin1024WithinTheFftSize) {
    struct Case {
        int n;
        int fftSize;
        std::vector<int> ends;
    };
    const Case cases[] = {
        {10, 2048, {1, 2, 4, 10, 21, 47, 101, 219, 474, 1024}},
        {4, 2048, {1, 10, 101, 1024}},
        {2, 2048, {1, 1024}},
        // The FFT's last bin caps the ends; every band still holds one bin.
        {10, 256, {1, 2, 4, 10, 21, 47, 101, 219, 255, 256}},
        {4, 0, {1, 2, 3, 4}},
        {3, INT_MIN, {1, 2, 3}},
        // A single band spans the whole range (no division by zero).
        {1, 2048, {1024}},
        {1, 256, {255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bandEnds(c.n, c.fftSize), c.ends) << c.n << " bands of " << c.fftSize;
}

// More bands than the buffer has bins: the ends climb one bin at a time to the buffer's last bin
// and stay there, so the bands past it are empty and rest at the minimum.
TEST(BandLevelsTest, ManyBandsAndLargeFftSizesStayInTheBuffer) {
    for (const int fftSize : {4096, 8192, 16384}) {
        const std::vector<int> ends = bandEnds(3000, fftSize);
        EXPECT_EQ(ends[2047], kLastBin);
        EXPECT_EQ(ends.back(), kLastBin);
        for (std::size_t i = 1; i < ends.size(); ++i)
            ASSERT_EQ(ends[i], std::min(ends[i - 1] + 1, kLastBin)) << "band " << i << " of " << fftSize;
    }
    // Read through the bands from a buffer of exactly 2049 values: a read past it fails the
    // sanitizers' build.
    std::vector<float> spectrum(kLastBin + 1, 0.0f);
    spectrum[kLastBin] = 1.0f;
    std::vector<int> values(3000);
    BandValues(spectrum, 16384, 100, values);
    EXPECT_EQ(values[2046], 1);
    EXPECT_EQ(values[2047], 100) << "the band of the buffer's last bin";
    EXPECT_EQ(values[2048], 1);
    EXPECT_EQ(values.back(), 1);
}

TEST(BandLevelsTest, ALevelIsTheBandsRootScaledAndHeldToOneToTheScale) {
    std::vector<float> spectrum(kLastBin + 1, 0.0f);
    spectrum[0] = 50.0f; // the constant component: never read
    spectrum[1] = 1.0f;  // band 0 alone: sqrt(1 / log10 11) * 1.7 * 80 - 4 = 129, held to 80
    spectrum[5] = 0.04f; // band 1 (bins 2 .. 10): sqrt(0.04 / log10 19) * 170 - 4 = 26.07
    std::vector<int> values(4);
    BandValues(spectrum, 2048, 80, values);
    EXPECT_EQ(values[0], 80);
    BandValues(spectrum, 2048, 100, values);
    EXPECT_EQ(values, (std::vector<int>{100, 26, 1, 1})) << "an empty band's -4 is raised to 1";

    std::vector<int> belowOne(2);
    BandValues(spectrum, 2048, 0, belowOne);
    EXPECT_EQ(belowOne, (std::vector<int>{1, 1})) << "a scale below 1 still gives the minimum";
    spectrum[1] = -1.0f; // no root: read as silence
    BandValues(spectrum, 2048, 100, values);
    EXPECT_EQ(values[0], 1);
}
