/*
 * Registers itself with the scene runtime for as long as it lives, builds the shared visualizer
 * source the first time it is asked for, and counts capture users so that only the first acquire
 * starts the capture and only the last release stops it.
 */
#include "scene/elements/VisualizerServices.h"

#include "scene/elements/uKdVisualizer.h"
#include "scene/runtime/SceneRuntime.h"

namespace uKdVisualizer {

TVisualizerServices::TVisualizerServices(scene::SceneRuntime& runtime, TSpectrumCapture& capture)
    : m_runtime(runtime), m_capture(capture) {
    m_runtime.visualizers = this;
}

TVisualizerServices::~TVisualizerServices() {
    // The shared source is freed while the runtime still points here; only then is the link
    // cleared, and only if it is still this object's.
    m_shared.reset();
    if (m_runtime.visualizers == this)
        m_runtime.visualizers = nullptr;
}

// Its empty name keeps the configuration steps from reading or writing anything.
TKdVisualizerData& TVisualizerServices::Shared() {
    if (!m_shared) {
        m_shared = std::make_unique<TKdVisualizerData>(m_runtime, nullptr);
        m_shared->Enabled_cache = true;
        m_shared->InitFinished();
    }
    return *m_shared;
}

void TVisualizerServices::AcquireCapture() {
    // Post-increment: only the step from 0 to 1 starts the capture, so two acquires start it once.
    if (m_users++ == 0)
        m_capture.start();
}

void TVisualizerServices::ReleaseCapture() {
    // A release with no users is ignored, so the count never drops below zero.
    if (m_users > 0 && --m_users == 0)
        m_capture.stop();
}

} // namespace uKdVisualizer
