// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "kit/win32/GdiplusCodec.h"

#include "shared/FileIO.h"
#include "tests/shared/FlatPng.h"
#include "tests/shared/TempFolder.h"
#include "kit/win32/GdiplusBitmaps.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/KGraphicBmp.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <psapi.h>
#include <string>
#include <vector>

using kit::Bitmap;
using kit::ImageFormat;
using kit::win32::GdiplusCodec;

namespace {

// Members are built in declaration order, so the GDI+ session starts before the codec is made and
// ends after the codec is destroyed.
class GdiplusCodecTest : public testing::Test {
protected:
    Win::GdiplusSession m_session;
    GdiplusCodec m_codec;

    // Passes a string's bytes as codec input, so tests can feed text, truncated data or hand-made
    // GIF bytes.
    kit::DecodedImage decode(const std::string& bytes) const {
        return m_codec.decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    kit::DecodedImage decode(const std::vector<std::uint8_t>& bytes) const { return m_codec.decode(bytes); }
};

// Smooth enough for JPEG to keep close to it.
Bitmap Gradient(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setStraightPixel(x, y, kit::MakeColor(x * 255 / width, y * 255 / height, 0x80));
    return bitmap;
}

// Four flat quarters of pure colours.
Bitmap Quarters(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Halves split at width / 2 and height / 2, so at an odd size the extra column and row
            // go to the right and bottom quarters.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            bitmap.setStraightPixel(
                x, y, right ? (bottom ? 0xFF0000FF : 0xFF00FF00) : (bottom ? 0xFFFFFFFF : 0xFFFF0000));
        }
    return bitmap;
}

// The largest difference of any channel between two pictures of the same size.
int MaxChannelDifference(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    // Compares all four bytes of each packed pixel, alpha included, over a's pixel count.
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.pixels()[i] >> shift) & 0xFF) -
                                             static_cast<int>((b.pixels()[i] >> shift) & 0xFF)));
    return worst;
}

// Bytes of a format the kit does not write, made by GDI+'s own encoder.
std::string EncodedByGdiplus(const Bitmap& bitmap, const wchar_t* mime) {
    // Uses the kit's conversion to a GDI+ bitmap; an empty string marks any failure, which the
    // later decode then rejects.
    const auto picture = kit::win32::GdiplusFromBitmap(bitmap);
    return picture ? KGraphic::EncodeBitmap(*picture, mime).value_or("") : "";
}

// A 1 x 1 GIF of two frames, red then blue.
std::string TwoFrameGif() {
    const unsigned char bytes[] = {
        'G',  'I',  'F', '8', '9', 'a',  1, 0, 1, 0, 0x80, 0, 0,             // screen, two-colour palette
        0xFF, 0,    0,   0,   0,   0xFF,                                     // red, blue
        0x21, 0xF9, 4,   0,   10,  0,    0, 0,                               // frame 1: delay
        0x2C, 0,    0,   0,   0,   1,    0, 1, 0, 0, 2,    2, 0x44, 0x01, 0, // index 0
        0x21, 0xF9, 4,   0,   10,  0,    0, 0,                               // frame 2
        0x2C, 0,    0,   0,   0,   1,    0, 1, 0, 0, 2,    2, 0x4C, 0x01, 0, // index 1
        0x3B};
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

// The most memory the process has held so far: its peak working set or peak commit, whichever
// is larger.
std::uint64_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    // Peak counters never fall, so the growth between two readings shows only how far the calls in
    // between pushed the process past its earlier highest point.
    return std::max<std::uint64_t>(counters.PeakWorkingSetSize, counters.PeakPagefileUsage);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(path, bytes));
}

} // namespace

