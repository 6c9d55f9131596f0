#include "shared/AudioAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

using Audio::AudioAnalyzer;
using Audio::FftFlag;
using Audio::SampleFormat;

namespace {

constexpr double kRate = 48000.0;
constexpr int kConsumerSlots = 2049; // the visualizer's buffer: GetFFT(fft, 2048, FFTSize)

// Interleaved frames; channel c carries gains[c] times the tone.
std::vector<float> tone(double hz, int frames, std::vector<float> gains = {1.0f}) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
        for (float gain : gains)
            samples.push_back(gain * 0.5f *
                              static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
    return samples;
}

void pushTone(AudioAnalyzer& spectrum, double hz, int frames, std::vector<float> gains = {1.0f}) {
    const std::vector<float> samples = tone(hz, frames, gains);
    spectrum.push(samples.data(), frames, static_cast<int>(gains.size()), SampleFormat::Float32);
}

std::vector<float> read(AudioAnalyzer& spectrum, int fftSize, int slots = kConsumerSlots) {
    std::vector<float> buffer(slots, 9.0f);
    spectrum.readFft(buffer.data(), slots - 1, fftSize);
    return buffer;
}

int peakBin(const std::vector<float>& values) {
    return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

bool allZero(const float* first, const float* last) {
    return std::all_of(first, last, [](float v) { return v == 0.0f; });
}

} // namespace

TEST(AudioAnalyzerTest, SizeSelectsItsFlagAndAnyOtherSizeSelects256Points) {
    struct Case {
        int fftSize;
        FftFlag flag;
        int points;
    };
    const Case cases[] = {
        {256, FftFlag::Points256, 256},       {512, FftFlag::Points512, 512},
        {1024, FftFlag::Points1024, 1024},    {2048, FftFlag::Points2048, 2048},
        {4096, FftFlag::Points4096, 4096},    {8192, FftFlag::Points8192, 8192},
        {16384, FftFlag::Points16384, 16384}, {300, FftFlag::Points256, 256},
        {0, FftFlag::Points256, 256},         {-2048, FftFlag::Points256, 256},
        {32768, FftFlag::Points256, 256},     {2047, FftFlag::Points256, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Audio::fftFlagFor(c.fftSize), c.flag) << c.fftSize;
        EXPECT_EQ(Audio::pointsOf(c.flag), c.points) << c.fftSize;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(FftFlag::Points256), 0x80000000u);
    EXPECT_EQ(static_cast<std::uint32_t>(FftFlag::Points16384), 0x80000006u);
}

TEST(AudioAnalyzerTest, ToneOfOneKilohertzPeaksInItsBinForEverySize) {
    AudioAnalyzer spectrum;
    pushTone(spectrum, 1000.0, AudioAnalyzer::kMaxPoints, {1.0f, 1.0f});
    for (int n = 256; n <= 16384; n *= 2) {
        const std::vector<float> values = read(spectrum, n);
        EXPECT_EQ(peakBin(values), std::lround(1000.0 * n / kRate)) << n << " points";
    }
}

// Exactly 2049 floats on the heap, so the sanitizer sees a single write past the end.
TEST(AudioAnalyzerTest, EverySizeFillsOnlyTheConsumersSlots) {
    AudioAnalyzer spectrum;
    pushTone(spectrum, 1000.0, AudioAnalyzer::kMaxPoints);
    for (int n = 256; n <= 16384; n *= 2) {
        auto buffer = std::make_unique<float[]>(kConsumerSlots);
        std::fill_n(buffer.get(), kConsumerSlots, 9.0f);
        spectrum.readFft(buffer.get(), kConsumerSlots - 1, n);
        const int copied = std::min(n / 2, kConsumerSlots);
        EXPECT_EQ(std::count(buffer.get(), buffer.get() + copied, 9.0f), 0) << n;
        EXPECT_GT(buffer[std::lround(1000.0 * n / kRate)], 0.4f) << n;
        EXPECT_TRUE(allZero(buffer.get() + copied, buffer.get() + kConsumerSlots)) << n;
    }
}

TEST(AudioAnalyzerTest, ShortBufferGetsOnlyLastIndexPlusOneValues) {
    AudioAnalyzer spectrum;
    pushTone(spectrum, 5 * kRate / 4096, 4096); // on bin 5 of the 4096-point FFT
    auto buffer = std::make_unique<float[]>(11);
    spectrum.readFft(buffer.get(), 10, 4096);
    EXPECT_NEAR(buffer[5], 0.5f, 1e-3);

    float untouched = 9.0f;
    spectrum.readFft(&untouched, -1, 4096);
    EXPECT_EQ(untouched, 9.0f);
}

TEST(AudioAnalyzerTest, SizeOutsideTheListReadsThe256PointFft) {
    AudioAnalyzer spectrum;
    pushTone(spectrum, 1000.0, 8192);
    const std::vector<float> odd = read(spectrum, 300);
    EXPECT_EQ(odd, read(spectrum, 256));
    EXPECT_EQ(peakBin(odd), 5); // round(1000 * 256 / 48000)
    EXPECT_TRUE(allZero(odd.data() + 128, odd.data() + odd.size()));
}

TEST(AudioAnalyzerTest, SilenceReadsZero) {
    AudioAnalyzer nothingCaptured;
    const std::vector<float> before = read(nothingCaptured, 2048);
    EXPECT_TRUE(allZero(before.data(), before.data() + before.size()));

    AudioAnalyzer silent;
    pushTone(silent, 1000.0, 4096);
    silent.pushSilence(AudioAnalyzer::kMaxPoints);
    const std::vector<float> quiet = read(silent, 16384);
    EXPECT_TRUE(allZero(quiet.data(), quiet.data() + quiet.size()));

    AudioAnalyzer cleared;
    pushTone(cleared, 1000.0, 4096);
    cleared.clear();
    const std::vector<float> after = read(cleared, 2048);
    EXPECT_TRUE(allZero(after.data(), after.data() + after.size()));
}

TEST(AudioAnalyzerTest, ReadsTheLatestSamples) {
    AudioAnalyzer spectrum;
    pushTone(spectrum, 1000.0, AudioAnalyzer::kMaxPoints);
    pushTone(spectrum, 6000.0, 512);
    EXPECT_EQ(peakBin(read(spectrum, 512)), 64); // 6000 * 512 / 48000
}

TEST(AudioAnalyzerTest, ChannelsAreAveraged) {
    AudioAnalyzer both;
    pushTone(both, 3000.0, 1024, {1.0f, 1.0f});
    AudioAnalyzer leftOnly;
    pushTone(leftOnly, 3000.0, 1024, {1.0f, 0.0f});
    AudioAnalyzer opposed;
    pushTone(opposed, 3000.0, 1024, {1.0f, -1.0f});
    AudioAnalyzer sixChannels;
    pushTone(sixChannels, 3000.0, 1024, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});

