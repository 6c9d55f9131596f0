#include "scene/elements/BandLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace uKdVisualizer {

namespace {

// The band's value: Trunc(raw) held to at most scale, then to at least 1. A spectrum that is no
// number (a broken capture) reads as silence.
int LevelValue(double raw, int scale) {
    if (std::isnan(raw))
        return 1;
    const double capped = std::min(std::trunc(raw), static_cast<double>(scale));
    return capped < 1 ? 1 : static_cast<int>(capped);
}

} // namespace

int BandEnd(int i, int n, int fftSize, int previousEnd, int lastBin) {
    const double exponent = n > 1 ? 10.0 * i / (n - 1) : 10.0;
    // 64 bits: fftSize comes from scene files and may be any integer.
    std::int64_t end = static_cast<std::int64_t>(std::pow(2.0, exponent));
    end = std::min(end, static_cast<std::int64_t>(fftSize) - 1);
    if (end <= previousEnd)
        end = static_cast<std::int64_t>(previousEnd) + 1;
    return static_cast<int>(std::min<std::int64_t>(end, lastBin));
}

void BandValues(std::span<const float> spectrum, int fftSize, int scale, std::span<int> values) {
    const int n = static_cast<int>(values.size());
    const int lastBin = static_cast<int>(spectrum.size()) - 1;
    int start = 0; // the previous band's end: this band's bins follow it
    for (int i = 0; i < n; ++i) {
        const int end = BandEnd(i, n, fftSize, start, lastBin);
        float sum = 0;
        for (int bin = start + 1; bin <= end; ++bin)
            sum += spectrum[static_cast<std::size_t>(bin)];
        const double level = std::sqrt(sum / std::log10(end - start + 10.0));
        values[static_cast<std::size_t>(i)] = LevelValue(level * 1.7 * scale - 4, scale);
        start = std::max(start, end);
    }
}

} // namespace uKdVisualizer
