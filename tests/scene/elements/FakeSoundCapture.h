// An audio capture for the visualizer tests: hands out the spectra a test gives, one per read (the
// last one again once they run out), honours the reader's bound, and counts starts and stops.
#pragma once

#include "scene/elements/VisualizerServices.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <vector>

namespace scenetest {

class FakeSoundCapture final : public uKdVisualizer::TSpectrumCapture {
public:
    using Spectrum = std::map<int, float>; // magnitude by bin; other bins read zero

    void start() override {
        ++starts;
        running = true;
    }
    void stop() override {
        ++stops;
        running = false;
    }
    void fft(float* dst, int lastIndex, int fftSize) override {
        ++reads;
        lastFftSize = fftSize;
        if (failReads)
            throw std::runtime_error("the capture failed");
        std::fill(dst, dst + lastIndex + 1, 0.0f);
        if (!running || frames.empty())
            return;
        const Spectrum& frame = frames[std::min(next++, frames.size() - 1)];
        for (const auto& [bin, magnitude] : frame)
            if (bin >= 0 && bin <= lastIndex)
                dst[bin] = magnitude;
    }

    std::vector<Spectrum> frames;
    bool failReads = false;
    bool running = false;
    int starts = 0;
    int stops = 0;
    int reads = 0;
    int lastFftSize = 0;

private:
    std::size_t next = 0;
};

} // namespace scenetest
