/*
 * Tests the KGraphic bitmap helpers: scaling, thumbnails saved and loaded by width, guarded
 * loading, splitting strips into frames, trimming shell images, design borders, shell icons, grid
 * lines, conditional loading and screen capture. Each test runs in the KGraphicBmpTest fixture,
 * which holds a GDI+ session and a temporary folder for files. Test pictures come from Bands,
 * solid vertical bands whose colour at a pixel shows which part of the source it came from.
 * Results are read back through Pixel as ARGB values. The capture test puts a topmost coloured
 * window on screen and pumps messages so it is painted before the copy.
 */
#include "shared/win/KGraphicBmp.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <objbase.h>

namespace {

using KGraphic::BitmapPtr;

// Opaque colours, with alpha as the first argument; kClear is fully transparent black.
const Gdiplus::Color kRed(255, 255, 0, 0);
const Gdiplus::Color kBlue(255, 0, 0, 255);
const Gdiplus::Color kGreen(255, 0, 255, 0);
const Gdiplus::Color kClear(0, 0, 0, 0);

// A bitmap filled with colours in vertical bands of equal width, left to right.
BitmapPtr Bands(int width, int height, std::initializer_list<Gdiplus::Color> colours) {
    BitmapPtr bitmap = KGraphic::NewBitmap({width, height});
    Gdiplus::Graphics canvas(bitmap.get());
    // The band width is truncated, so any remainder columns at the right stay unfilled; 400 wide
    // in four colours gives bands of 100.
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
    // ARGB packs alpha into the top byte, so one value compares all four channels at once.
    return colour.GetValue();
}

class KGraphicBmpTest : public ::testing::Test {
protected:
    // Declared first, so the GDI+ session starts before the temp folder and ends after it.
    Win::GdiplusSession gdiplus;
    TempFolder folder;
};

TEST_F(KGraphicBmpTest, ScaledCopyKeepsAspectAndContent) {
    BitmapPtr picture = Bands(200, 100, {kRed, kBlue});
    BitmapPtr scaled;
    // Scaling by 0.5 gives 100x50 from 200x100; sampling inside each half shows the band colours
    // survive.
    KGraphic::ScaleInPic(*picture, scaled, 0.5);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetWidth(), 100u);
    EXPECT_EQ(scaled->GetHeight(), 50u);
    EXPECT_EQ(Pixel(*scaled, 10, 25), kRed.GetValue());
    EXPECT_EQ(Pixel(*scaled, 90, 25), kBlue.GetValue());
    EXPECT_EQ(Pixel(*scaled, 0, 0), kRed.GetValue()); // the edges are not faded

    // At 0.001 the copy would be 0.2 by 0.1 pixels, so the output is left empty even though it
    // held a bitmap before.
    KGraphic::ScaleInPic(*picture, scaled, 0.001);
    EXPECT_FALSE(scaled);
}

TEST_F(KGraphicBmpTest, ThumbnailsAreSavedInTheFormatOfTheExtension) {
    const std::string source = folder / "preview.png";
    // The source is 640x360, so a width of 160 gives a height of 90 by the same ratio of 4.
    ASSERT_TRUE(KGraphic::SaveBitmap(*Bands(640, 360, {kRed, kGreen}), source));
    const struct {
        const char* name;
        std::string_view magic;
    } cases[] = {{"thumbs/preview_thumb.jpg", "\xFF\xD8\xFF"}, {"thumbs/preview_thumb.PNG", "\x89PNG"}};
    for (const auto& c : cases) {
        // The thumbs folder is never made by the test, so saving has to create it.
        KGraphic::SaveScaleInPicByWidth(source, folder / c.name, 160);
        const auto bytes = FileIO::ReadBytes(folder / c.name);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_TRUE(bytes->starts_with(c.magic)) << c.name;
        BitmapPtr loaded;
        ASSERT_TRUE(KGraphic::safeBmpLoadFile(loaded, folder / c.name, false));
        EXPECT_EQ(loaded->GetWidth(), 160u);
        EXPECT_EQ(loaded->GetHeight(), 90u);
    }
    // An unknown extension and a missing source both leave no file behind.
    KGraphic::SaveScaleInPicByWidth(source, folder / "thumbs/preview.xyz", 160);
    KGraphic::SaveScaleInPicByWidth(folder / "missing.png", folder / "thumbs/missing.png", 160);
    EXPECT_FALSE(FileIO::PathExists(folder / "thumbs/preview.xyz"));
    EXPECT_FALSE(FileIO::PathExists(folder / "thumbs/missing.png"));

    BitmapPtr bitmap;
    // Width 64 is a tenth of 640, so the height becomes 36.
    KGraphic::LoadScaleInPicByWidth(bitmap, source, 64);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetHeight(), 36u);
}

