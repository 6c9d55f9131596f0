// The visualizers' audio capture in a Windows program: the process's loopback capture (Win::KBass).
#pragma once

#include "scene/elements/VisualizerServices.h"

namespace scene::win {

// The same capture for the whole process; it lives until the process ends. Give it to the
// runtime's TVisualizerServices, which starts it while a visualizer source uses it.
uKdVisualizer::TSpectrumCapture& KBassCapture();

} // namespace scene::win
