// The pixel size a picture file declares in its header, read without decoding a pixel, so that a
// decoder can refuse a picture too big for memory before it allocates anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kit {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t pixels() const { return width * height; }
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The size of a PNG, JPEG, GIF, BMP or TIFF picture from its first bytes; for a GIF the largest
// canvas its screen and frames need. Nothing for another format, a header cut short or a size of
// zero: what cannot be measured is not decoded.
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// Whether the bytes begin as one of those formats does, whatever follows.
bool StartsAsPicture(std::span<const std::uint8_t> bytes);

} // namespace kit