TEST_F(KGraphicBmpTest, SafeLoadReportsMissingAndBrokenFiles) {
    const std::string picture = folder / "a.png";
    const std::string broken = folder / "broken.png";
    ASSERT_TRUE(KGraphic::SaveBitmap(*Bands(4, 4, {kRed}), picture));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(broken, "not a picture"));

    // A 9x9 bitmap whose pointer is kept shows whether a failed load leaves the target alone.
    BitmapPtr bitmap = KGraphic::NewBitmap({9, 9});
    Gdiplus::Bitmap* kept = bitmap.get();
    // A broken file fails and keeps the bitmap even with the flag set, and so does a missing file
    // with the flag clear.
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, broken, true));
    EXPECT_EQ(bitmap.get(), kept);
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, folder / "missing.png", false));
    EXPECT_EQ(bitmap.get(), kept);
    EXPECT_TRUE(KGraphic::safeBmpLoadFile(bitmap, picture, true));
    EXPECT_EQ(bitmap->GetWidth(), 4u);
    // A missing file with the flag set fails and empties the bitmap.
    EXPECT_FALSE(KGraphic::safeBmpLoadFile(bitmap, folder / "missing.png", true));
    EXPECT_FALSE(bitmap);
}

TEST_F(KGraphicBmpTest, StripSplitsIntoTruncatedCells) {
    BitmapPtr strip = Bands(400, 100, {kRed, kGreen, kBlue, kRed});
    std::vector<BitmapPtr> frames;
    // 400 wide split into 4 gives 100-wide cells, each matching one band from edge to edge.
    KGraphic::SplitPngSerialToBmpList(strip.get(), frames, 4, false);
    ASSERT_EQ(frames.size(), 4u);
    const Gdiplus::Color expected[] = {kRed, kGreen, kBlue, kRed};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->GetWidth(), 100u);
        EXPECT_EQ(frames[i]->GetHeight(), 100u);
        EXPECT_EQ(Pixel(*frames[i], 0, 0), expected[i].GetValue()) << i;
        EXPECT_EQ(Pixel(*frames[i], 99, 99), expected[i].GetValue()) << i;
    }
    // 400 / 3 truncates to 133 per cell and the one leftover column is dropped; the list is
    // refilled, not appended, since its size drops to 3.
    KGraphic::SplitPngSerialToBmpList(strip.get(), frames, 3, false);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2]->GetWidth(), 133u);
    // The second cell starts at column 133, which lies inside the second 100-wide band.
    EXPECT_EQ(Pixel(*frames[1], 0, 0), kGreen.GetValue()); // column 133

    BitmapPtr tall = Bands(10, 30, {kBlue});
    // With the flag set the strip is split vertically: 30 high into 3 gives 10-high cells.
    KGraphic::SplitPngSerialToBmpList(tall.get(), frames, 3, true);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->GetHeight(), 10u);

    // Zero cells or a null source clear the list.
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
    // The origins used, 40 in 128 and 104 in 256, equal (size - 48) / 2, so the block is centred.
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
        // Only the 48x48 block has alpha, so the transparent margin is cut away and both corners
        // of the result are green.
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
        // A 60x30 picture is not a canvas size, so it is copied unchanged; its last column lies in
        // the blue band.
        c.assign(*Bands(60, 30, {kRed, kBlue}), odd);
        ASSERT_TRUE(odd);
        EXPECT_EQ(odd->GetWidth(), 60u);
        EXPECT_EQ(Pixel(*odd, 59, 0), kBlue.GetValue());
    }
}

