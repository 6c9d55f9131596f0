// The kit's bitmaps to and from GDI+ bitmaps, and GDI+'s high-quality scaling. GDI+ must be
// started (Win::GdiplusSession).
#pragma once

// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "kit/gfx/Bitmap.h"

#include <memory>
#include <optional>

namespace kit::win32 {

// The straight alpha GDI+ hands out becomes premultiplied; nothing when the pixels cannot be read.
std::optional<Bitmap> BitmapFromGdiplus(Gdiplus::Bitmap& source);
// A 32-bit straight-alpha copy, what the encoders take; null for an empty bitmap or a GDI+ failure.
std::unique_ptr<Gdiplus::Bitmap> GdiplusFromBitmap(const Bitmap& source);

// A smoothed copy at width x height for one-off scaling where quality counts more than speed
// (thumbnails, previews): grown through GDI+'s bicubic filter, with the edges keeping their colour
// instead of fading into transparency; shrunk by the kit's area averaging, since GDI+ under Wine
// samples instead of averaging there. The kit's own smoothing stands in when GDI+ fails.
Bitmap ScaledHighQuality(const Bitmap& source, int width, int height);

} // namespace kit::win32
