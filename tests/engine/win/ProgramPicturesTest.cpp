// The pictures made at build time reach the programs as resources: the buttons' glyphs and the
// program icon.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "workshop/ManagerStyles.h"
#include "kit/ui/Pictures.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/ResourcePictures.h"
#include "base/win/GdiplusSession.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

TEST(ProgramPicturesTest, EveryGlyphTheManagerNamesIsAPictureOfSixteenPixels) {
    const Win::GdiplusSession gdiplus;
    const kit::win32::GdiplusCodec codec;
    kit::Pictures pictures;
    EXPECT_GT(kit::win32::addResourcePictures(pictures, codec), 0); // linked in as into the engine
    namespace Glyph = ManagerStyles::Glyph;
    for (std::string_view name :
         {Glyph::kAdd, Glyph::kBack, Glyph::kClose, Glyph::kComment, Glyph::kDownload, Glyph::kForward,
          Glyph::kHome, Glyph::kLike, Glyph::kLink, Glyph::kMonitor, Glyph::kPreview}) {
        const kit::SharedBitmap picture = pictures.find(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), 16) << name;
        EXPECT_EQ(picture->height(), 16) << name;
    }
}

// Icon 1 is what the shell shows for the file and what the windows' classes take.
TEST(ProgramPicturesTest, TheEngineAndTheHostCarryTheProgramIconAtTrayAndWindowSizes) {
    for (const wchar_t* program : {L"engine\\Lumivo.exe", L"host\\Varnet.exe"}) { // below the build folder
        const HMODULE module =
            LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module) << GetLastError();
        for (int size : {16, 32, 256}) {
            const HICON icon =
                static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
            EXPECT_TRUE(icon) << size;
            ICONINFO info{};
            if (icon && GetIconInfo(icon, &info)) {
                BITMAP colour{};
                GetObjectW(info.hbmColor, sizeof colour, &colour);
                EXPECT_EQ(colour.bmWidth, size);
                DeleteObject(info.hbmColor);
                DeleteObject(info.hbmMask);
            }
            DestroyIcon(icon);
        }
        FreeLibrary(module);
    }
}

} // namespace
