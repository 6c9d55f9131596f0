// Loading a picture file that may be stored AES-enciphered into the kit's bitmap (the key and
// the deciphering are in KAES.h); win/KAESBmp.h does the same for GDI+ bitmaps.
#pragma once

#include "kit/gfx/ImageCodec.h"

#include <string>
#include <string_view>

namespace KAES {

// The file read as an ordinary picture (PictureFile::ReadPicture, with its bounds), or else
// deciphered whole with each key of KeyCandidates(keyText) in turn until one gives a picture.
// When neither gives one, the reason is the ordinary read's.
kit::DecodedImage DecodeLoadPicture(const kit::ImageCodec* codec, const std::string& path,
                                    std::string_view keyText = {});

} // namespace KAES
