// Loading a picture that may be stored AES-enciphered (the settings are in KAES.h).
#pragma once

#include "shared/KAES.h"
#include "shared/win/KGraphicBmp.h"

#include <optional>
#include <string>
#include <string_view>

namespace KAES {

// AES-128 in block chaining mode with an all-zero IV, PKCS#7 padding removed; nothing when the
// key is not 16 bytes, the data is not whole blocks or the padding is wrong (a wrong key).
std::optional<std::string> DecipherCbc(std::string_view data, std::string_view key);

// A missing file empties bitmap. The file is loaded as an ordinary picture, or else deciphered
// whole with each key of KeyCandidates(keyText) in turn until one gives a picture; when all fail
// bitmap stays as it was. GDI+ must be started.
void DecodeLoadBmp(KGraphic::BitmapPtr& bitmap, std::string_view file, std::string_view keyText = {});

} // namespace KAES