TEST_F(KGraphicBmpTest, DesignBorderDrawsSidesAndEdgesInTheirColours) {
    // Counts matching pixels along a column or a row at position at, skipping two at each end, so
    // 36 pixels are tested.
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
    // More than 8 but fewer than all 36 shows a dashed line, not a solid one.
    EXPECT_GT(countOf(*bitmap, kRed, true, 0), 8); // left edge, dashed
    EXPECT_LT(countOf(*bitmap, kRed, true, 0), 36);
    EXPECT_GT(countOf(*bitmap, kRed, true, 39), 8);  // right edge
    EXPECT_GT(countOf(*bitmap, kBlue, false, 0), 8); // top edge
    EXPECT_GT(countOf(*bitmap, kBlue, false, 39), 8);
    // The sides take the first colour and the top and bottom the second: no blue on the left edge,
    // and the centre stays clear.
    EXPECT_EQ(countOf(*bitmap, kBlue, true, 0), 0);
    EXPECT_EQ(Pixel(*bitmap, 20, 20), kClear.GetValue());

    {
        Gdiplus::Graphics canvas(bitmap.get());
        canvas.Clear(kClear);
        // With one colour for both, every side still draws.
        KGraphic::DrawDesignBorder(canvas, {0, 0, 40, 40}, kGreen, kGreen);
    }
    EXPECT_GT(countOf(*bitmap, kGreen, true, 0), 8);
    EXPECT_GT(countOf(*bitmap, kGreen, false, 39), 8);
}

TEST_F(KGraphicBmpTest, ShellIconOfAFile) {
    // Shell icon extraction needs an apartment-threaded COM apartment on this thread, released at
    // the end of the test.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::string file = folder / "notes.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "text"));
    BitmapPtr bitmap;
    EXPECT_TRUE(KGraphic::KExtractIconOrThumb(file, bitmap, 128, true));
    EXPECT_TRUE(bitmap);
    // A file in a missing folder gives false.
    EXPECT_FALSE(KGraphic::KExtractIconOrThumb(folder / "none\\missing.txt", bitmap, 128, true));
    CoUninitialize();
}

// The highest alpha among the pixels of row y from column x0 to x1 (inclusive).
int MaxAlpha(Gdiplus::Bitmap& bitmap, int y, int x0, int x1) {
    int best = 0;
    for (int x = x0; x <= x1; ++x)
        best = std::max(best, static_cast<int>(Pixel(bitmap, x, y) >> 24));
    return best;
}

TEST_F(KGraphicBmpTest, GridLinesAreDrawnFullOrDimmedAtTheirPlaces) {
    kit::Stroke stroke;
    // Grey 80,80,80, which is 0x505050 in the colour check below.
    stroke.brush.color = kit::MakeColor(80, 80, 80);
    BitmapPtr stage = KGraphic::NewBitmap({100, 60});
    {
        Gdiplus::Graphics canvas(stage.get());
        KGraphic::DrawGridLines(canvas, stroke, 100, 60, 1.0f, 10, 2);
    }
    // Row 5 crosses every vertical line: the centre at 51 (2 wide), minor ones at 60.5 and 40.5,
    // major ones at 70.5 and 30.5.
    EXPECT_EQ(MaxAlpha(*stage, 5, 49, 53), 255);
    // Minor lines draw at alpha 102 and major ones at the full 255.
    EXPECT_EQ(MaxAlpha(*stage, 5, 59, 62), 102);
    EXPECT_EQ(MaxAlpha(*stage, 5, 39, 42), 102);
    EXPECT_EQ(MaxAlpha(*stage, 5, 69, 72), 255);
    // Nothing is drawn between the centre line and the first minor line.
    EXPECT_EQ(MaxAlpha(*stage, 5, 54, 57), 0);
    EXPECT_EQ(Pixel(*stage, 51, 5) & 0xFFFFFF, 0x505050u); // the stroke's colour

    BitmapPtr faint = KGraphic::NewBitmap({100, 60});
    BitmapPtr none = KGraphic::NewBitmap({100, 60});
    {
        Gdiplus::Graphics canvas(faint.get());
        // Opacity 0.5 scales each alpha: 255 becomes 128 and 102 becomes 51.
        KGraphic::DrawGridLines(canvas, stroke, 100, 60, 0.5f, 10, 2);
        // With the brush kind set to None nothing is drawn, so every seventh row sampled stays
        // fully transparent.
        stroke.brush.kind = kit::BrushKind::None;
        Gdiplus::Graphics empty(none.get());
        KGraphic::DrawGridLines(empty, stroke, 100, 60, 1.0f, 10, 2);
    }
    EXPECT_EQ(MaxAlpha(*faint, 5, 49, 53), 128);
    EXPECT_EQ(MaxAlpha(*faint, 5, 59, 62), 51);
    for (int y = 0; y < 60; y += 7)
        EXPECT_EQ(MaxAlpha(*none, y, 0, 99), 0) << y;
}

