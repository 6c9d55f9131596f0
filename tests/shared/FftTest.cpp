/*
 * Tests Audio::Fft, which is built for one size and writes n / 2 magnitudes of a Hann-windowed
 * spectrum into the caller's buffer. Pure tones check the peak bin and amplitude, and silence
 * checks for exact zeros. Random noise is compared with a direct O(n^2) transform, and one object
 * is reused to show that calls leave no state behind.
 */
#include "shared/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A tone of f Hz lands in bin f * n / kRate, so 1 kHz at 1024 points sits near bin 21.3.
constexpr double kRate = 48000.0;

std::vector<float> sine(double hz, double amplitude, int count) {
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    return samples;
}

std::vector<float> spectrumOf(const std::vector<float>& samples) {
    Audio::Fft fft(static_cast<int>(samples.size()));
    // Prefilled with -1 so a bin the transform leaves unwritten shows up instead of passing as
    // zero.
    std::vector<float> out(samples.size() / 2, -1.0f);
    fft.magnitudes(samples, out);
    return out;
}

int peakBin(const std::vector<float>& magnitudes) {
    return static_cast<int>(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin());
}

// The plain definition, O(n^2), with the same periodic Hann window and scaling.
std::vector<float> referenceSpectrum(const std::vector<float>& samples) {
    const int n = static_cast<int>(samples.size());
    std::vector<float> out(n / 2);
    for (int k = 0; k < n / 2; ++k) {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i) {
            // Uses n rather than n - 1 in the cosine, which makes the window periodic.
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
            sum += samples[i] * window * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
        }
        out[k] = static_cast<float>(std::abs(sum) * 4.0 / n); // window sum is n / 2
    }
    return out;
}

} // namespace

TEST(FftTest, ToneOfOneKilohertzPeaksInItsBinAtEverySize) {
    for (int n = 256; n <= 16384; n *= 2) {
        const std::vector<float> magnitudes = spectrumOf(sine(1000.0, 0.5, n));
        ASSERT_EQ(magnitudes.size(), static_cast<size_t>(n / 2));
        // lround picks the nearest bin: at 256 points, 1000 * 256 / 48000 is 5.33, so the peak
        // must be in bin 5.
        EXPECT_EQ(peakBin(magnitudes), std::lround(1000.0 * n / kRate)) << n << " points";
        // Between two bins the window loses at most about 15 %.
        EXPECT_GT(magnitudes[peakBin(magnitudes)], 0.5 * 0.84) << n << " points";
        EXPECT_LE(magnitudes[peakBin(magnitudes)], 0.5 * 1.001) << n << " points";
    }
}

TEST(FftTest, ToneOnABinReadsItsAmplitudeAndLeaksOnlyIntoTheNeighbours) {
    const int n = 1024;
    const int bin = 40;
    // 40 * 48000 / 1024 is 1875 Hz, exactly on bin 40, so the peak loses nothing to falling
    // between bins.
    const std::vector<float> magnitudes = spectrumOf(sine(bin * kRate / n, 1.0, n));
    EXPECT_NEAR(magnitudes[bin], 1.0f, 1e-3);
    EXPECT_NEAR(magnitudes[bin - 1], 0.5f, 1e-3); // Hann: half the peak next door
    EXPECT_NEAR(magnitudes[bin + 1], 0.5f, 1e-3);
    for (int k = 0; k < n / 2; ++k) {
        if (std::abs(k - bin) > 1) {
            EXPECT_NEAR(magnitudes[k], 0.0f, 1e-4) << "bin " << k;
        }
    }
}

TEST(FftTest, SilenceGivesZeros) {
    for (int n : {256, 4096}) {
        const std::vector<float> magnitudes = spectrumOf(std::vector<float>(n, 0.0f));
        // Silence must give exactly 0, not merely small values.
        EXPECT_TRUE(std::all_of(magnitudes.begin(), magnitudes.end(), [](float m) { return m == 0.0f; }));
    }
}

TEST(FftTest, NoiseMatchesThePlainTransform) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // Two points is the smallest size and yields a single bin.
    for (int n : {2, 8, 256, 1024}) {
        std::vector<float> samples(n);
        std::generate(samples.begin(), samples.end(), [&] { return noise(random); });
        const std::vector<float> fast = spectrumOf(samples);
        const std::vector<float> plain = referenceSpectrum(samples);
        for (int k = 0; k < n / 2; ++k)
            ASSERT_NEAR(fast[k], plain[k], 1e-4) << n << " points, bin " << k;
    }
}

TEST(FftTest, ReusedTransformGivesTheSameResult) {
    Audio::Fft fft(512);
    const std::vector<float> samples = sine(3000.0, 0.8, 512);
    std::vector<float> first(256), second(256);
    fft.magnitudes(samples, first);
    // A call with different data comes between the two equal ones, so any buffer the object kept
    // between calls would make first and second differ.
    fft.magnitudes(std::vector<float>(512, 0.25f), second);
    fft.magnitudes(samples, second);
    EXPECT_EQ(first, second);
}
