/*
 * Windows playback of control sounds, handed to the shared media helper.
 */
#include "scene/model/ControlSound.h"

#include "shared/KMedia.h"

namespace ControlSound {

void Play(std::string_view file) {
    KMedia::KPlaySound(file);
}

} // namespace ControlSound
