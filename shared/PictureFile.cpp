#include "shared/PictureFile.h"

#include "shared/FileIO.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace PictureFile {

namespace {

std::span<const std::uint8_t> asBytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

kit::DecodedImage failed(const std::string& path, const std::string& reason) {
    return {std::nullopt, path + ": " + reason};
}

} // namespace

std::optional<kit::Bitmap> DecodePicture(const kit::ImageCodec* codec, std::string_view bytes) {
    if (!codec)
        return std::nullopt;
    kit::DecodedImage decoded = codec->decode(asBytes(bytes));
    return std::move(decoded.bitmap);
}

kit::DecodedImage ReadPicture(const kit::ImageCodec* codec, const std::string& path) {
    if (!codec)
        return failed(path, "no picture codec");
    const std::optional<std::uint64_t> size = FileIO::FileSize(path);
    if (!size)
        return failed(path, "there is no such file");
    if (*size > kMaxFileBytes)
        return failed(path, "a file of " + std::to_string(*size) +
                                " bytes is larger than a picture file may be (" +
                                std::to_string(kMaxFileBytes) + " bytes)");
    std::optional<std::string> bytes = FileIO::ReadFirstBytes(path, kStartBytes);
    if (!bytes)
        return failed(path, "the file could not be read");
    if (std::optional<std::string> refused = codec->refusedStart(asBytes(*bytes)))
        return failed(path, *refused);
    // The rest, unless the start was the whole file; never past the bound, should the file have
    // grown since its size was taken (it is then cut, and fails to decode).
    if (bytes->size() == kStartBytes)
        bytes = FileIO::ReadFirstBytes(path, kMaxFileBytes);
    if (!bytes)
        return failed(path, "the file could not be read");
    kit::DecodedImage image = codec->decode(asBytes(*bytes));
    if (!image.bitmap)
        image.error = path + ": " + image.error;
    return image;
}

std::optional<kit::Bitmap> LoadPicture(const kit::ImageCodec* codec, const std::string& path) {
    return ReadPicture(codec, path).bitmap;
}

kit::SharedBitmap LoadSharedPicture(const kit::ImageCodec* codec, const std::string& path) {
    if (path.empty())
        return nullptr;
    std::optional<kit::Bitmap> picture = LoadPicture(codec, path);
    if (!picture)
        return nullptr;
    return std::make_shared<const kit::Bitmap>(std::move(*picture));
}

} // namespace PictureFile
