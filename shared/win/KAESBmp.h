// Loading a picture that may be stored AES-enciphered (the key and the deciphering are in KAES.h).
#pragma once

#include "shared/KAES.h"
#include "shared/win/KGraphicBmp.h"

#include <string_view>

namespace KAES {

// A missing file empties bitmap. The file is loaded as an ordinary picture, or else deciphered
// whole with each key of KeyCandidates(keyText) in turn until one gives a picture; when all fail
// bitmap stays as it was. GDI+ must be started.
void DecodeLoadBmp(KGraphic::BitmapPtr& bitmap, std::string_view file, std::string_view keyText = {});

} // namespace KAES
