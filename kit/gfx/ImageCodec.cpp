#include "kit/gfx/ImageCodec.h"

#include "kit/gfx/PictureHeader.h"

namespace kit {

namespace {

std::optional<std::string> refusedSize(const PictureSize& size) {
    if (size.pixels() <= kMaxDecodePixels)
        return std::nullopt;
    return "a picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels is more than the " + std::to_string(kMaxDecodePixels) + " decoded at most";
}

} // namespace

std::optional<std::string> RefusedPicture(std::span<const std::uint8_t> bytes) {
    const std::optional<PictureSize> size = ReadPictureSize(bytes);
    if (!size)
        return "no picture format whose size can be read";
    return refusedSize(*size);
}

std::optional<std::string> RefusedPictureStart(std::span<const std::uint8_t> start) {
    if (!StartsAsPicture(start))
        return "not a picture: no PNG, JPEG, GIF, BMP or TIFF file starts so";
    const std::optional<PictureSize> size = ReadPictureSize(start);
    return size ? refusedSize(*size) : std::nullopt;
}

} // namespace kit
