// 32-bit GDI pictures into the kit's bitmaps: DIB pixels, DIB sections and icon files.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/gfx/Bitmap.h"

#include <optional>
#include <string>

namespace kit::win32 {

// A DIB's first row in memory is its top row (negative height) or its bottom row.
enum class RowOrder { TopDown, BottomUp };
// What the fourth byte of a 32-bit DIB pixel holds: premultiplied alpha (the shell's thumbnails,
// layered pictures), or nothing (GDI drawing and screen copies leave it undefined; opaque).
enum class DibAlpha { Premultiplied, None };

// Rows of 32-bit BGRA pixels `stride` bytes apart. Colours above their alpha are clamped to it,
// as a premultiplied pixel cannot hold more.
Bitmap BitmapFromDibPixels(const void* bits, int width, int height, int stride, RowOrder order,
                           DibAlpha alpha);
// A 32-bit DIB section, whose row order the caller states: GetObject reports its height without
// the sign that told it (under Wine at least). Nothing for another kind of bitmap.
std::optional<Bitmap> BitmapFromDib(HBITMAP dib, RowOrder order, DibAlpha alpha);

struct IconTraits {
    using Handle = HICON;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyIcon(h); }
};
using UniqueIcon = Win::UniqueHandle<IconTraits>;

// The image of an .ico file nearest to size x size pixels, scaled to it; empty when the file is
// missing or holds no icon.
UniqueIcon LoadIconFile(const std::string& path, int size);
// The icon's colours with their alpha, or cut out by its mask when it has no alpha; nothing for a
// monochrome icon.
std::optional<Bitmap> BitmapFromIcon(HICON icon);

} // namespace kit::win32
