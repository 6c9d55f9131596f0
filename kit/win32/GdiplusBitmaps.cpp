#include "kit/win32/GdiplusBitmaps.h"

#include "base/KDebug.h"

#include <vector>

namespace kit::win32 {

namespace {

// Copies between the bitmap and rows of 32-bit pixels without padding, in the given format.
bool transferPixels(Gdiplus::Bitmap& bitmap, void* pixels, int width, int height, Gdiplus::PixelFormat format,
                    UINT mode) {
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = width * 4;
    data.PixelFormat = format;
    data.Scan0 = pixels;
    const Gdiplus::Status status =
        bitmap.LockBits(&all, mode | Gdiplus::ImageLockModeUserInputBuf, format, &data);
    if (status != Gdiplus::Ok) {
        KDebug::klog("GDI+ LockBits failed with status " + std::to_string(status));
        return false;
    }
    bitmap.UnlockBits(&data);
    return true;
}

// A GDI+ view of the kit's premultiplied pixels, without a copy; the pixels must outlive it.
std::unique_ptr<Gdiplus::Bitmap> wrapPremultiplied(const Bitmap& bitmap) {
    // GDI+ takes a non-const buffer; a bitmap only read from is never written.
    auto* scan0 = reinterpret_cast<BYTE*>(const_cast<PremulColor*>(bitmap.pixels().data()));
    auto view = std::make_unique<Gdiplus::Bitmap>(bitmap.width(), bitmap.height(), bitmap.width() * 4,
                                                  PixelFormat32bppPARGB, scan0);
    return view->GetLastStatus() == Gdiplus::Ok ? std::move(view) : nullptr;
}

} // namespace

std::optional<Bitmap> BitmapFromGdiplus(Gdiplus::Bitmap& source) {
    const auto width = static_cast<int>(source.GetWidth());
    const auto height = static_cast<int>(source.GetHeight());
    Bitmap bitmap(width, height);
    if (bitmap.isEmpty())
        return bitmap;
    if (!transferPixels(source, bitmap.pixels().data(), width, height, PixelFormat32bppARGB,
                        Gdiplus::ImageLockModeRead))
        return std::nullopt;
    for (PremulColor& pixel : bitmap.pixels())
        pixel = Premultiply(pixel);
    return bitmap;
}

std::unique_ptr<Gdiplus::Bitmap> GdiplusFromBitmap(const Bitmap& source) {
    if (source.isEmpty())
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(source.width(), source.height(), PixelFormat32bppARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    std::vector<AlphaColor> straight(source.pixels().begin(), source.pixels().end());
    for (AlphaColor& pixel : straight)
        pixel = Unpremultiply(pixel);
    if (!transferPixels(*bitmap, straight.data(), source.width(), source.height(), PixelFormat32bppARGB,
                        Gdiplus::ImageLockModeWrite))
        return nullptr;
    return bitmap;
}

// Both ends are GDI+ views of the kit's premultiplied pixels, which the filter blends correctly.
Bitmap ScaledHighQuality(const Bitmap& source, int width, int height) {
    if (width < source.width() || height < source.height() || source.isEmpty())
        return source.scaled(width, height);
    Bitmap result(width, height);
    const auto from = wrapPremultiplied(source);
    const auto to = wrapPremultiplied(result);
    bool drawn = false;
    if (from && to) {
        Gdiplus::Graphics canvas(to.get());
        canvas.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        canvas.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        canvas.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        // Mirrored edge pixels keep the filter from reading transparency beyond the border.
        Gdiplus::ImageAttributes attributes;
        attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        drawn = canvas.DrawImage(from.get(), Gdiplus::Rect(0, 0, width, height), 0, 0, source.width(),
                                 source.height(), Gdiplus::UnitPixel, &attributes) == Gdiplus::Ok;
    }
    if (!drawn) {
        KDebug::klog("GDI+ could not scale a picture; the kit's own smoothing stands in");
        return source.scaled(width, height);
    }
    result.setBitmapScale(source.bitmapScale());
    return result;
}

} // namespace kit::win32
