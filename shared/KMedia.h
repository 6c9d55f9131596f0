// Playing a sound file.
#pragma once

#include <string_view>

namespace KMedia {

// Plays a wave file asynchronously; plays nothing (not even the default sound) when the file
// cannot be played.
void KPlaySound(std::string_view file);

} // namespace KMedia
