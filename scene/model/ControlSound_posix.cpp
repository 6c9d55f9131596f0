#include "scene/model/ControlSound.h"

namespace ControlSound {

// The native build has no sound device to play on.
void Play(std::string_view) {}

} // namespace ControlSound
