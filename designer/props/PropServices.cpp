// Pictures of the property rows and panels.
#include "designer/props/PropServices.h"

#include "shared/FileIO.h"

namespace Tessary {

kit::SharedBitmap LoadPropPicture(const kit::ImageCodec* codec, const std::string& file) {
    if (!codec || file.empty() || !FileIO::FileExists(file))
        return nullptr;
    const std::optional<std::string> bytes = FileIO::ReadBytes(file);
    if (!bytes)
        return nullptr;
    kit::DecodedImage decoded =
        codec->decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!decoded.bitmap)
        return nullptr;
    return std::make_shared<const kit::Bitmap>(std::move(*decoded.bitmap));
}

} // namespace Tessary
