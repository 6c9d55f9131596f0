/*
 * Tests the spectrum state of KBass: opening, closing and reopening it, what GetFFT writes with
 * and without capture, and that a running capture is kept. SetSampleSourceFactory swaps in
 * ToneSource, which pushes one buffer of a sine into the analyzer on start and records in
 * SourceLog how many sources were made and stopped. TearDown closes the state and clears the
 * factory, so each test begins with no state and the default source.
 */
#include "shared/win/KBass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace KBass = Win::KBass;

namespace {

// The tests expect GetFFT to write one slot more than the count it is given, so asking for 2048
// fills all 2049.
constexpr int kSlots = 2049; // the visualizer reads GetFFT(fft, 2048, FFTSize)

std::vector<float> readSpectrum(int fftSize) {
    // The 9.0 filler shows any slot that GetFFT left unwritten, since a real spectrum value is
    // never exactly 9.
    std::vector<float> buffer(kSlots, 9.0f);
    KBass::GetFFT(buffer.data(), kSlots - 1, fftSize);
    return buffer;
}

bool allZero(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });
}

int peakBin(const std::vector<float>& values) {
    return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

struct SourceLog {
    int made = 0;
    int stopped = 0;
};

// Delivers a 1 kHz tone at 48 kHz as soon as it starts, as a capture thread would.
class ToneSource final : public Audio::SampleSource {
public:
    ToneSource(Audio::AudioAnalyzer& sink, SourceLog& log, bool canStart)
        : m_sink(sink), m_log(log), m_canStart(canStart) {}
    bool start() override {
        if (!m_canStart)
            return false;
        // One buffer of kMaxPoints mono float samples is pushed before start returns, so the
        // spectrum is ready as soon as capture begins; at 48 kHz a 1 kHz period is 48 samples.
        std::vector<float> samples(Audio::AudioAnalyzer::kMaxPoints);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / 48000.0));
        m_sink.push(samples.data(), samples.size(), 1, Audio::SampleFormat::Float32);
        return true;
    }
    // Only stop is counted here; the factory counts each source made.
    void stop() override { ++m_log.stopped; }

private:
    Audio::AudioAnalyzer& m_sink;
    SourceLog& m_log;
    bool m_canStart;
};

class KBassTest : public ::testing::Test {
protected:
    void useToneSource(bool canStart) {
        KBass::SetSampleSourceFactory([this, canStart](Audio::AudioAnalyzer& sink) {
            ++m_log.made;
            return std::make_unique<ToneSource>(sink, m_log, canStart);
        });
    }
    void TearDown() override {
        KBass::CloseBassSpect();
        KBass::SetSampleSourceFactory({});
    }

    SourceLog m_log;
};

} // namespace

// Under Wine there may be no output device: then the state exists, nothing is captured and the
// spectrum reads zero. With a device, capture starts; either way closing ends it.
TEST_F(KBassTest, LoopbackCaptureStartsOrFailsCleanly) {
    KBass::InitBassSpect();
    EXPECT_TRUE(KBass::IsBassInited);
    const bool capturing = KBass::IsBassCapturing();
    std::printf("loopback capture %s\n", capturing ? "running" : "unavailable");
    const std::vector<float> values = readSpectrum(2048);
    if (!capturing) {
        EXPECT_TRUE(allZero(values));
    }
    // Every slot is written, with or without live capture.
    EXPECT_EQ(std::count(values.begin(), values.end(), 9.0f), 0);

    KBass::CloseBassSpect();
    EXPECT_FALSE(KBass::IsBassInited);
    EXPECT_FALSE(KBass::IsBassCapturing());
    EXPECT_TRUE(allZero(readSpectrum(2048)));

    KBass::ReloadBassSpect();
    EXPECT_TRUE(KBass::IsBassInited);
    EXPECT_EQ(KBass::IsBassCapturing(), capturing);
}

TEST_F(KBassTest, ReloadAfterCloseCapturesAgain) {
    useToneSource(true);
    KBass::InitBassSpect();
    ASSERT_TRUE(KBass::IsBassCapturing());
    EXPECT_EQ(peakBin(readSpectrum(2048)), 43); // round(1000 * 2048 / 48000)

    KBass::CloseBassSpect();
    EXPECT_FALSE(KBass::IsBassInited);
    // Closing stops the one running source exactly once.
    EXPECT_EQ(m_log.stopped, 1);
    EXPECT_TRUE(allZero(readSpectrum(2048)));

    KBass::ReloadBassSpect();
    EXPECT_TRUE(KBass::IsBassInited);
    EXPECT_TRUE(KBass::IsBassCapturing());
    // A size of 300 gives 256 points, so the 1 kHz tone peaks at 1000 * 256 / 48000 = 5.3, bin 5.
    EXPECT_EQ(peakBin(readSpectrum(300)), 5); // 256 points
    // Reloading makes a new source instead of reusing the closed one.
    EXPECT_EQ(m_log.made, 2);
}

TEST_F(KBassTest, FailedCaptureLeavesTheStateWithZeroSpectrum) {
    useToneSource(false);
    KBass::InitBassSpect();
    EXPECT_TRUE(KBass::IsBassInited);
    EXPECT_FALSE(KBass::IsBassCapturing());
    EXPECT_TRUE(allZero(readSpectrum(16384)));
    // A source whose start failed is never stopped.
    EXPECT_EQ(m_log.stopped, 0);
}

TEST_F(KBassTest, StartWhileCapturingKeepsTheRunningCapture) {
    useToneSource(true);
    KBass::InitBassSpect();
    KBass::InitBassSpect();
    // The second InitBassSpect made no new source.
    EXPECT_EQ(m_log.made, 1);
    EXPECT_EQ(peakBin(readSpectrum(2048)), 43);
}

TEST_F(KBassTest, CloseIsIdempotentAndGetFftWithoutStateReadsZero) {
    KBass::CloseBassSpect();
    KBass::CloseBassSpect();
    EXPECT_FALSE(KBass::IsBassInited);
    EXPECT_TRUE(allZero(readSpectrum(8192)));
    float untouched = 9.0f;
    // A negative count writes nothing.
    KBass::GetFFT(&untouched, -1, 2048);
    EXPECT_EQ(untouched, 9.0f);
}
