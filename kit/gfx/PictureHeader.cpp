#include "kit/gfx/PictureHeader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace kit {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool startsWith(Bytes bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Unsigned integers at an offset; 0 when the bytes end before them.
std::uint32_t bigEndian(Bytes bytes, std::size_t at, std::size_t length) {
    if (at > bytes.size() || bytes.size() - at < length)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

std::uint32_t littleEndian(Bytes bytes, std::size_t at, std::size_t length) {
    if (at > bytes.size() || bytes.size() - at < length)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = length; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

// Sides beyond the int range fit no decoder's bitmap, and would overflow the pixel count.
std::optional<PictureSize> measured(std::int64_t width, std::int64_t height) {
    constexpr std::int64_t kLargestSide = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return PictureSize{width, height};
}

std::optional<PictureSize> pngSize(Bytes bytes) {
    // The IHDR chunk comes first, right after the signature.
    if (!startsWith(bytes.subspan(std::min<std::size_t>(12, bytes.size())), "IHDR"))
        return std::nullopt;
    return measured(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
}

// Start-of-frame markers carry the size: C0..CF except DHT (C4), JPG (C8) and DAC (CC).
bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureSize> jpegSize(Bytes bytes) {
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt; // the image data begins, or ends, before any frame header
        const std::uint32_t length = bigEndian(bytes, at, 2);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker))
            return measured(bigEndian(bytes, at + 5, 2), bigEndian(bytes, at + 3, 2));
        at += length;
    }
    return std::nullopt;
}

// Skips a run of GIF data sub-blocks from at; the offset after the terminator, or past the end.
std::size_t skipSubBlocks(Bytes bytes, std::size_t at) {
    while (at < bytes.size() && bytes[at] != 0)
        at += std::size_t{1} + bytes[at];
    return at + 1;
}

std::size_t colourTableBytes(std::uint8_t flags) {
    return (flags & 0x80) ? 3u * (2u << (flags & 0x07)) : 0;
}

// A frame larger than the logical screen still gets its own buffer in a decoder: the canvas
// counted is the screen widened to every frame met until the trailer or the end of the bytes.
std::optional<PictureSize> gifSize(Bytes bytes) {
    if (bytes.size() < 13)
        return std::nullopt;
    std::int64_t width = littleEndian(bytes, 6, 2);
    std::int64_t height = littleEndian(bytes, 8, 2);
    std::size_t at = 13 + colourTableBytes(bytes[10]);
    while (at < bytes.size() && bytes[at] != 0x3B) {
        if (bytes[at] == 0x21) {
            at = skipSubBlocks(bytes, at + 2);
        } else if (bytes[at] == 0x2C && at + 10 <= bytes.size()) {
            width = std::max<std::int64_t>(width,
                                           littleEndian(bytes, at + 1, 2) + littleEndian(bytes, at + 5, 2));
            height = std::max<std::int64_t>(height,
                                            littleEndian(bytes, at + 3, 2) + littleEndian(bytes, at + 7, 2));
            at = skipSubBlocks(bytes, at + 10 + colourTableBytes(bytes[at + 9]) + 1);
        } else {
            break;
        }
    }
    return measured(width, height);
}

std::optional<PictureSize> bmpSize(Bytes bytes) {
    const std::uint32_t headerSize = littleEndian(bytes, 14, 4);
    if (headerSize == 12) // the old core header: 16-bit sizes
        return measured(littleEndian(bytes, 18, 2), littleEndian(bytes, 20, 2));
    if (headerSize < 16 || bytes.size() < 26)
        return std::nullopt;
    // Signed: a negative height means rows stored top-down.
    const auto width = static_cast<std::int32_t>(littleEndian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
    return measured(width, height < 0 ? -static_cast<std::int64_t>(height) : height);
}

std::optional<PictureSize> tiffSize(Bytes bytes) {
    const bool little = bytes[0] == 'I';
    const auto read = [&](std::size_t at, std::size_t length) {
        return little ? littleEndian(bytes, at, length) : bigEndian(bytes, at, length);
    };
    // The first directory describes the first page, the one decoders show.
    const std::size_t directory = read(4, 4);
    const std::uint32_t entries = read(directory, 2);
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + std::size_t{12} * i;
        if (entry + 12 > bytes.size())
            break;
        const std::uint32_t tag = read(entry, 2);
        const std::uint32_t type = read(entry + 2, 2);
        const std::uint32_t value = type == 3 ? read(entry + 8, 2) : type == 4 ? read(entry + 8, 4) : 0;
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
    }
    return measured(width, height);
}

using SizeReader = std::optional<PictureSize> (*)(Bytes);

// The size reader of the format the bytes begin as; nullptr for none.
SizeReader sizeReaderFor(Bytes bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return pngSize;
    if (startsWith(bytes, "\xFF\xD8"))
        return jpegSize;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return gifSize;
    if (startsWith(bytes, "BM"))
        return bmpSize;
    if (startsWith(bytes, std::string_view("II*\0", 4)) || startsWith(bytes, std::string_view("MM\0*", 4)))
        return tiffSize;
    return nullptr;
}

} // namespace

std::optional<PictureSize> ReadPictureSize(Bytes bytes) {
    const SizeReader read = sizeReaderFor(bytes);
    return read ? read(bytes) : std::nullopt;
}

bool StartsAsPicture(Bytes bytes) {
    return sizeReaderFor(bytes) != nullptr;
}

} // namespace kit
