#include "shared/AudioAnalyzer.h"

#include <algorithm>
#include <cstring>

namespace Audio {

namespace {

constexpr std::array<int, 7> kPoints = {256, 512, 1024, 2048, 4096, 8192, 16384};

std::size_t indexOf(FftFlag flag) {
    return static_cast<std::uint32_t>(flag) - static_cast<std::uint32_t>(FftFlag::Points256);
}

// memcpy: the capture buffer carries no alignment promise for the wider samples.
template <typename Sample> Sample sampleAt(const void* data, std::size_t index) {
    Sample value;
    std::memcpy(&value, static_cast<const unsigned char*>(data) + index * sizeof(Sample), sizeof(Sample));
    return value;
}

float sampleAsFloat(const void* data, std::size_t index, SampleFormat format) {
    switch (format) {
    case SampleFormat::Float32:
        return sampleAt<float>(data, index);
    case SampleFormat::Pcm16:
        return sampleAt<std::int16_t>(data, index) / 32768.0f;
    case SampleFormat::Pcm32:
        return static_cast<float>(sampleAt<std::int32_t>(data, index) / 2147483648.0);
    }
    return 0.0f;
}

} // namespace

FftFlag fftFlagFor(int fftSize) {
    const auto found = std::find(kPoints.begin(), kPoints.end(), fftSize);
    const auto index = found == kPoints.end() ? 0 : found - kPoints.begin();
    return static_cast<FftFlag>(static_cast<std::uint32_t>(FftFlag::Points256) + index);
}

int pointsOf(FftFlag flag) {
    return kPoints[indexOf(flag)];
}

AudioAnalyzer::AudioAnalyzer()
    : m_ring(kMaxPoints, 0.0f), m_latest(kMaxPoints, 0.0f), m_magnitudes(kMaxPoints / 2, 0.0f) {}

void AudioAnalyzer::push(const void* interleaved, std::size_t frames, int channels, SampleFormat format) {
    if (!interleaved || channels <= 0)
        return;
    std::lock_guard lock(m_mutex);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel)
            sum += sampleAsFloat(interleaved, frame * channels + channel, format);
        append(sum / channels);
    }
}

void AudioAnalyzer::pushSilence(std::size_t frames) {
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < std::min<std::size_t>(frames, kMaxPoints); ++i)
        append(0.0f);
}

void AudioAnalyzer::clear() {
    std::lock_guard lock(m_mutex);
    std::fill(m_ring.begin(), m_ring.end(), 0.0f);
    m_next = 0;
    m_received = 0;
}

void AudioAnalyzer::readFft(float* buffer, int lastIndex, int fftSize) {
    if (!buffer || lastIndex < 0)
        return;
    std::fill(buffer, buffer + lastIndex + 1, 0.0f);
    const FftFlag flag = fftFlagFor(fftSize);
    const int points = pointsOf(flag);
    std::lock_guard lock(m_mutex);
    if (m_received == 0)
        return; // nothing captured: the zeros stand
    copyLatest(points);
    fftOf(flag).magnitudes(std::span(m_latest).first(points), m_magnitudes);
    // n / 2 may exceed the caller's buffer (16384 points into 2049 slots): copy only what fits.
    const int count = std::min(points / 2, lastIndex + 1);
    std::copy_n(m_magnitudes.begin(), count, buffer);
}

void AudioAnalyzer::append(float sample) {
    m_ring[m_next] = sample;
    m_next = (m_next + 1) % m_ring.size();
    m_received = std::min(m_received + 1, m_ring.size());
}

// Oldest first into m_latest[0 .. count); slots never written read as zero.
void AudioAnalyzer::copyLatest(std::size_t count) {
    const std::size_t size = m_ring.size();
    const std::size_t first = (m_next + size - count) % size;
    for (std::size_t i = 0; i < count; ++i)
        m_latest[i] = m_ring[(first + i) % size];
}

Fft& AudioAnalyzer::fftOf(FftFlag flag) {
    std::unique_ptr<Fft>& fft = m_ffts[indexOf(flag)];
    if (!fft)
        fft = std::make_unique<Fft>(pointsOf(flag));
    return *fft;
}

} // namespace Audio
