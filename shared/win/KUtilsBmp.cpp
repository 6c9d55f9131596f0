#include "shared/win/KUtilsBmp.h"

#include "shared/FileIO.h"
#include "shared/win/KGraphicBmp.h"

namespace KUtils {

// The bitmap reads from a copy of the file in memory, so the file itself stays free to be
// replaced while the picture is shown.
bool SafeLoadBmp(std::unique_ptr<Gdiplus::Bitmap>& bitmap, std::string_view file) {
    bitmap.reset();
    if (!FileIO::FileExists(file))
        return true;
    const auto bytes = FileIO::ReadBytes(file);
    if (bytes)
        bitmap = KGraphic::BitmapFromBytes(*bytes);
    return bitmap != nullptr;
}

} // namespace KUtils