TEST_F(KGraphicBmpTest, LoadBmpIfExistsKeepsThePictureOnAMissingOrBrokenFile) {
    BitmapPtr bitmap = Bands(4, 4, {kRed});
    // Neither a missing nor a broken file replaces the existing 4x4 picture; only the readable
    // blue file does.
    KGraphic::LoadBmpIfExists(bitmap, folder / "missing.png");
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "broken.png", "no picture"));
    KGraphic::LoadBmpIfExists(bitmap, folder / "broken.png");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 4u);
    ASSERT_TRUE(KGraphic::SaveBitmap(*Bands(8, 2, {kBlue}), folder / "blue.png"));
    KGraphic::LoadBmpIfExists(bitmap, folder / "blue.png");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetWidth(), 8u);
    EXPECT_EQ(Pixel(*bitmap, 1, 1), kBlue.GetValue());
}

// A top-level window painted in one colour, shown without activation.
class ColourWindow {
public:
    // The brush is created before the class is registered, and the class background paints the
    // whole window with it.
    ColourWindow(COLORREF colour, const RECT& r) : m_brush(CreateSolidBrush(colour)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(m_brush.get());
        wc.lpszClassName = L"KGraphicBmpTestColour";
        // Dropping any earlier registration lets the class take this window's brush; with the old
        // class still registered, RegisterClassW would fail and the old background would remain.
        UnregisterClassW(wc.lpszClassName, wc.hInstance);
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                       wc.hInstance, nullptr));
        // Shows the window above others without taking focus, and UpdateWindow paints it at once.
        SetWindowPos(m_window.get(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(m_window.get());
    }
    HWND get() const { return m_window.get(); }

private:
    Win::UniqueGdiObject m_brush; // outlives the window that paints with it
    // Declared after m_brush, so it is destroyed first.
    Win::UniqueWindow m_window;
};

// Unlike the other waits, pumps for the full time with no stop condition.
void PumpFor(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
}

TEST_F(KGraphicBmpTest, CaptureScreenRectCopiesWhatTheScreenShows) {
    const ColourWindow window(RGB(200, 30, 40), {100, 120, 260, 220});
    ASSERT_TRUE(window.get());
    // 300 ms of pumping lets the window paint and reach the screen before the capture.
    PumpFor(300);
    BitmapPtr capture;
    // 40x30 at (120,150) lies wholly inside the window's 100..260 by 120..220 area, so every
    // sampled pixel has the window's colour.
    ASSERT_TRUE(KGraphic::CaptureScreenRect(capture, 40, 30, 120, 150));
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->GetWidth(), 40u);
    EXPECT_EQ(capture->GetHeight(), 30u);
    const POINT corners[] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 15}};
    for (const auto& [x, y] : corners)
        EXPECT_EQ(Pixel(*capture, x, y), Gdiplus::Color(255, 200, 30, 40).GetValue()) << x << "," << y;

    // Half over the window's right edge: the window's colour stops at the edge.
    ASSERT_TRUE(KGraphic::CaptureScreenRect(capture, 20, 10, 250, 150));
    // Starting at x 250, columns 0 to 9 cover x 250 to 259 inside the window; column 10 is x 260,
    // just past the edge.
    EXPECT_EQ(Pixel(*capture, 9, 5), Gdiplus::Color(255, 200, 30, 40).GetValue());
    EXPECT_NE(Pixel(*capture, 10, 5), Gdiplus::Color(255, 200, 30, 40).GetValue());

    // A zero width fails and leaves the capture empty.
    EXPECT_FALSE(KGraphic::CaptureScreenRect(capture, 0, 10, 0, 0));
    EXPECT_FALSE(capture);
}

} // namespace
