// Magnitude spectrum of real samples: a Hann window and an iterative radix-2 FFT of one fixed size.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace Audio {

class Fft {
public:
    // size: a power of two, at least 2. Twiddles, bit reversal and window are computed once here.
    explicit Fft(int size);

    int size() const { return m_size; }

    // Windows size() samples and writes size() / 2 magnitudes, bins 0 .. size()/2 - 1 (bin k is
    // k * rate / size Hz). Scaled by 2 / sum(window): a sine of amplitude A that falls on a bin
    // reads A there, so a full-scale tone peaks near 1 (down to 0.85 A between two bins).
    void magnitudes(std::span<const float> samples, std::span<float> out);

private:
    void transform();

    int m_size;
    float m_scale;
    std::vector<int> m_bitReversed;
    std::vector<std::complex<float>> m_twiddles; // exp(-2 pi i k / size), k < size / 2
    std::vector<float> m_window;
    std::vector<std::complex<float>> m_work;
};

} // namespace Audio
