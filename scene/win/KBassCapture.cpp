/*
 * Adapts the process's loopback spectrum capture in Win::KBass to the visualizers' capture
 * interface.
 */
#include "scene/win/KBassCapture.h"

#include "shared/win/KBass.h"

namespace scene::win {

namespace {

class LoopbackCapture final : public uKdVisualizer::TSpectrumCapture {
public:
    void start() override { Win::KBass::InitBassSpect(); }
    void stop() override { Win::KBass::CloseBassSpect(); }
    void fft(float* dst, int lastIndex, int fftSize) override { Win::KBass::GetFFT(dst, lastIndex, fftSize); }
};

} // namespace

uKdVisualizer::TSpectrumCapture& KBassCapture() {
    // Made on the first call and shared by every caller after that.
    static LoopbackCapture capture;
    return capture;
}

} // namespace scene::win