    const int bin = 64; // 3000 * 1024 / 48000
    const float full = read(both, 1024)[bin];
    EXPECT_NEAR(full, 0.5f, 1e-3);
    EXPECT_NEAR(read(leftOnly, 1024)[bin], full / 2, 1e-3);
    EXPECT_NEAR(read(opposed, 1024)[bin], 0.0f, 1e-6);
    EXPECT_NEAR(read(sixChannels, 1024)[bin], full, 1e-3);
}

TEST(AudioAnalyzerTest, IntegerSamplesAreScaledToFloat) {
    const std::vector<float> samples = tone(3000.0, 1024, {1.0f, 1.0f});
    std::vector<std::int16_t> pcm16;
    std::vector<std::int32_t> pcm32;
    for (float s : samples) {
        pcm16.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0)));
        pcm32.push_back(static_cast<std::int32_t>(std::lround(s * 2147483647.0)));
    }
    AudioAnalyzer fromFloat, from16, from32;
    fromFloat.push(samples.data(), 1024, 2, SampleFormat::Float32);
    from16.push(pcm16.data(), 1024, 2, SampleFormat::Pcm16);
    from32.push(pcm32.data(), 1024, 2, SampleFormat::Pcm32);

    const std::vector<float> expected = read(fromFloat, 1024);
    const std::vector<float> got16 = read(from16, 1024);
    const std::vector<float> got32 = read(from32, 1024);
    for (int k = 0; k < 512; ++k) {
        ASSERT_NEAR(got16[k], expected[k], 1e-3) << k;
        ASSERT_NEAR(got32[k], expected[k], 1e-5) << k;
    }
}
