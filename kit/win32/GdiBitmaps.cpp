#include "kit/win32/GdiBitmaps.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit::win32 {

namespace {

PremulColor clampedToAlpha(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    const auto channel = [&](int shift) { return std::min((pixel >> shift) & 0xFF, a) << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

// The bitmap's pixels as 32-bit rows, top row first; empty when GDI cannot hand them out.
std::vector<std::uint32_t> topDownPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) {
        KDebug::klog("GetDIBits failed: " + Win::lastErrorText());
        pixels.clear();
    }
    return pixels;
}

} // namespace

Bitmap BitmapFromDibPixels(const void* bits, int width, int height, int stride, RowOrder order,
                           DibAlpha alpha) {
    Bitmap bitmap(width, height);
    const auto* bytes = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < bitmap.height(); ++y) {
        const int sourceRow = order == RowOrder::TopDown ? y : height - 1 - y;
        const std::span<PremulColor> row = bitmap.row(y);
        std::memcpy(row.data(), bytes + static_cast<std::ptrdiff_t>(sourceRow) * stride, row.size_bytes());
        for (PremulColor& pixel : row)
            pixel = alpha == DibAlpha::None ? pixel | 0xFF000000u : clampedToAlpha(pixel);
    }
    return bitmap;
}

std::optional<Bitmap> BitmapFromDib(HBITMAP dib, RowOrder order, DibAlpha alpha) {
    DIBSECTION section{};
    if (GetObjectW(dib, sizeof section, &section) != sizeof section || section.dsBm.bmBitsPixel != 32 ||
        !section.dsBm.bmBits)
        return std::nullopt;
    GdiFlush(); // GDI may still be drawing into it
    return BitmapFromDibPixels(section.dsBm.bmBits, section.dsBm.bmWidth, section.dsBm.bmHeight,
                               section.dsBm.bmWidthBytes, order, alpha);
}

UniqueIcon LoadIconFile(const std::string& path, int size) {
    UniqueIcon icon(static_cast<HICON>(
        LoadImageW(nullptr, Win::toWide(path).c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
    if (!icon)
        KDebug::klog("LoadImageW found no icon in " + path + ": " + Win::lastErrorText());
    return icon;
}

// GetIconInfo hands out copies of the icon's colour and mask bitmaps, ours to delete.
std::optional<Bitmap> BitmapFromIcon(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return std::nullopt;
    const Win::UniqueGdiObject colour(info.hbmColor);
    const Win::UniqueGdiObject mask(info.hbmMask);
    BITMAP size{};
    if (!colour || GetObjectW(colour.get(), sizeof size, &size) != sizeof size)
        return std::nullopt;
    std::vector<std::uint32_t> pixels = topDownPixels(info.hbmColor, size.bmWidth, size.bmHeight);
    if (pixels.empty())
        return std::nullopt;
    const bool hasAlpha =
        std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
    if (!hasAlpha) {
        // Without alpha the mask cuts the shape out: white in it is transparent.
        const std::vector<std::uint32_t> cut = topDownPixels(info.hbmMask, size.bmWidth, size.bmHeight);
        if (cut.empty())
            return std::nullopt;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (cut[i] & 0xFFFFFF) ? 0 : pixels[i] | 0xFF000000u;
    }
    Bitmap bitmap(size.bmWidth, size.bmHeight);
    std::transform(pixels.begin(), pixels.end(), bitmap.pixels().begin(), Premultiply);
    return bitmap;
}

} // namespace kit::win32
