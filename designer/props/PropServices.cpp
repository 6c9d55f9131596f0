// Pictures of the property rows and panels.
#include "designer/props/PropServices.h"

#include "shared/PictureFile.h"

#include <utility>

namespace Tessary {

kit::SharedBitmap LoadPropPicture(const kit::ImageCodec* codec, const std::string& file) {
    // An empty name or a failed load gives nullptr, so the caller shows no picture. A loaded
    // bitmap is moved into a shared, read-only bitmap.
    if (file.empty())
        return nullptr;
    std::optional<kit::Bitmap> picture = PictureFile::LoadPicture(codec, file);
    if (!picture)
        return nullptr;
    return std::make_shared<const kit::Bitmap>(std::move(*picture));
}

} // namespace Tessary
