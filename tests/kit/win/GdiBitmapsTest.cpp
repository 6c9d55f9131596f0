#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "kit/win32/GdiBitmaps.h"
#include "base/win/UniqueHandle.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using kit::win32::DibAlpha;
using kit::win32::RowOrder;

namespace {

// Pixels of a 3 x 2 picture as the memory of a 32-bit DIB holds them, top row first.
constexpr std::uint32_t kTop[3] = {0x80400000, 0xFF00FF00, 0x00000000};
constexpr std::uint32_t kBottom[3] = {0xFF0000FF, 0x40102030,
                                      0xC0FF0000}; // the last one is not premultiplied

// A 32-bit DIB section with kTop and kBottom in the given row order.
Win::UniqueGdiObject MakeDib(RowOrder order) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = order == RowOrder::TopDown ? -2 : 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Win::UniqueGdiObject dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* pixels = static_cast<std::uint32_t*>(bits);
    const std::uint32_t* first = order == RowOrder::TopDown ? kTop : kBottom;
    const std::uint32_t* second = order == RowOrder::TopDown ? kBottom : kTop;
    std::copy(first, first + 3, pixels);
    std::copy(second, second + 3, pixels + 3);
    return dib;
}

// An .ico file of one 4 x 4 image of 32 bits, whose colours and mask are given top row first.
std::vector<char> IconFile(const std::uint32_t (&argb)[16], const std::uint8_t (&maskRows)[4]) {
    std::vector<char> bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const std::uint32_t imageSize = 40 + 16 * 4 + 4 * 4;
    put(0, 2), put(1, 2), put(1, 2);                                   // an icon file of one image
    put(4, 1), put(4, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2); // 4 x 4, 32 bits
    put(imageSize, 4), put(22, 4);
    put(40, 4), put(4, 4), put(8, 4), put(1, 2), put(32, 2); // height doubled: colours and mask
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    for (int y = 3; y >= 0; --y) // bottom row first
        for (int x = 0; x < 4; ++x)
            put(argb[y * 4 + x], 4);
    for (int y = 3; y >= 0; --y)
        put(static_cast<std::uint32_t>(maskRows[y]) << 4, 4); // 1 bit a pixel, high bit first
    return bytes;
}

std::string Write(const TempFolder& folder, const char* name, const std::vector<char>& bytes) {
    const std::string path = folder / name;
    std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(GdiBitmaps, DibImportFollowsTheRowOrderAndTheAlphaItHolds) {
    for (const RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        SCOPED_TRACE(order == RowOrder::TopDown ? "top down" : "bottom up");
        const Win::UniqueGdiObject dib = MakeDib(order);
        ASSERT_TRUE(dib);
        const auto premultiplied =
            kit::win32::BitmapFromDib(static_cast<HBITMAP>(dib.get()), order, DibAlpha::Premultiplied);
        ASSERT_TRUE(premultiplied);
        ASSERT_EQ(premultiplied->width(), 3);
        ASSERT_EQ(premultiplied->height(), 2);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(premultiplied->premulPixel(x, 0), kTop[x]);
            EXPECT_EQ(premultiplied->premulPixel(x, 1),
                      x == 2 ? 0xC0C00000u : kBottom[x]); // clamped to alpha
        }
        const auto opaque = kit::win32::BitmapFromDib(static_cast<HBITMAP>(dib.get()), order, DibAlpha::None);
        ASSERT_TRUE(opaque);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(opaque->premulPixel(x, 0), kTop[x] | 0xFF000000u);
            EXPECT_EQ(opaque->premulPixel(x, 1), kBottom[x] | 0xFF000000u);
        }
    }
    // A bitmap that is no DIB section has no pixels to import.
    const Win::UniqueGdiObject plain(CreateBitmap(3, 2, 1, 32, nullptr));
    EXPECT_FALSE(
        kit::win32::BitmapFromDib(static_cast<HBITMAP>(plain.get()), RowOrder::TopDown, DibAlpha::None));
}

TEST(GdiBitmaps, IconFileLoadsWithItsAlphaOrItsMask) {
    const TempFolder folder;
    std::uint32_t translucent[16];
    std::uint32_t noAlpha[16];
    for (int i = 0; i < 16; ++i) {
        translucent[i] = i % 4 < 2 ? 0x80FF8000 : 0xFF2040C0; // left half half-transparent
        noAlpha[i] = 0x002040C0;
    }
    const std::uint8_t drawAll[4] = {0, 0, 0, 0};
    const std::uint8_t topRowsCut[4] = {0xF, 0xF, 0, 0}; // mask bits set: transparent

    const kit::win32::UniqueIcon withAlpha =
        kit::win32::LoadIconFile(Write(folder, "alpha.ico", IconFile(translucent, drawAll)), 4);
    ASSERT_TRUE(withAlpha);
    const auto alphaPicture = kit::win32::BitmapFromIcon(withAlpha.get());
    ASSERT_TRUE(alphaPicture);
    ASSERT_EQ(alphaPicture->width(), 4);
    EXPECT_EQ(alphaPicture->premulPixel(0, 3), kit::Premultiply(0x80FF8000));
    EXPECT_EQ(alphaPicture->premulPixel(3, 0), 0xFF2040C0u);

    const kit::win32::UniqueIcon masked =
        kit::win32::LoadIconFile(Write(folder, "mask.ico", IconFile(noAlpha, topRowsCut)), 4);
    ASSERT_TRUE(masked);
    const auto maskPicture = kit::win32::BitmapFromIcon(masked.get());
    ASSERT_TRUE(maskPicture);
    EXPECT_EQ(maskPicture->premulPixel(1, 0), 0u);
    EXPECT_EQ(maskPicture->premulPixel(1, 3), 0xFF2040C0u);

    EXPECT_FALSE(kit::win32::LoadIconFile(folder / "missing.ico", 16));
    EXPECT_FALSE(kit::win32::LoadIconFile(Write(folder, "text.ico", {'n', 'o', 'p', 'e'}), 16));
    EXPECT_FALSE(kit::win32::BitmapFromIcon(nullptr));
}
