// Loopback capture of the default audio output, and the magnitude spectrum the visualizer reads.
#pragma once

#include "shared/AudioAnalyzer.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Win::KBass {

// The spectrum state of this process exists. Cleared by CloseBassSpect, so that the next
// InitBassSpect builds it again and a reload captures once more. Atomic: readers may sit on
// another thread than the one that starts and stops the capture.
inline std::atomic<bool> IsBassInited = false;

// Starts capturing the default output (nothing happens while a capture runs). Without an output
// device the spectrum state still exists and reads zero.
void InitBassSpect();
// Stops the capture, waits for its thread and frees the spectrum state. Safe to repeat.
void CloseBassSpect();
// CloseBassSpect, then InitBassSpect: after resuming or when the default device may have changed.
void ReloadBassSpect();
// Zeroes buffer[0 .. lastIndex] and copies in at most lastIndex + 1 magnitudes of the FFT chosen by
// fftSize (256 .. 16384 points, any other size 256), n / 2 of them at most.
void GetFFT(float* buffer, int lastIndex, int fftSize);

// Samples are being captured now.
bool IsBassCapturing();

using SampleSourceFactory = std::function<std::unique_ptr<Audio::SampleSource>(Audio::AudioAnalyzer&)>;
// The capture the next InitBassSpect starts; an empty factory restores the loopback capture.
// Lets a test feed known samples through the same lifecycle.
void SetSampleSourceFactory(SampleSourceFactory factory);

// Loopback capture of the default render device, polled on a thread of its own.
std::unique_ptr<Audio::SampleSource> MakeLoopbackSource(Audio::AudioAnalyzer& sink);

} // namespace Win::KBass