TEST_F(GdiplusCodecTest, PicturesSurviveARoundTripInEveryFormat) {
    const Bitmap original = Gradient(40, 30);
    struct Case {
        const char* name;
        std::string bytes;
        int tolerance;
    };
    // On failure, a case gets empty bytes, whose decode then fails the case with a message.
    const auto written = [&](ImageFormat format, int quality) {
        const kit::EncodedImage encoded = m_codec.encode(original, format, quality);
        EXPECT_TRUE(encoded.bytes) << encoded.error;
        return encoded.bytes ? std::string(encoded.bytes->begin(), encoded.bytes->end()) : std::string();
    };
    // PNG and BMP are lossless, so they must match exactly, while JPEG at quality 96 may differ by
    // up to 12 on any channel.
    const Case cases[] = {
        {"png", written(ImageFormat::Png, 0), 0},
        {"jpeg", written(ImageFormat::Jpeg, 96), 12},
        {"bmp", EncodedByGdiplus(original, L"image/bmp"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::DecodedImage decoded = decode(c.bytes);
        ASSERT_TRUE(decoded.bitmap) << decoded.error;
        // A successful decode must also leave error empty.
        EXPECT_TRUE(decoded.error.empty());
        ASSERT_EQ(decoded.bitmap->width(), 40);
        ASSERT_EQ(decoded.bitmap->height(), 30);
        EXPECT_LE(MaxChannelDifference(*decoded.bitmap, original), c.tolerance);
    }
}

// Files hold straight alpha; the kit's bitmaps hold it premultiplied.
TEST_F(GdiplusCodecTest, AlphaIsStraightInTheFileAndPremultipliedInTheBitmap) {
    // Alphas of 0x80, 0x40, 0 and 0xFF: half, quarter, none and full.
    const kit::AlphaColor straight[] = {0x80FF0000, 0x40204080, 0x00FFFFFF, 0xFF102030};
    Bitmap bitmap(4, 1);
    for (int x = 0; x < 4; ++x)
        bitmap.setStraightPixel(x, 0, straight[x]);

    const kit::EncodedImage png = m_codec.encode(bitmap, ImageFormat::Png, 0);
    ASSERT_TRUE(png.bytes) << png.error;
    const KGraphic::BitmapPtr file =
        KGraphic::BitmapFromBytes({reinterpret_cast<const char*>(png.bytes->data()), png.bytes->size()});
    ASSERT_TRUE(file);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        Gdiplus::Color stored;
        file->GetPixel(x, 0, &stored);
        // The file must hold alpha unchanged, as GDI+ reads it back.
        EXPECT_EQ(stored.GetA(), straight[x] >> 24);
        // Colour is compared only above alpha 0x20, because premultiplying at low alpha loses
        // colour precision and at alpha 0 leaves none.
        if (stored.GetA() > 0x20) {
            EXPECT_NEAR(stored.GetR(), (straight[x] >> 16) & 0xFF, 2);
        }

        const kit::DecodedImage back = decode(*png.bytes);
        ASSERT_TRUE(back.bitmap);
        EXPECT_EQ(back.bitmap->premulPixel(x, 0), bitmap.premulPixel(x, 0));
    }
    // Traced: 0x80FF0000 has a first channel of 255 at alpha 128, and 255 × 128 / 255 = 128,
    // giving 0x80800000.
    EXPECT_EQ(decode(*png.bytes).bitmap->premulPixel(0, 0), 0x80800000u);
}

TEST_F(GdiplusCodecTest, AnimatedGifGivesItsFirstFrame) {
    const kit::DecodedImage decoded = decode(TwoFrameGif());
    ASSERT_TRUE(decoded.bitmap) << decoded.error;
    EXPECT_EQ(decoded.bitmap->premulPixel(0, 0), 0xFFFF0000u);
}

TEST_F(GdiplusCodecTest, WhatIsNoPictureGivesAnErrorAndNoBitmap) {
    const TempFolder folder;
    const std::string text = folder / "notes.png";
    std::ofstream(std::filesystem::path(std::u8string(text.begin(), text.end()))) << "not a picture at all";
    // Keeps only the first 20 bytes of a valid PNG: the 8-byte signature and the start of the
    // header chunk, so the format is recognised but cannot be read.
    const std::string truncatedPng = [&] {
        const auto png = m_codec.encode(Quarters(8, 8), ImageFormat::Png, 0);
        return std::string(png.bytes->begin(), png.bytes->begin() + 20);
    }();
    // Empty input, a GIF signature followed by garbage, the cut PNG, a text file and a missing
    // file must each give a message and no bitmap.
    const kit::DecodedImage results[] = {decode(std::string()), decode(std::string("GIF89a garbage")),
                                         decode(truncatedPng), m_codec.decodeFile(text),
                                         m_codec.decodeFile(folder / "missing.png")};
    for (const kit::DecodedImage& r : results) {
        EXPECT_FALSE(r.bitmap);
        EXPECT_FALSE(r.error.empty());
    }
    // Errors from decodeFile must name the file they concern.
    EXPECT_NE(results[3].error.find("notes.png"), std::string::npos) << results[3].error;
    EXPECT_NE(results[4].error.find("missing.png"), std::string::npos) << results[4].error;

    // An empty bitmap cannot be encoded and must give an error with no bytes.
    const kit::EncodedImage empty = m_codec.encode(Bitmap(), ImageFormat::Png, 0);
    EXPECT_FALSE(empty.bytes);
    EXPECT_FALSE(empty.error.empty());
}

TEST_F(GdiplusCodecTest, DecodesAFileAsItsBytes) {
    const TempFolder folder;
    const std::string path = folder / "picture.jpg";
    const auto jpeg = m_codec.encode(Quarters(16, 16), ImageFormat::Jpeg, 96);
    ASSERT_TRUE(jpeg.bytes);
    std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.bytes->data()),
               static_cast<std::streamsize>(jpeg.bytes->size()));
    const kit::DecodedImage fromFile = m_codec.decodeFile(path);
    ASSERT_TRUE(fromFile.bitmap) << fromFile.error;
    // Decoding from a path must give exactly the pixels that decoding the same bytes gives, JPEG
    // losses included.
    EXPECT_EQ(*fromFile.bitmap, *decode(*jpeg.bytes).bitmap);
}

