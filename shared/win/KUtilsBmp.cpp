#include "win/KUtilsBmp.h"

#include "FileIO.h"

#include <shlwapi.h>

namespace KUtils {

// The bitmap reads from a copy of the file in memory, so the file itself stays free to be
// replaced while the picture is shown.
bool SafeLoadBmp(std::unique_ptr<Gdiplus::Bitmap>& bitmap, std::string_view file) {
    bitmap.reset();
    if (!FileIO::FileExists(file))
        return true;
    const auto bytes = FileIO::ReadBytes(file);
    if (!bytes)
        return false;
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
    if (!stream)
        return false;
    auto loaded = std::make_unique<Gdiplus::Bitmap>(stream);
    stream->Release(); // the bitmap holds its own reference
    if (loaded->GetLastStatus() != Gdiplus::Ok)
        return false;
    bitmap = std::move(loaded);
    return true;
}

} // namespace KUtils
