// What a scene runtime's spectrum visualizers share: the audio capture the program supplies, kept
// running while any visualizer source uses it, and the one shared source that every visualizer
// reads unless told otherwise.
#pragma once

#include <memory>

namespace scene {
struct SceneRuntime;
}

namespace uKdVisualizer {

class TKdVisualizerData;

// The loopback capture of what the computer plays: the program's (Win::KBass through
// scene::win::KBassCapture), or a test's fake.
class TSpectrumCapture {
public:
    virtual ~TSpectrumCapture() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Zeroes dst[0 .. lastIndex], then writes at most lastIndex + 1 magnitudes of the fftSize-point
    // spectrum (256 .. 16384 points; any other size reads 256). A capture that is not running
    // leaves the zeros.
    virtual void fft(float* dst, int lastIndex, int fftSize) = 0;
};

// Made by the program after its scene runtime, which it joins (SceneRuntime::visualizers) until
// it goes; freed before the runtime and after every visualizer element and source made on it.
// One per runtime rather than one per process: the shared source runs on the runtime's timers,
// so it must end with them, and freeing it closes the capture with the scene rather than never.
// Main thread only.
class TVisualizerServices {
public:
    TVisualizerServices(scene::SceneRuntime& runtime, TSpectrumCapture& capture);
    // Frees the shared source (its elements are left without one), then leaves the runtime.
    ~TVisualizerServices();
    TVisualizerServices(const TVisualizerServices&) = delete;
    TVisualizerServices& operator=(const TVisualizerServices&) = delete;

    // The shared source: made on first use, nameless and ownerless, and started at once.
    TKdVisualizerData& Shared();

    // Every visualizer source uses the capture from its making to its end: the first starts it,
    // and the last one's end stops it, so a scene's own source going leaves the others reading.
    void AcquireCapture();
    void ReleaseCapture();
    int CaptureUsers() const { return m_users; }
    void ReadSpectrum(float* dst, int lastIndex, int fftSize) { m_capture.fft(dst, lastIndex, fftSize); }

private:
    scene::SceneRuntime& m_runtime;
    TSpectrumCapture& m_capture; // not owned
    int m_users = 0;
    std::unique_ptr<TKdVisualizerData> m_shared;
};

} // namespace uKdVisualizer