TEST_F(GdiplusCodecTest, ListsTheReadableFormatsForDialogFilters) {
    const std::vector<kit::win32::ImageFileFormat> formats = m_codec.readableFormats();
    for (const char* pattern : {"*.PNG", "*.JPG", "*.BMP", "*.GIF"}) {
        // A format counts only if it has a name and its pattern list contains the pattern in the
        // upper case used here.
        const bool listed = std::any_of(formats.begin(), formats.end(), [&](const auto& f) {
            return !f.name.empty() && f.patterns.find(pattern) != std::string::npos;
        });
        EXPECT_TRUE(listed) << pattern;
    }
}

TEST_F(GdiplusCodecTest, HighQualityScalingKeepsEdgesAndAveragesDetail) {
    // Growing: flat quarters stay flat at the corners, and no edge fades into transparency.
    const Bitmap grown = kit::win32::ScaledHighQuality(Quarters(4, 4), 40, 40);
    ASSERT_EQ(grown.width(), 40);
    EXPECT_EQ(grown.premulPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(grown.premulPixel(39, 39), 0xFF0000FFu);
    for (int i = 0; i < 40; ++i) {
        // Every pixel on the top and right edges must keep full alpha, so the filter must not
        // blend in transparency from beyond the border.
        EXPECT_EQ(grown.premulPixel(i, 0) >> 24, 0xFFu);
        EXPECT_EQ(grown.premulPixel(39, i) >> 24, 0xFFu);
    }
    // Shrinking a one-pixel checkerboard gives grey; a translucent picture stays as translucent.
    Bitmap checker(64, 64);
    Bitmap translucent(64, 64);
    translucent.clear(0x80402010);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setStraightPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    const Bitmap grey = kit::win32::ScaledHighQuality(checker, 16, 16);
    // Shrinking 64 to 16 must turn the alternating black and white into mid grey, 128 give or take
    // 24.
    EXPECT_NEAR(static_cast<int>(grey.premulPixel(8, 8) & 0xFF), 128, 24);
    const Bitmap faded = kit::win32::ScaledHighQuality(translucent, 16, 16);
    // The shrunk translucent picture must match one cleared to the same value within 1 on every
    // channel, alpha included.
    EXPECT_LE(MaxChannelDifference(faded,
                                   [&] {
                                       Bitmap expected(16, 16);
                                       expected.clear(0x80402010);
                                       return expected;
                                   }()),
              1);
    // A zero target width gives an empty bitmap.
    EXPECT_TRUE(kit::win32::ScaledHighQuality(checker, 0, 5).isEmpty());
}

// Decoded, 20000 x 20000 pixels would take 1.6 GB; its file takes a few kilobytes.
TEST_F(GdiplusCodecTest, APictureBeyondTheBudgetIsRefusedBeforeItsPixelsAreDecoded) {
    const TempFolder folder;
    const std::string huge = FlatPng::White(20000, 20000);
    // The file must stay under 1 MiB, so the memory measured below comes from decoding, not from
    // reading it.
    ASSERT_LT(huge.size(), 1u << 20);
    const std::string path = folder / "preview_thumb.jpg";
    WriteFile(path, huge);

    // Every refusing path, the KGraphic ones included, runs between the two peak readings, and
    // together they may raise the peak by less than 32 MiB.
    const std::uint64_t before = PeakMemory();
    const kit::DecodedImage results[] = {decode(huge), m_codec.decodeFile(path),
                                         m_codec.decodeFileToWidth(path, 300)};
    const KGraphic::BitmapPtr direct = KGraphic::BitmapFromBytes(huge);
    KGraphic::BitmapPtr scaled;
    KGraphic::LoadScaleInPicByWidth(scaled, path, 300);
    const std::uint64_t grown = PeakMemory() - before;

    for (const kit::DecodedImage& r : results) {
        EXPECT_FALSE(r.bitmap);
        // Each error must give the pixel size in the form "20000 x 20000".
        EXPECT_NE(r.error.find("20000 x 20000"), std::string::npos) << r.error;
    }
    EXPECT_NE(results[1].error.find("preview_thumb.jpg"), std::string::npos) << results[1].error;
    EXPECT_FALSE(direct);
    EXPECT_FALSE(scaled);
    EXPECT_LT(grown, 32u << 20) << "the peak grew by " << (grown >> 20) << " MB";

    // The same picture at a size within the budget decodes whole.
    const kit::DecodedImage normal = decode(FlatPng::White(1920, 1080));
    ASSERT_TRUE(normal.bitmap) << normal.error;
    EXPECT_EQ(normal.bitmap->width(), 1920);
    EXPECT_EQ(normal.bitmap->height(), 1080);
    EXPECT_EQ(normal.bitmap->premulPixel(1919, 1079), 0xFFFFFFFFu);
}

TEST_F(GdiplusCodecTest, APictureKeptSmallIsShrunkToItsWidth) {
    const TempFolder folder;
    const std::string path = folder / "preview_thumb.png";
    const kit::EncodedImage png = m_codec.encode(Quarters(1200, 600), ImageFormat::Png, 0);
    ASSERT_TRUE(png.bytes);
    WriteFile(path, {reinterpret_cast<const char*>(png.bytes->data()), png.bytes->size()});

    // 1200 x 600 shrunk to width 300 keeps its 2:1 shape, giving 150 rows; points (10, 10) and
    // (290, 140) lie inside the top-left and bottom-right quarters, far from the blended seams.
    const kit::DecodedImage thumb = m_codec.decodeFileToWidth(path, 300);
    ASSERT_TRUE(thumb.bitmap) << thumb.error;
    EXPECT_EQ(thumb.bitmap->width(), 300);
    EXPECT_EQ(thumb.bitmap->height(), 150);
    EXPECT_EQ(thumb.bitmap->premulPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(thumb.bitmap->premulPixel(290, 140), 0xFF0000FFu);

    // A narrower picture keeps its size: it is never grown.
    const kit::DecodedImage whole = m_codec.decodeFileToWidth(path, 2000);
    ASSERT_TRUE(whole.bitmap);
    EXPECT_EQ(whole.bitmap->width(), 1200);
    EXPECT_EQ(whole.bitmap->height(), 600);
}
