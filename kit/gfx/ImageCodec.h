// Picture files to bitmaps and back; the platform supplies the codecs.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit {

enum class ImageFormat { Png, Jpeg };

// The most pixels any decode takes on: an 8K screen's frame (7680 x 4320), the largest a
// wallpaper is shown at, some 130 MB decoded. A picture whose header declares more is refused
// before a pixel is decoded, as a broken one is; a file of a few kilobytes can declare gigabytes.
inline constexpr std::int64_t kMaxDecodePixels = 7680LL * 4320;

// Why these bytes must not be decoded (no size readable from the header, or more pixels than
// kMaxDecodePixels); nothing when they may be. Every decode path asks this first.
std::optional<std::string> RefusedPicture(std::span<const std::uint8_t> bytes);

// Why a file that starts with these bytes is not read any further: no picture format starts so,
// or the size its header declares is more than kMaxDecodePixels. Nothing when the rest may be
// read, also when the size lies beyond these bytes (a JPEG's frame after long metadata): the
// decode asks RefusedPicture of the whole.
std::optional<std::string> RefusedPictureStart(std::span<const std::uint8_t> start);

struct DecodedImage {
    std::optional<Bitmap> bitmap; // nothing when the bytes are no readable picture
    std::string error;            // why, for the log
};

struct EncodedImage {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Any format the platform reads whose size the header tells (PNG, JPEG, BMP, TIFF, the first
    // frame of a GIF) within kMaxDecodePixels; straight alpha in files becomes premultiplied in
    // the bitmap.
    virtual DecodedImage decode(std::span<const std::uint8_t> bytes) const = 0;
    // quality 0..100 applies to JPEG only; PNG keeps the alpha channel.
    virtual EncodedImage encode(const Bitmap& bitmap, ImageFormat format, int quality) const = 0;
    // Asked with the first bytes of a file before the rest is read; see RefusedPictureStart.
    virtual std::optional<std::string> refusedStart(std::span<const std::uint8_t> start) const {
        return RefusedPictureStart(start);
    }
};

} // namespace kit
