/*
 * Turns the Windows shell's pictures of paths into bitmaps. The shell's own image at the asked
 * size comes first; failing that, the icon from the system image lists, scaled with high quality
 * to the size. Images under 16 pixels on a side, or with no visible pixel, count as placeholders
 * and are rejected.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "base/win/ComApartment.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiBitmaps.h"
#include "kit/win32/GdiplusBitmaps.h"
#include "scene/win/MachineShellPictures.h"
#include "shared/win/KGraphicBmp.h"

#include <algorithm>
#include <string>
#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <shlobj.h>

namespace scene::win {

namespace {

// A shell picture smaller than this is a placeholder, not an icon.
constexpr int kSmallestIcon = 16;

bool HasVisiblePixel(const kit::Bitmap& bitmap) {
    // Alpha sits in each pixel's top byte, so a bitmap whose alphas are all zero is wholly
    // transparent.
    const auto pixels = bitmap.pixels();
    return std::any_of(pixels.begin(), pixels.end(), [](kit::PremulColor p) { return (p >> 24) != 0; });
}

class MachinePictures final : public ShellPictures {
public:
    std::optional<kit::Bitmap> Picture(std::string_view path, int size,
                                       ShellPictureKind kind) const override {
        // The shell wants an apartment; a program without OLE has none.
        const Win::ComApartment apartment;
        if (std::optional<kit::Bitmap> image = ShellImage(path, size, kind))
            return image;
        const std::optional<int> index = SystemIconIndex(path);
        std::optional<kit::Bitmap> icon = index ? SystemListIcon(*index) : std::nullopt;
        // An icon that is already size x size is returned as it is, and a missing one gives
        // nothing.
        if (!icon || (icon->width() == size && icon->height() == size))
            return icon;
        return kit::win32::ScaledHighQuality(*icon, size, size);
    }
};

} // namespace

std::optional<int> SystemIconIndex(std::string_view path) {
    SHFILEINFOW info{};
    // SHGetFileInfoW returns zero on failure, which is taken as no index.
    if (!SHGetFileInfoW(Win::toWide(path).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX))
        return std::nullopt;
    return info.iIcon;
}

std::optional<kit::Bitmap> SystemListIcon(int index) {
    // The lists are tried largest first, and the first one that yields a bitmap wins.
    for (const int list : {SHIL_JUMBO, SHIL_EXTRALARGE, SHIL_LARGE}) {
        IImageList* images = nullptr;
        if (FAILED(SHGetImageList(list, IID_PPV_ARGS(&images))) || !images)
            continue;
        HICON handle = nullptr;
        const HRESULT got = images->GetIcon(index, ILD_TRANSPARENT, &handle);
        // The list is released right after the request. UniqueIcon owns the icon handle and frees
        // it on every path out of this step.
        images->Release();
        const kit::win32::UniqueIcon icon(handle);
        if (SUCCEEDED(got) && handle)
            if (std::optional<kit::Bitmap> bitmap = kit::win32::BitmapFromIcon(icon.get()))
                return bitmap;
    }
    KDebug::klog("shell pictures: no system image list has icon " + std::to_string(index));
    return std::nullopt;
}

std::optional<kit::Bitmap> ShellImage(std::string_view path, int size, ShellPictureKind kind) {
    KGraphic::BitmapPtr picture;
    if (!KGraphic::KExtractIconOrThumb(path, picture, size, kind == ShellPictureKind::Icon) || !picture)
        return std::nullopt;
    std::optional<kit::Bitmap> made = kit::win32::BitmapFromGdiplus(*picture);
    if (!made || made->width() < kSmallestIcon || made->height() < kSmallestIcon || !HasVisiblePixel(*made))
        return std::nullopt;
    return made;
}

const ShellPictures& MachineShellPictures() {
    // One instance, made on the first call.
    static const MachinePictures pictures;
    return pictures;
}

} // namespace scene::win
