#include "win/KGraphicBmp.h"

#include "../TempFolder.h"
#include "FileIO.h"
#include "win/GdiplusSession.h"

#include <gtest/gtest.h>
#include <objbase.h>

namespace {

using KGraphic::BitmapPtr;

const Gdiplus::Color kRed(255, 255, 0, 0);
const Gdiplus::Color kBlue(255, 0, 0, 255);
const Gdiplus::Color kGreen(255, 0, 255, 0);
const Gdiplus::Color kClear(0, 0, 0, 0);

// A bitmap filled with colours in vertical bands of equal width, left to right.
BitmapPtr Bands(int width, int height, std::initializer_list<Gdiplus::Color> colours) {
    BitmapPtr bitmap = KGraphic::NewBitmap({width, height});
    Gdiplus::Graphics canvas(bitmap.get());
    const int band = width / static_cast<int>(colours.size());
    int left = 0;
    for (const auto& colour : colours) {
        Gdiplus::SolidBrush brush(colour);
        canvas.FillRectangle(&brush, left, 0, band, height);
        left += band;
    }
    return bitmap;
}

Gdiplus::ARGB Pixel(Gdiplus::Bitmap& bitmap, int x, int y) {
    Gdiplus::Color colour;
    bitmap.GetPixel(x, y, &colour);
    return colour.GetValue();
}

class KGraphicBmpTest : public ::testing::Test {
protected:
    Win::GdiplusSession gdiplus;
    TempFolder folder;
};

TEST_F(KGraphicBmpTest, ScaledCopyKeepsAspectAndContent) {
    BitmapPtr picture = Bands(200, 100, {kRed, kBlue});
    BitmapPtr scaled;
    KGraphic::ScaleInPic(*picture, scaled, 0.5);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetWidth(), 100u);
    EXPECT_EQ(scaled->GetHeight(), 50u);
    EXPECT_EQ(Pixel(*scaled, 10, 25), kRed.GetValue());
    EXPECT_EQ(Pixel(*scaled, 90, 25), kBlue.GetValue());
    EXPECT_EQ(Pixel(*scaled, 0, 0), kRed.GetValue()); // the edges are not faded

    KGraphic::ScaleInPic(*picture, scaled, 0.001);
    EXPECT_FALSE(scaled);
}

TEST_F(KGraphicBmpTest, ThumbnailsAreSavedInTheFormatOfTheExtension) {
    const std::string source = folder / "preview.png";
    ASSERT_TRUE(KGraphic::SaveBitmap(*Bands(640, 360, {kRed, kGreen}), source));
    const struct {
        const char* name;
        std::string_view magic;
    } cases[] = {{"thumbs/preview_thumb.jpg", "\xFF\xD8\xFF"}, {"thumbs/preview_thumb.PNG", "\x89PNG"}};
    for (const auto& c : cases) {
        KGraphic::SaveScaleInPicByWidth(source, folder / c.name, 160);
        const auto bytes = FileIO::ReadBytes(folder / c.name);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_TRUE(bytes->starts_with(c.magic)) << c.name;
        BitmapPtr loaded;
        ASSERT_TRUE(KGraphic::safeBmpLoadFile(loaded, folder / c.name, false));
        EXPECT_EQ(loaded->GetWidth(), 160u);
        EXPECT_EQ(loaded->GetHeight(), 90u);
    }
    KGraphic::SaveScaleInPicByWidth(source, folder / "thumbs/preview.xyz", 160);
    KGraphic::SaveScaleInPicByWidth(folder / "missing.png", folder / "thumbs/missing.png", 160);
    EXPECT_FALSE(FileIO::PathExists(folder / "thumbs/preview.xyz"));
    EXPECT_FALSE(FileIO::PathExists(folder / "thumbs/missing.png"));

    BitmapPtr bitmap;
    KGraphic::LoadScaleInPicByWidth(bitmap, source, 64);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetHeight(), 36u);
}

TEST_F(KGraphicBmpTest, SafeLoadReportsMissingAndBrokenFiles) {
    const std::string picture = folder / "a.png";
    const std::string broken = folder / "broken.png";
    ASSERT_TRUE(KGraphic::SaveBitmap(*Bands(4, 4, {kRed}), picture));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(broken, "not a picture"));

    BitmapPtr bitmap = KGraphic::NewBitmap({9, 9});
    Gdiplus::Bitmap* kept = bitmap.get();
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, broken, true));
    EXPECT_EQ(bitmap.get(), kept);
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, folder / "missing.png", false));
    EXPECT_EQ(bitmap.get(), kept);
    EXPECT_TRUE(KGraphic::safeBmpLoadFile(bitmap, picture, true));
    EXPECT_EQ(bitmap->GetWidth(), 4u);
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, folder / "missing.png", true));
    EXPECT_FALSE(bitmap);
}

