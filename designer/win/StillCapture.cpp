/*
 * Takes a still of part of a window from the screen: the area moves from client to screen
 * coordinates, is scaled to physical pixels, is captured, encoded as JPEG and written to the file.
 */
#include "designer/win/StillCapture.h"

#include "designer/HostGeometry.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/win32/ScreenCapture.h"
#include "shared/FileIO.h"

namespace DesignerWin {

namespace {
constexpr int kStillQuality = 96;
}

bool StoreWindowStill(HWND window, const kit::Rect& area, double scale, const std::string& file,
                      const kit::ImageCodec& codec) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // With the client origin at screen (100,50), the area {10,20,110,220} becomes {110,70,210,270}
    // before scaling.
    const kit::Rect screenArea{origin.x + area.left, origin.y + area.top, origin.x + area.right,
                               origin.y + area.bottom};
    const auto picture = kit::win32::CaptureScreenRect(HostGeometry::ToPhysical(screenArea, scale));
    if (!picture)
        return false;
    const kit::EncodedImage jpeg = codec.encode(*picture, kit::ImageFormat::Jpeg, kStillQuality);
    // False as well when encoding yields no bytes; then nothing is written.
    return jpeg.bytes && FileIO::WriteBytesAtomic(file, std::string(jpeg.bytes->begin(), jpeg.bytes->end()));
}

} // namespace DesignerWin
