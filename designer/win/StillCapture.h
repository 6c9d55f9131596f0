// A background's still picture taken from the screen: what the preview windows show there.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/base/Geometry.h"

#include <string>

namespace kit {
class ImageCodec;
}

namespace DesignerWin {

// Captures the screen where area of window's client area is (the program's units; scale makes
// them physical pixels) and stores it at file as a JPEG of quality 96. False when the screen
// could not be read or the file not written.
bool StoreWindowStill(HWND window, const kit::Rect& area, double scale, const std::string& file,
                      const kit::ImageCodec& codec);

} // namespace DesignerWin
