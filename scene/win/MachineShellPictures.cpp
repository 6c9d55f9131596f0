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
#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <shlobj.h>

namespace scene::win {

namespace {

bool HasVisiblePixel(const kit::Bitmap& bitmap) {
    const auto pixels = bitmap.pixels();
    return std::any_of(pixels.begin(), pixels.end(), [](kit::PremulColor p) { return (p >> 24) != 0; });
}

// The shell's image of the item: its thumbnail or its icon as the shell draws it at that size.
std::optional<kit::Bitmap> ShellImage(std::string_view path, int size, ShellPictureKind kind) {
    KGraphic::BitmapPtr picture;
    if (!KGraphic::KExtractIconOrThumb(path, picture, size, kind == ShellPictureKind::Icon) || !picture)
        return std::nullopt;
    return kit::win32::BitmapFromGdiplus(*picture);
}

// The icon of the item in the system's largest icon list, scaled to size x size.
std::optional<kit::Bitmap> ListIcon(std::string_view path, int size) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(Win::toWide(path).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX))
        return std::nullopt;
    IImageList* raw = nullptr;
    if (FAILED(SHGetImageList(SHIL_JUMBO, IID_PPV_ARGS(&raw))) || !raw) {
        KDebug::klog("shell pictures: SHGetImageList failed");
        return std::nullopt;
    }
    HICON handle = nullptr;
    const HRESULT got = raw->GetIcon(info.iIcon, ILD_TRANSPARENT, &handle);
    raw->Release();
    if (FAILED(got))
        return std::nullopt;
    const kit::win32::UniqueIcon icon(handle);
    std::optional<kit::Bitmap> bitmap = kit::win32::BitmapFromIcon(icon.get());
    if (!bitmap || (bitmap->width() == size && bitmap->height() == size))
        return bitmap;
    return kit::win32::ScaledHighQuality(*bitmap, size, size);
}

class MachinePictures final : public ShellPictures {
public:
    // Wine's image factory hands back a blank 1 x 1 picture for every item; its icon lists are
    // complete, so the icon comes from there whenever the image shows nothing.
    std::optional<kit::Bitmap> Picture(std::string_view path, int size,
                                       ShellPictureKind kind) const override {
        // The shell wants an apartment; a program without OLE has none.
        const Win::ComApartment apartment;
        std::optional<kit::Bitmap> image = ShellImage(path, size, kind);
        if (image && HasVisiblePixel(*image))
            return image;
        return ListIcon(path, size);
    }
};

} // namespace

const ShellPictures& MachineShellPictures() {
    static const MachinePictures pictures;
    return pictures;
}

} // namespace scene::win