TEST_F(KGraphicBmpTest, StripSplitsIntoTruncatedCells) {
    BitmapPtr strip = Bands(400, 100, {kRed, kGreen, kBlue, kRed});
    std::vector<BitmapPtr> frames;
    KGraphic::SplitPngSerialToBmpList(strip.get(), frames, 4, false);
    ASSERT_EQ(frames.size(), 4u);
    const Gdiplus::Color expected[] = {kRed, kGreen, kBlue, kRed};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->GetWidth(), 100u);
        EXPECT_EQ(frames[i]->GetHeight(), 100u);
        EXPECT_EQ(Pixel(*frames[i], 0, 0), expected[i].GetValue()) << i;
        EXPECT_EQ(Pixel(*frames[i], 99, 99), expected[i].GetValue()) << i;
    }
    KGraphic::SplitPngSerialToBmpList(strip.get(), frames, 3, false);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2]->GetWidth(), 133u);
    EXPECT_EQ(Pixel(*frames[1], 0, 0), kGreen.GetValue()); // column 133

    BitmapPtr tall = Bands(10, 30, {kBlue});
    KGraphic::SplitPngSerialToBmpList(tall.get(), frames, 3, true);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->GetHeight(), 10u);

    KGraphic::SplitPngSerialToBmpList(strip.get(), frames, 0, false);
    EXPECT_TRUE(frames.empty());
    KGraphic::SplitPngSerialToBmpList(nullptr, frames, 2, false);
    EXPECT_TRUE(frames.empty());
}

// A shell canvas with a small icon centred in it: transparent except for the icon block.
BitmapPtr CanvasWithIcon(int size, int iconOrigin) {
    BitmapPtr canvas = KGraphic::NewBitmap({size, size});
    Gdiplus::Graphics graphics(canvas.get());
    graphics.Clear(kClear);
    Gdiplus::SolidBrush brush(kGreen);
    graphics.FillRectangle(&brush, iconOrigin, iconOrigin, 48, 48);
    return canvas;
}

TEST_F(KGraphicBmpTest, ShellImageWithTransparentProbesKeepsTheCentredIcon) {
    const struct {
        int size, origin;
        void (*assign)(Gdiplus::Bitmap&, BitmapPtr&);
    } cases[] = {{128, 40, KGraphic::VCLBmpAssignFmxBmp128}, {256, 104, KGraphic::VCLBmpAssignFmxBmp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        BitmapPtr icon;
        c.assign(*CanvasWithIcon(c.size, c.origin), icon);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->GetWidth(), 48u);
        EXPECT_EQ(icon->GetHeight(), 48u);
        EXPECT_EQ(Pixel(*icon, 0, 0), kGreen.GetValue());
        EXPECT_EQ(Pixel(*icon, 47, 47), kGreen.GetValue());

        BitmapPtr whole; // a thumbnail fills the canvas: copied whole, the right way up
        BitmapPtr thumbnail = Bands(c.size, c.size, {kRed, kBlue});
        c.assign(*thumbnail, whole);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->GetWidth(), static_cast<UINT>(c.size));
        EXPECT_EQ(Pixel(*whole, 0, 0), kRed.GetValue());

        BitmapPtr odd;
        c.assign(*Bands(60, 30, {kRed, kBlue}), odd);
        ASSERT_TRUE(odd);
        EXPECT_EQ(odd->GetWidth(), 60u);
        EXPECT_EQ(Pixel(*odd, 59, 0), kBlue.GetValue());
    }
}

TEST_F(KGraphicBmpTest, DesignBorderDrawsSidesAndEdgesInTheirColours) {
    const auto countOf = [](Gdiplus::Bitmap& bitmap, Gdiplus::Color colour, bool column, int at) {
        int count = 0;
        for (int i = 2; i < 38; ++i)
            count += Pixel(bitmap, column ? at : i, column ? i : at) == colour.GetValue();
        return count;
    };
    BitmapPtr bitmap = KGraphic::NewBitmap({40, 40});
    {
        Gdiplus::Graphics canvas(bitmap.get());
        canvas.Clear(kClear);
        KGraphic::DrawDesignBorder(canvas, {0, 0, 40, 40}, kRed, kBlue);
    }
    EXPECT_GT(countOf(*bitmap, kRed, true, 0), 8); // left edge, dashed
    EXPECT_LT(countOf(*bitmap, kRed, true, 0), 36);
    EXPECT_GT(countOf(*bitmap, kRed, true, 39), 8);  // right edge
    EXPECT_GT(countOf(*bitmap, kBlue, false, 0), 8); // top edge
    EXPECT_GT(countOf(*bitmap, kBlue, false, 39), 8);
    EXPECT_EQ(countOf(*bitmap, kBlue, true, 0), 0);
    EXPECT_EQ(Pixel(*bitmap, 20, 20), kClear.GetValue());

    {
        Gdiplus::Graphics canvas(bitmap.get());
        canvas.Clear(kClear);
        KGraphic::DrawDesignBorder(canvas, {0, 0, 40, 40}, kGreen, kGreen);
    }
    EXPECT_GT(countOf(*bitmap, kGreen, true, 0), 8);
    EXPECT_GT(countOf(*bitmap, kGreen, false, 39), 8);
}

TEST_F(KGraphicBmpTest, ShellIconOfAFile) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::string file = folder / "notes.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "text"));
    BitmapPtr bitmap;
    EXPECT_TRUE(KGraphic::KExtractIconOrThumb(file, bitmap, 128, true));
    EXPECT_TRUE(bitmap);
    EXPECT_FALSE(KGraphic::KExtractIconOrThumb(folder / "none\\missing.txt", bitmap, 128, true));
    CoUninitialize();
}

} // namespace
