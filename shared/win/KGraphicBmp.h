// Picture copies for theme thumbnails, guarded loading and saving, the design-mode border of
// scene elements, shell icons and thumbnails, and frame strips, all on GDI+ bitmaps. GDI+ must
// be started (Win::GdiplusSession). Pixel geometry is in KGraphic.h.
#pragma once

// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "shared/KGraphic.h"
#include "kit/gfx/Brush.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KGraphic {

using BitmapPtr = std::unique_ptr<Gdiplus::Bitmap>;

// A picture decoded from bytes in memory (a format GDI+ reads, within kit::kMaxDecodePixels); null
// when it is none or too big.
BitmapPtr BitmapFromBytes(std::string_view bytes);
// A transparent 32-bit bitmap; null for an empty size.
BitmapPtr NewBitmap(PixelSize size);

// The bitmap encoded in memory by the GDI+ encoder of that MIME type ("image/png"), with the
// encoder's parameters (a JPEG quality) or its defaults; nothing when there is no such encoder
// or the encoding failed.
std::optional<std::string> EncodeBitmap(Gdiplus::Bitmap& bitmap, const wchar_t* mime,
                                        const Gdiplus::EncoderParameters* parameters = nullptr);

// Writes the bitmap in the format named by the file's extension (".jpg"/".jpeg", ".png",
// ".bmp", ".gif", ".tif"/".tiff"), creating the folder; the file is replaced whole or not at
// all. False for another extension or a failed encoding.
bool SaveBitmap(Gdiplus::Bitmap& bitmap, std::string_view file);

// dst becomes a transparent bitmap of the scaled size holding src fitted with its aspect kept
// (null when the scaled size is empty).
void ScaleInPic(Gdiplus::Bitmap& src, BitmapPtr& dst, double scale);
// Loads an existing file and scales it to width; a load error leaves bitmap as it was.
void LoadScaleInPicByWidth(BitmapPtr& bitmap, std::string_view file, int width);
// The scaled copy of an existing picture saved to dstFile; errors are swallowed.
void SaveScaleInPicByWidth(std::string_view srcFile, std::string_view dstFile, int width);

// True after loading an existing file. A missing file gives false and, with clearWhenMissing,
// an empty bitmap; a load error gives false and leaves the bitmap as it was.
bool safeBmpLoadFile(BitmapPtr& bitmap, std::string_view file, bool clearWhenMissing);

// Loads an existing picture file into bitmap; a missing file or a load error leaves it as it was.
void LoadBmpIfExists(BitmapPtr& bitmap, std::string_view file);

// bitmap becomes an opaque 32-bit width x height copy of the screen from (left, top) on, in
// screen pixels. False, with bitmap empty, for an empty size or when the screen could not be read.
bool CaptureScreenRect(BitmapPtr& bitmap, int width, int height, int left, int top);

// The stage's alignment grid (KGraphic::GridLines) in the stroke's colour, dash and caps, every
// line at opacity (0..1) times its own share. Nothing for a stroke of kind None.
void DrawGridLines(Gdiplus::Graphics& canvas, const kit::Stroke& stroke, float width, float height,
                   float opacity, float step, float majorEvery);

// The dashed one-pixel frame of a selected element: inside rect by half a pixel, left and right
// edges in colour1, top and bottom in colour2 (a plain rectangle when they are equal).
void DrawDesignBorder(Gdiplus::Graphics& canvas, const kit::RectF& rect, Gdiplus::Color colour1,
                      Gdiplus::Color colour2);

// The shell's image of a file at size x size (only its icon when iconOnly), copied as by
// VCLBmpAssignFmxBmp128 (size 128) or VCLBmpAssignFmxBmp. COM must be initialised.
bool KExtractIconOrThumb(std::string_view file, BitmapPtr& bitmap, int size, bool iconOnly);

// Copies a shell image of 128 x 128 (resp. 256 x 256) into target. When three probe pixels on
// the diagonal are transparent the shell centred a small icon in the canvas, and only its
// 48 x 48 centre is kept; otherwise the whole image is copied.
void VCLBmpAssignFmxBmp128(Gdiplus::Bitmap& source, BitmapPtr& target);
void VCLBmpAssignFmxBmp(Gdiplus::Bitmap& source, BitmapPtr& target);

// list becomes the count cells of the strip, left to right (or top to bottom), each of the
// truncated cell size; empty when strip is null, count is below 1 or the cell would be empty.
void SplitPngSerialToBmpList(Gdiplus::Bitmap* strip, std::vector<BitmapPtr>& list, int count, bool vertical);

} // namespace KGraphic
