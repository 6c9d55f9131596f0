// The sounds of visual scene objects (a press, a hover): played on Windows, silent elsewhere.
#pragma once

#include <string_view>

namespace ControlSound {

// Plays the sound file asynchronously; nothing when it cannot be played.
void Play(std::string_view file);

} // namespace ControlSound
