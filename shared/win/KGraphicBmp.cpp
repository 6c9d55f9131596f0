/*
 * Loads, creates, scales, captures and draws GDI+ bitmaps. Pixel work goes through Pixels, an
 * unpadded ARGB buffer that TransferPixels copies out of or into a bitmap, so cropping, splitting
 * and alpha fixes are plain array edits before BitmapFromPixels makes a new bitmap. Shell icons
 * and thumbnails arrive as DIB sections, are copied into a premultiplied bitmap, then
 * AssignShellImage crops an icon centred on a transparent canvas. Loading functions read a file's
 * bytes and decode them through BitmapFromBytes, which refuses oversized pictures before decoding.
 */
#include "shared/win/KGraphicBmp.h"

#include "shared/FileIO.h"
#include "base/win/GdiplusPictures.h"
#include "kit/gfx/ImageCodec.h"
#include "base/win/DibSurface.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <shlobj.h>

namespace KGraphic {

namespace {

struct ComRelease {
    // Lets ComPtr release a COM interface once when it goes out of scope.
    void operator()(IUnknown* p) const { p->Release(); }
};
template <typename T> using ComPtr = std::unique_ptr<T, ComRelease>;

// The pixels of a bitmap as 32-bit ARGB rows, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<UINT32> argb;
    // No bounds check: callers keep x below width and y below height.
    UINT32 at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Copies the bitmap's pixels out of (ImageLockModeRead) or into (ImageLockModeWrite) the buffer,
// as 32-bit ARGB rows without padding.
bool TransferPixels(Gdiplus::Bitmap& bitmap, Pixels& pixels, UINT mode) {
    Gdiplus::Rect all(0, 0, pixels.width, pixels.height);
    Gdiplus::BitmapData data{};
    data.Width = pixels.width;
    data.Height = pixels.height;
    data.Stride = pixels.width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels.argb.data();
    // With ImageLockModeUserInputBuf GDI+ uses this buffer directly; in write mode UnlockBits
    // copies it into the bitmap, in read mode LockBits has already filled it.
    if (pixels.argb.empty() ||
        bitmap.LockBits(&all, mode | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data) !=
            Gdiplus::Ok)
        return false;
    bitmap.UnlockBits(&data);
    return true;
}

Pixels ReadPixels(Gdiplus::Bitmap& bitmap) {
    Pixels pixels{static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight()), {}};
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    // An empty Pixels signals failure; callers test argb.empty().
    return TransferPixels(bitmap, pixels, Gdiplus::ImageLockModeRead) ? pixels : Pixels{};
}

BitmapPtr BitmapFromPixels(Pixels& pixels) {
    auto bitmap = NewBitmap({pixels.width, pixels.height});
    if (!bitmap || !TransferPixels(*bitmap, pixels, Gdiplus::ImageLockModeWrite))
        return nullptr;
    return bitmap;
}

struct ShellImageLayout {
    int size;
    std::array<int, 3> probes; // on the diagonal
    int iconOrigin;            // of the 48 x 48 icon the shell centres in the canvas
};
constexpr int kIconSize = 48;

// Read failure leaves target unchanged; a failed bitmap creation sets it to null.
void AssignShellImage(Gdiplus::Bitmap& source, BitmapPtr& target, const ShellImageLayout& layout) {
    Pixels pixels = ReadPixels(source);
    if (pixels.argb.empty())
        return;
    const auto transparent = [&](int xy) { return (pixels.at(xy, xy) >> 24) == 0; };
    const bool canvas = pixels.width == layout.size && pixels.height == layout.size;
    // Only a canvas of exactly layout.size whose three diagonal probes are fully transparent is
    // cropped; anything else is kept whole.
    if (canvas && transparent(layout.probes[0]) && transparent(layout.probes[1]) &&
        transparent(layout.probes[2])) {
        Pixels icon{kIconSize, kIconSize, std::vector<UINT32>(kIconSize * kIconSize, 0)};
        for (int y = 0; y < kIconSize; ++y) {
            for (int x = 0; x < kIconSize; ++x)
                icon.argb[static_cast<std::size_t>(y) * kIconSize + x] =
                    pixels.at(layout.iconOrigin + x, layout.iconOrigin + y);
        }
        target = BitmapFromPixels(icon);
        return;
    }
    target = BitmapFromPixels(pixels);
}

// The shell hands back a premultiplied 32-bit DIB section, bottom-up or top-down.
BitmapPtr BitmapFromShellDib(HBITMAP handle) {
    DIBSECTION dib{};
    // Anything but a 32-bit section with reachable bits is refused.
    if (GetObjectW(handle, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32 || !dib.dsBm.bmBits)
        return nullptr;
    const int width = dib.dsBm.bmWidth;
    const int height = dib.dsBm.bmHeight;
    // PARGB keeps the shell's premultiplied values as they are, so no conversion happens on copy.
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    // A positive header height means the last row comes first in memory, so rows are read in
    // reverse.
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    const auto* bits = static_cast<const unsigned char*>(dib.dsBm.bmBits);
    for (int y = 0; y < height; ++y) {
        const int sourceRow = bottomUp ? height - 1 - y : y;
        // Strides may differ, so each row copies only width × 4 bytes between its own source and
        // destination offsets.
        std::memcpy(static_cast<unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    bits + static_cast<std::ptrdiff_t>(sourceRow) * dib.dsBm.bmWidthBytes,
                    static_cast<std::size_t>(width) * 4);
    }
    bitmap->UnlockBits(&data);
    return bitmap;
}

Gdiplus::DashStyle DashOf(kit::StrokeDash dash) {
    switch (dash) {
    case kit::StrokeDash::Dash:
        return Gdiplus::DashStyleDash;
    case kit::StrokeDash::Dot:
        return Gdiplus::DashStyleDot;
    case kit::StrokeDash::DashDot:
        return Gdiplus::DashStyleDashDot;
    case kit::StrokeDash::DashDotDot:
        return Gdiplus::DashStyleDashDotDot;
    default:
        // Solid also covers any style not listed.
        return Gdiplus::DashStyleSolid;
    }
}

} // namespace

BitmapPtr BitmapFromBytes(std::string_view bytes) {
    // GDI+ under Wine decodes every pixel as it opens the stream, so the size is checked first.
    if (kit::RefusedPicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
        return nullptr;
    return Win::GdiplusPictures::Decode(bytes);
}

BitmapPtr NewBitmap(PixelSize size) {
    // Non-positive sizes give null; a GDI+ construction failure shows only in GetLastStatus.
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(size.width, size.height, PixelFormat32bppARGB);
    return bitmap->GetLastStatus() == Gdiplus::Ok ? std::move(bitmap) : nullptr;
}

std::optional<std::string> EncodeBitmap(Gdiplus::Bitmap& bitmap, const wchar_t* mime,
                                        const Gdiplus::EncoderParameters* parameters) {
    return Win::GdiplusPictures::Encode(bitmap, mime, parameters);
}

bool SaveBitmap(Gdiplus::Bitmap& bitmap, std::string_view file) {
    return Win::GdiplusPictures::Save(bitmap, file);
}

void ScaleInPic(Gdiplus::Bitmap& src, BitmapPtr& dst, double scale) {
    const PixelSize size =
        ScaledSize(static_cast<int>(src.GetWidth()), static_cast<int>(src.GetHeight()), scale);
    // dst is replaced even on failure, leaving it null.
    dst = NewBitmap(size);
    if (!dst)
        return;
    Gdiplus::Graphics canvas(dst.get());
    // Cleared to transparent so areas outside the fitted rectangle stay empty.
    canvas.Clear(Gdiplus::Color(0, 0, 0, 0));
    canvas.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    canvas.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    const kit::RectF fit = FitRect(src.GetWidth(), src.GetHeight(), size.width, size.height);
    // Tiling the edge pixels keeps the bicubic filter from fading the border into transparency.
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    canvas.DrawImage(&src, Gdiplus::RectF(fit.left, fit.top, fit.width(), fit.height()), 0, 0,
                     static_cast<Gdiplus::REAL>(src.GetWidth()), static_cast<Gdiplus::REAL>(src.GetHeight()),
                     Gdiplus::UnitPixel, &attributes);
}

void LoadScaleInPicByWidth(BitmapPtr& bitmap, std::string_view file, int width) {
    if (!FileIO::FileExists(file))
        return;
    const auto bytes = FileIO::ReadBytes(file);
    const BitmapPtr picture = bytes ? BitmapFromBytes(*bytes) : nullptr;
    // A zero width would divide by zero in the scale; bitmap is left as it was.
    if (!picture || picture->GetWidth() == 0)
        return;
    // Scale is target width over source width: 800 px scaled to 200 gives 0.25.
    ScaleInPic(*picture, bitmap, static_cast<double>(width) / picture->GetWidth());
}

void SaveScaleInPicByWidth(std::string_view srcFile, std::string_view dstFile, int width) {
    BitmapPtr scaled;
    LoadScaleInPicByWidth(scaled, srcFile, width);
    if (scaled)
        SaveBitmap(*scaled, dstFile);
}

bool safeBmpLoadFile(BitmapPtr& bitmap, std::string_view file, bool clearWhenMissing) {
    if (!FileIO::FileExists(file)) {
        // Only a missing file can clear the bitmap; a failed decode keeps the old one.
        if (clearWhenMissing)
            bitmap.reset();
        return false;
    }
    const auto bytes = FileIO::ReadBytes(file);
    BitmapPtr loaded = bytes ? BitmapFromBytes(*bytes) : nullptr;
    if (!loaded)
        return false;
    bitmap = std::move(loaded);
    return true;
}

void LoadBmpIfExists(BitmapPtr& bitmap, std::string_view file) {
    safeBmpLoadFile(bitmap, file, false);
}

bool CaptureScreenRect(BitmapPtr& bitmap, int width, int height, int left, int top) {
    // Reset first so any failure leaves the bitmap null.
    bitmap.reset();
    Win::DibSurface surface(width, height);
    if (!surface.captureScreen(left, top))
        return false;
    // The blit leaves the alpha byte undefined; the screen is opaque.
    Pixels pixels{width, height, {}};
    pixels.argb.assign(surface.pixels(), surface.pixels() + static_cast<std::size_t>(width) * height);
    for (UINT32& pixel : pixels.argb)
        pixel |= 0xFF000000u;
    bitmap = BitmapFromPixels(pixels);
    return bitmap != nullptr;
}

void DrawGridLines(Gdiplus::Graphics& canvas, const kit::Stroke& stroke, float width, float height,
                   float opacity, float step, float majorEvery) {
    if (stroke.brush.kind == kit::BrushKind::None)
        return;
    const kit::AlphaColor colour = stroke.brush.color;
    // Opacity, clamped to 0..1, scales the colour's own alpha; each line's opacity scales it
    // again: 0.5 with alpha 255 and line opacity 0.4 gives alpha 51.
    const float strength = std::clamp(opacity, 0.0f, 1.0f) * (kit::AlphaOf(colour) / 255.0f);
    const Gdiplus::LineCap cap =
        stroke.cap == kit::StrokeCap::Round ? Gdiplus::LineCapRound : Gdiplus::LineCapFlat;
    for (const GridLine& line : GridLines(width, height, step, majorEvery)) {
        const auto alpha = static_cast<BYTE>(std::lround(255 * strength * line.opacity));
        Gdiplus::Pen pen(Gdiplus::Color(alpha, kit::RedOf(colour), kit::GreenOf(colour), kit::BlueOf(colour)),
                         line.thickness);
        pen.SetDashStyle(DashOf(stroke.dash));
        pen.SetLineCap(cap, cap, Gdiplus::DashCapFlat);
        canvas.DrawLine(&pen, line.from.x, line.from.y, line.to.x, line.to.y);
    }
}

void DrawDesignBorder(Gdiplus::Graphics& canvas, const kit::RectF& rect, Gdiplus::Color colour1,
                      Gdiplus::Color colour2) {
    // Half a pixel inside the rectangle: with pixel centres on whole coordinates that is the
    // rectangle's outermost pixels.
    const Gdiplus::REAL left = rect.left;
    const Gdiplus::REAL top = rect.top;
    const Gdiplus::REAL right = rect.right - 1;
    const Gdiplus::REAL bottom = rect.bottom - 1;
    // The saved state is restored at the end, so the caller's pixel offset mode survives.
    const Gdiplus::GraphicsState state = canvas.Save();
    canvas.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
    const auto dashed = [](Gdiplus::Pen& pen) { pen.SetDashStyle(Gdiplus::DashStyleDash); };
    // Alpha is forced to 255, so the border is drawn opaque whatever alpha the colours carry.
    const auto opaque = [](Gdiplus::Color colour) {
        return Gdiplus::Color(255, colour.GetR(), colour.GetG(), colour.GetB());
    };
    // Equal colours draw one dashed rectangle; different ones give colour1 to the vertical sides
    // and colour2 to the horizontal edges. A rectangle from 10 to 20 draws at 10 and 19.
    if (colour1.GetValue() == colour2.GetValue()) {
        Gdiplus::Pen pen(opaque(colour1), 1.0f);
        dashed(pen);
        canvas.DrawRectangle(&pen, left, top, right - left, bottom - top);
    } else {
        Gdiplus::Pen sides(opaque(colour1), 1.0f);
        dashed(sides);
        canvas.DrawLine(&sides, left, top, left, bottom);
        canvas.DrawLine(&sides, right, top, right, bottom);
        Gdiplus::Pen edges(opaque(colour2), 1.0f);
        dashed(edges);
        canvas.DrawLine(&edges, left, top, right, top);
        canvas.DrawLine(&edges, left, bottom, right, bottom);
    }
    canvas.Restore(state);
}

bool KExtractIconOrThumb(std::string_view file, BitmapPtr& bitmap, int size, bool iconOnly) {
    IShellItemImageFactory* raw = nullptr;
    if (FAILED(SHCreateItemFromParsingName(Win::toWide(file).c_str(), nullptr, IID_PPV_ARGS(&raw))))
        return false;
    ComPtr<IShellItemImageFactory> factory(raw);
    HBITMAP handle = nullptr;
    // SIIGBF_ICONONLY asks for the icon; otherwise the image is resized to fit the requested
    // square.
    const SIIGBF flags = iconOnly ? SIIGBF_ICONONLY : SIIGBF_RESIZETOFIT;
    if (FAILED(factory->GetImage(SIZE{size, size}, flags, &handle)) || !handle)
        return false;
    BitmapPtr image = BitmapFromShellDib(handle);
    // The copy owns its pixels, so the shell's bitmap is deleted here whether or not the copy
    // succeeded.
    DeleteObject(handle);
    if (!image)
        return false;
    // Size 128 uses the 128 canvas layout; any other size uses the 256 one, which crops only a 256
    // × 256 canvas.
    if (size == 128)
        VCLBmpAssignFmxBmp128(*image, bitmap);
    else
        VCLBmpAssignFmxBmp(*image, bitmap);
    return bitmap != nullptr;
}

void VCLBmpAssignFmxBmp128(Gdiplus::Bitmap& source, BitmapPtr& target) {
    AssignShellImage(source, target, {128, {38, 90, 120}, 40});
}

void VCLBmpAssignFmxBmp(Gdiplus::Bitmap& source, BitmapPtr& target) {
    AssignShellImage(source, target, {256, {100, 155, 230}, 104});
}

void SplitPngSerialToBmpList(Gdiplus::Bitmap* strip, std::vector<BitmapPtr>& list, int count, bool vertical) {
    // Cleared first, so every early return leaves an empty list.
    list.clear();
    if (!strip)
        return;
    const PixelSize cell =
        FrameSize(static_cast<int>(strip->GetWidth()), static_cast<int>(strip->GetHeight()), count, vertical);
    if (cell.width <= 0 || cell.height <= 0)
        return;
    const Pixels pixels = ReadPixels(*strip);
    if (pixels.argb.empty())
        return;
    for (int i = 0; i < count; ++i) {
        const int originX = vertical ? 0 : i * cell.width;
        // Frame i starts i cells along the strip: frame 3 of 32-pixel cells begins at 96.
        const int originY = vertical ? i * cell.height : 0;
        Pixels frame{cell.width, cell.height, {}};
        frame.argb.reserve(static_cast<std::size_t>(cell.width) * cell.height);
        for (int y = 0; y < cell.height; ++y) {
            for (int x = 0; x < cell.width; ++x)
                frame.argb.push_back(pixels.at(originX + x, originY + y));
        }
        // A frame whose bitmap cannot be made is stored as null, keeping count entries in order.
        list.push_back(BitmapFromPixels(frame));
    }
}

} // namespace KGraphic
