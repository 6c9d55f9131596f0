// The spectrum of captured audio: the latest mono samples and the magnitude FFT read from them.
#pragma once

#include "shared/Fft.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Audio {

// The FFT flags readers pass; each selects one transform size.
enum class FftFlag : std::uint32_t {
    Points256 = 0x80000000,
    Points512,
    Points1024,
    Points2048,
    Points4096,
    Points8192,
    Points16384,
};

// 512 .. 16384 select their own size; any other request selects 256 points.
FftFlag fftFlagFor(int fftSize);
int pointsOf(FftFlag flag);

enum class SampleFormat { Float32, Pcm16, Pcm32 };

class AudioAnalyzer {
public:
    static constexpr int kMaxPoints = 16384;

    AudioAnalyzer();

    // Capture thread: appends `frames` interleaved frames of `channels` samples each, mixed down to
    // mono by averaging. Only the latest kMaxPoints samples are kept.
    void push(const void* interleaved, std::size_t frames, int channels, SampleFormat format);
    // Appends `frames` zero samples (a stretch the device marked silent).
    void pushSilence(std::size_t frames);
    // Forgets every sample, so the spectrum reads zero until new ones arrive.
    void clear();

    // Zeroes buffer[0 .. lastIndex], then copies the first min(n / 2, lastIndex + 1) magnitudes of
    // the n-point FFT chosen by fftSize, of the latest n samples (zeros before the first ones).
    void readFft(float* buffer, int lastIndex, int fftSize);

private:
    void append(float sample);
    void copyLatest(std::size_t count);
    Fft& fftOf(FftFlag flag);

    std::mutex m_mutex;
    std::vector<float> m_ring;
    std::size_t m_next = 0;     // ring slot of the next sample
    std::size_t m_received = 0; // samples since the last clear, capped at the ring size
    std::vector<float> m_latest;
    std::vector<float> m_magnitudes;            // the whole n / 2 before the caller's share is copied
    std::array<std::unique_ptr<Fft>, 7> m_ffts; // made on first use of each size
};

// Where captured samples come from. A source pushes into the AudioAnalyzer it was made for, from
// its own thread.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Begins delivering samples; false when there is nothing to capture.
    virtual bool start() = 0;
    // Stops delivering; no push runs once it returns. Harmless when not started.
    virtual void stop() = 0;
};

} // namespace Audio
