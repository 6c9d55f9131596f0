#include "shared/PictureFile.h"

#include "shared/FileIO.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace PictureFile {

std::optional<kit::Bitmap> DecodePicture(const kit::ImageCodec* codec, std::string_view bytes) {
    if (!codec)
        return std::nullopt;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    kit::DecodedImage decoded = codec->decode(data);
    return std::move(decoded.bitmap);
}

std::optional<kit::Bitmap> LoadPicture(const kit::ImageCodec* codec, const std::string& path) {
    if (!codec || !FileIO::FileExists(path))
        return std::nullopt;
    const std::optional<std::string> bytes = FileIO::ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodePicture(codec, *bytes);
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
