// Pictures from files and from downloaded bytes, decoded through a codec.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PictureFile {

// The largest picture file read: the most pixels decoded (kit::kMaxDecodePixels) stored unpacked
// at 8 bytes a pixel (16-bit RGBA), and 16 MB for what a file holds besides its pixels.
inline constexpr std::uint64_t kMaxFileBytes = kit::kMaxDecodePixels * 8 + (16 << 20);
// What is read of a file first, for the codec to tell a picture of a size it decodes.
inline constexpr std::uint64_t kStartBytes = 64 * 1024;

// The bytes as a picture; nothing without a codec or when they are no readable picture.
std::optional<kit::Bitmap> DecodePicture(const kit::ImageCodec* codec, std::string_view bytes);

// The file's picture, or why there is none ("<path>: <reason>"). A file larger than kMaxFileBytes
// is refused unread, and one whose first bytes the codec refuses (no picture, too many pixels) is
// read no further.
kit::DecodedImage ReadPicture(const kit::ImageCodec* codec, const std::string& path);
// The same without the reason: nothing without a codec, or when the file is missing, unreadable,
// refused or no picture.
std::optional<kit::Bitmap> LoadPicture(const kit::ImageCodec* codec, const std::string& path);
// The same, shared, as picture controls take it; none for an empty path too.
kit::SharedBitmap LoadSharedPicture(const kit::ImageCodec* codec, const std::string& path);

} // namespace PictureFile
