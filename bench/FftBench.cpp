// Times the spectrum transform against the plain O(n^2) DFT of the same windowed input, for every
// size the visualizer can ask for, and prints one table row per size.
#include "shared/Fft.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The same periodic Hann window and scaling as the transform, summed term by term. Sines and
// cosines come from a table, so the loop measures the n^2 multiply-adds rather than the trigonometry.
class PlainDft {
public:
    explicit PlainDft(int size) : m_size(size), m_roots(size), m_window(size) {
        for (int i = 0; i < size; ++i) {
            m_roots[i] = std::polar(1.0f, static_cast<float>(-2.0 * std::numbers::pi * i / size));
            m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
        }
    }

    void magnitudes(const std::vector<float>& samples, std::vector<float>& out) const {
        for (int k = 0; k < m_size / 2; ++k) {
            float re = 0.0f;
            float im = 0.0f;
            for (int i = 0; i < m_size; ++i) {
                const std::complex<float> root = m_roots[(static_cast<long long>(k) * i) % m_size];
                const float x = samples[i] * m_window[i];
                re += x * root.real();
                im += x * root.imag();
            }
            out[k] = std::sqrt(re * re + im * im) * 4.0f / m_size;
        }
    }

private:
    int m_size;
    std::vector<std::complex<float>> m_roots;
    std::vector<float> m_window;
};

// Repeats `frame` until `budget` has passed (at least once) and returns microseconds per frame.
template <typename Frame> double microsecondsPerFrame(Frame frame, std::chrono::milliseconds budget) {
    long long frames = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        frame();
        ++frames;
        elapsed = Clock::now() - start;
    } while (elapsed < budget);
    return std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(frames);
}

} // namespace

int main() {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::printf("%7s %14s %14s %10s %12s\n", "points", "FFT us/frame", "DFT us/frame", "DFT/FFT",
                "max |diff|");
    for (int n = 256; n <= 16384; n *= 2) {
        std::vector<float> samples(n);
        for (float& s : samples)
            s = noise(random);
        Audio::Fft fft(n);
        PlainDft dft(n);
        std::vector<float> fast(n / 2), plain(n / 2);

        const double fftTime =
            microsecondsPerFrame([&] { fft.magnitudes(samples, fast); }, std::chrono::milliseconds(300));
        const double dftTime =
            microsecondsPerFrame([&] { dft.magnitudes(samples, plain); }, std::chrono::milliseconds(300));
        float maxDiff = 0.0f;
        for (int k = 0; k < n / 2; ++k)
            maxDiff = std::max(maxDiff, std::abs(fast[k] - plain[k]));
        std::printf("%7d %14.2f %14.2f %10.1f %12.2e\n", n, fftTime, dftTime, dftTime / fftTime, maxDiff);
    }
    return 0;
}
