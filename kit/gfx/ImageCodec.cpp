#include "kit/gfx/ImageCodec.h"

#include "kit/gfx/PictureHeader.h"

namespace kit {

std::optional<std::string> RefusedPicture(std::span<const std::uint8_t> bytes) {
    const std::optional<PictureSize> size = ReadPictureSize(bytes);
    if (!size)
        return "no picture format whose size can be read";
    if (size->pixels() > kMaxDecodePixels)
        return "a picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels is more than the " + std::to_string(kMaxDecodePixels) + " decoded at most";
    return std::nullopt;
}

} // namespace kit
