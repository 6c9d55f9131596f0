#include "kit/win32/ResourcePictures.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <windows.h>

namespace kit::win32 {

namespace {

constexpr wchar_t kPictureType[] = L"PICTURE";

// The bytes of a resource of the module; empty when it cannot be read. Resource memory lives as long
// as the module and needs no freeing.
std::span<const std::uint8_t> resourceBytes(HMODULE module, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, kPictureType);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    // Pictures are named, never numbered: a number would have no name to ask for.
    if (!IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<std::wstring>*>(param)->emplace_back(name);
    return TRUE;
}

} // namespace

int addResourcePictures(Pictures& pictures, const ImageCodec& codec) {
    const HMODULE module = GetModuleHandleW(nullptr);
    std::vector<std::wstring> names;
    EnumResourceNamesW(module, kPictureType, collectName, reinterpret_cast<LONG_PTR>(&names));
    int added = 0;
    for (const std::wstring& name : names) {
        DecodedImage image = codec.decode(resourceBytes(module, name.c_str()));
        if (!image.bitmap) {
            KDebug::klog("pictures: the resource " + Win::fromWide(name) + " is no picture: " + image.error);
            continue;
        }
        pictures.add(Win::fromWide(name), std::make_shared<const Bitmap>(std::move(*image.bitmap)));
        ++added;
    }
    return added;
}

} // namespace kit::win32
