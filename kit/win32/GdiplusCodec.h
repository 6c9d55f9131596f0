// Picture files through GDI+: the kit's ImageCodec on Windows.
#pragma once

#include "kit/gfx/ImageCodec.h"

#include <string>
#include <vector>

namespace kit::win32 {

// A format the platform reads, for the filters of file dialogs.
struct ImageFileFormat {
    std::string name;     // "JPEG"
    std::string patterns; // "*.JPG;*.JPEG;*.JPE;*.JFIF"
    friend bool operator==(const ImageFileFormat&, const ImageFileFormat&) = default;
};

// GDI+ must be started (Win::GdiplusSession) while the codec is used.
class GdiplusCodec final : public ImageCodec {
public:
    // The first frame of an animated GIF.
    DecodedImage decode(std::span<const std::uint8_t> bytes) const override;
    // The file is read whole first, so it stays free to be replaced while the picture is shown.
    DecodedImage decodeFile(const std::string& path) const;
    // The same, shrunk to width pixels wide with its aspect kept when it is wider, for pictures
    // kept at a small size (thumbnails): the full size lives only while it is shrunk.
    DecodedImage decodeFileToWidth(const std::string& path, int width) const;
    // PNG keeps the alpha channel, straight as the format stores it; JPEG drops it.
    EncodedImage encode(const Bitmap& bitmap, ImageFormat format, int quality) const override;

    // Every decoder GDI+ has, in its order.
    std::vector<ImageFileFormat> readableFormats() const;
};

} // namespace kit::win32
