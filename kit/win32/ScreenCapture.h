// Copies of the screen into the kit's bitmaps.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <optional>

namespace kit::win32 {

// An opaque copy of a rectangle of the screen, in virtual-screen pixels; nothing for an empty
// rectangle or when the screen cannot be read.
std::optional<Bitmap> CaptureScreenRect(const Rect& screen);

} // namespace kit::win32
