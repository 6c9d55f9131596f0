// Pictures from files and from downloaded bytes, decoded through a codec.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace PictureFile {

// The bytes as a picture; nothing without a codec or when they are no readable picture.
std::optional<kit::Bitmap> DecodePicture(const kit::ImageCodec* codec, std::string_view bytes);

// The file's picture; nothing without a codec, or when the file is missing, unreadable or no
// picture.
std::optional<kit::Bitmap> LoadPicture(const kit::ImageCodec* codec, const std::string& path);
// The same, shared, as picture controls take it; none for an empty path too.
kit::SharedBitmap LoadSharedPicture(const kit::ImageCodec* codec, const std::string& path);

} // namespace PictureFile
