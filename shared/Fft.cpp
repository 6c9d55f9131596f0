#include "shared/Fft.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace Audio {

namespace {

bool isPowerOfTwo(int n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

std::vector<int> bitReversalTable(int size) {
    std::vector<int> table(size, 0);
    int bits = 0;
    while ((1 << bits) < size)
        ++bits;
    for (int i = 0; i < size; ++i)
        for (int b = 0; b < bits; ++b)
            if (i & (1 << b))
                table[i] |= 1 << (bits - 1 - b);
    return table;
}

std::vector<std::complex<float>> twiddleTable(int size) {
    std::vector<std::complex<float>> table(size / 2);
    for (int k = 0; k < size / 2; ++k) {
        // Computed in double: the float error of large sizes would otherwise grow with k.
        const double angle = -2.0 * std::numbers::pi * k / size;
        table[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    return table;
}

// The periodic Hann window, which keeps a tone on a bin from leaking into the bins beyond its neighbours.
std::vector<float> hannWindow(int size) {
    std::vector<float> window(size);
    for (int i = 0; i < size; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
    return window;
}

// Written out: the library's operator* checks for NaN and infinity on every call, in the inner loop.
std::complex<float> multiply(std::complex<float> a, std::complex<float> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

} // namespace

Fft::Fft(int size) : m_size(size) {
    if (!isPowerOfTwo(size)) {
        std::fprintf(stderr, "Fft: size %d is not a power of two\n", size);
        std::abort();
    }
    m_bitReversed = bitReversalTable(size);
    m_twiddles = twiddleTable(size);
    m_window = hannWindow(size);
    m_work.resize(size);
    double windowSum = 0;
    for (float w : m_window)
        windowSum += w;
    m_scale = static_cast<float>(2.0 / windowSum);
}

void Fft::magnitudes(std::span<const float> samples, std::span<float> out) {
    for (int i = 0; i < m_size; ++i)
        m_work[m_bitReversed[i]] = {samples[i] * m_window[i], 0.0f};
    transform();
    for (int k = 0; k < m_size / 2; ++k) {
        const float re = m_work[k].real();
        const float im = m_work[k].imag();
        out[k] = std::sqrt(re * re + im * im) * m_scale;
    }
}

// Decimation in time over the bit-reversed input: each pass joins pairs of half-length spectra.
void Fft::transform() {
    for (int half = 1; half < m_size; half *= 2) {
        const int twiddleStep = m_size / (2 * half);
        for (int start = 0; start < m_size; start += 2 * half) {
            for (int j = 0; j < half; ++j) {
                const std::complex<float> odd =
                    multiply(m_twiddles[j * twiddleStep], m_work[start + half + j]);
                const std::complex<float> even = m_work[start + j];
                m_work[start + j] = even + odd;
                m_work[start + half + j] = even - odd;
            }
        }
    }
}

} // namespace Audio
