// Loading a picture file into a GDI+ bitmap without keeping the file open.
#pragma once

// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include <memory>
#include <string_view>

namespace KUtils {

// Empties bitmap, then loads file into it when the file exists. False when an existing file
// could not be loaded (bitmap stays empty). GDI+ must be started.
bool SafeLoadBmp(std::unique_ptr<Gdiplus::Bitmap>& bitmap, std::string_view file);

} // namespace KUtils
