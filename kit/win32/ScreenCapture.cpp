#include "kit/win32/ScreenCapture.h"

#include "base/KDebug.h"
#include "base/win/DibSurface.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiBitmaps.h"

namespace kit::win32 {

std::optional<Bitmap> CaptureScreenRect(const Rect& screen) {
    if (screen.width() <= 0 || screen.height() <= 0)
        return std::nullopt;
    Win::DibSurface surface(screen.width(), screen.height());
    if (!surface.captureScreen(screen.left, screen.top)) {
        KDebug::klog("the screen could not be copied: " + Win::lastErrorText());
        return std::nullopt;
    }
    return BitmapFromDibPixels(surface.pixels(), surface.width(), surface.height(), surface.width() * 4,
                               RowOrder::TopDown, DibAlpha::None);
}

} // namespace kit::win32
