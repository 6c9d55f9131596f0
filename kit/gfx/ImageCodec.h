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
    // Any format the platform reads (PNG, JPEG, BMP, the first frame of a GIF); straight alpha in
    // files becomes premultiplied in the bitmap.
    virtual DecodedImage decode(std::span<const std::uint8_t> bytes) const = 0;
    // quality 0..100 applies to JPEG only; PNG keeps the alpha channel.
    virtual EncodedImage encode(const Bitmap& bitmap, ImageFormat format, int quality) const = 0;
};

} // namespace kit
