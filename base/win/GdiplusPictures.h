// Picture files decoded and encoded in memory by GDI+, and pictures saved in the format their
// file name asks for. GDI+ must be started (Win::GdiplusSession).
#pragma once

// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Win::GdiplusPictures {

// A picture decoded from bytes in memory, in a format GDI+ reads; null when it is none. GDI+
// under Wine decodes every pixel as it opens the stream, so callers refuse a picture whose header
// gives too many pixels before they call this.
std::unique_ptr<Gdiplus::Bitmap> Decode(std::string_view bytes);

// The bitmap encoded in memory by the GDI+ encoder of that MIME type ("image/png"), with the
// encoder's parameters (a JPEG quality) or its defaults; nothing when there is no such encoder
// or the encoding failed.
std::optional<std::string> Encode(Gdiplus::Bitmap& bitmap, const wchar_t* mime,
                                  const Gdiplus::EncoderParameters* parameters = nullptr);

// Writes the bitmap in the format named by the file's extension (".jpg"/".jpeg", ".png",
// ".bmp", ".gif", ".tif"/".tiff"), creating the folder; the file is replaced whole or not at
// all. False for another extension or a failed encoding.
bool Save(Gdiplus::Bitmap& bitmap, std::string_view file);

} // namespace Win::GdiplusPictures
