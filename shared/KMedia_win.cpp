#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KMedia.h"
#include "base/win/WideText.h"

#include <mmsystem.h>

namespace KMedia {

void KPlaySound(std::string_view file) {
    PlaySoundW(Win::toWide(file).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

} // namespace KMedia
