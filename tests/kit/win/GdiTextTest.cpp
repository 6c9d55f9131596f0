/*
 * Tests GdiText by comparing its run widths with the widths GDI reports for fonts made here
 * independently. It also checks that advances follow UTF-8 code points, that fractional sizes
 * scale, how styles change width, fallback for an unknown family, the grey masks renderRun
 * produces, and that ink drawn through a RasterCanvas stays inside the box LayoutText gives. One
 * test writes a copy of the fallback font's file under a new family name and registers it. The
 * sample-sheet test draws fonts, sizes, styles and alignments at scales 1 and 1.5 and saves the
 * result to test-output/kit-text.png.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/gfx/TextLayout.h"
#include "kit/ui/ControlValues.h"
#include "kit/win32/GdiText.h"
#include "kit/win32/GdiplusCodec.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using kit::Font;
using kit::FontStyle;
using kit::win32::GdiFonts;
using kit::win32::GdiText;

namespace {

// A family name no system is expected to have; the tests require resolvedFamily to map it to one
// of GdiFonts::kFallbacks.
constexpr const char* kMissingFamily = "Nowhere Grotesk 7";

// What GDI itself says of a whole run, through a font made independently of GdiText.
int GdiRunWidth(const std::string& family, int pixelHeight, bool bold, const std::string& text) {
    // A memory DC compatible with the screen, used only to select a font into and ask GDI for
    // extents.
    const Win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    // A negative height asks GDI for a character height of pixelHeight rather than a cell height,
    // and widths are later compared with GdiText exactly, so GdiText must map integer sizes the
    // same way.
    const Win::UniqueGdiObject font(CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                                FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                                CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                                DEFAULT_PITCH | FF_SWISS, Win::toWide(family).c_str()));
    // The previous object is kept and selected back before the font wrapper is destroyed, because
    // a font still selected into a DC cannot be deleted.
    const HGDIOBJ previous = SelectObject(dc.get(), font.get());
    const std::wstring wide = Win::toWide(text);
    SIZE size{};
    // size.cx is the advance of the whole run in whole pixels, which is what the tests compare the
    // last advance against.
    GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc.get(), previous);
    return size.cx;
}

// Counts pixels with any coverage at all, as a rough sign that a run drew glyphs, not a check of
// their shapes.
int InkCount(const kit::GlyphMask& mask) {
    return static_cast<int>(
        std::count_if(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0; }));
}

} // namespace

// At each size, each run must be wider than the one before it and the widest run must grow with
// the size; every run's last advance must equal GDI's own width for the family GdiText resolves
// to.
TEST(GdiText, MeasuresRunsAsGdiDoesGrowingWithTextAndSize) {
    const GdiText text;
    // Measuring against the resolved family keeps the exact comparison valid on a system that
    // lacks Segoe UI.
    const std::string family = text.resolvedFamily("Segoe UI");
    const std::vector<std::string> runs{"I", "Hello", "Hello, world", "Wide WWW and iii"};
    float previousSizeWidth = 0;
    for (const int size : {9, 12, 20, 36}) {
        SCOPED_TRACE(size);
        const Font font{"Segoe UI", static_cast<float>(size), {}};
        float previousRun = 0;
        for (const std::string& run : runs) {
            std::vector<float> advances;
            // extents fills one cumulative advance per code point; these runs are ASCII, so that
            // is one per byte, and the last entry is the run's width.
            text.extents(font, run, advances);
            ASSERT_EQ(advances.size(), run.size());
            EXPECT_TRUE(std::is_sorted(advances.begin(), advances.end())) << run;
            EXPECT_EQ(advances.back(), static_cast<float>(GdiRunWidth(family, size, false, run))) << run;
            // The runs are listed in order of growing width, which this check relies on.
            EXPECT_GT(advances.back(), previousRun) << run;
            previousRun = advances.back();
        }
        EXPECT_GT(previousRun, previousSizeWidth);
        previousSizeWidth = previousRun;

        // Only loose bounds are checked: at size 20, for example, ascent must exceed 12 and line
        // height must stay under 32.
        const kit::FontMetrics metrics = text.fontMetrics(font);
        EXPECT_GT(metrics.ascent, 0.6f * size);
        EXPECT_GE(metrics.lineHeight, metrics.ascent);
        EXPECT_LT(metrics.lineHeight, 1.6f * size);
    }
}

TEST(GdiText, CountsOneAdvancePerCodePointOfUtf8) {
    const GdiText text;
    const Font font{"DejaVu Sans", 16, {}};
    // Two-, three- and four-byte sequences, a stray continuation byte and a cut sequence.
    const std::string run = "G\xC3\xB6\xE2\x82\xAC\xF0\x9D\x84\x9E|\x80x\xE2\x82";
    std::vector<float> advances;
    text.extents(font, run, advances);
    // Fifteen bytes give seven advances, so the count follows code points, not bytes.
    ASSERT_EQ(advances.size(), 7u);
    EXPECT_TRUE(std::is_sorted(advances.begin(), advances.end()));
    EXPECT_GT(advances.front(), 0);
    // An empty run measures zero instead of failing.
    EXPECT_EQ(text.lineWidth(font, ""), 0);
}

TEST(GdiText, ScalesFractionalSizesFromTheNearestPixelHeight) {
    const GdiText text;
    // 12.4 rounds to a 12-pixel font, so its width must be at12 × 12.4 / 12, about 1.033 × at12.
    const float at12 = text.lineWidth({"DejaVu Sans", 12, {}}, "Hello world");
    EXPECT_FLOAT_EQ(text.lineWidth({"DejaVu Sans", 12.4f, {}}, "Hello world"), at12 * 12.4f / 12);
    // 11.6 also rounds to 12, and here the result is scaled down by 11.6 / 12.
    EXPECT_FLOAT_EQ(text.fontMetrics({"DejaVu Sans", 11.6f, {}}).lineHeight,
                    text.fontMetrics({"DejaVu Sans", 12, {}}).lineHeight * 11.6f / 12);
    // Size zero gives no width and no mask rather than a degenerate font.
    EXPECT_EQ(text.lineWidth({"DejaVu Sans", 0, {}}, "Hello"), 0);
    kit::GlyphMask mask;
    EXPECT_FALSE(text.renderRun({"DejaVu Sans", 0, {}}, 0, "Hello", mask));
}

TEST(GdiText, BoldIsWiderAndUnderlineChangesNoSize) {
    const GdiText text;
    const std::string run = "Bold and plain";
    const float plain = text.lineWidth({"DejaVu Sans", 16, {}}, run);
    EXPECT_GT(text.lineWidth({"DejaVu Sans", 16, {FontStyle::Bold}}, run), plain);
    // Underline and strike-out only decorate; the advances must stay exactly those of the plain
    // run.
    EXPECT_EQ(text.lineWidth({"DejaVu Sans", 16, {FontStyle::Underline, FontStyle::StrikeOut}}, run), plain);
    // Bold is compared exactly with a GDI font created at FW_BOLD.
    EXPECT_EQ(text.lineWidth({"DejaVu Sans", 16, {FontStyle::Bold}}, run),
              static_cast<float>(GdiRunWidth("DejaVu Sans", 16, true, run)));
}

TEST(GdiText, MissingFamilyFallsBackToAnInstalledSansSerifAndStillDraws) {
    const GdiText text;
    const std::string fallback = text.resolvedFamily(kMissingFamily);
    // The fallback must be one of GdiFonts::kFallbacks, and resolving it again must return it
    // unchanged, so resolution is stable.
    ASSERT_NE(std::find(GdiFonts::kFallbacks.begin(), GdiFonts::kFallbacks.end(), fallback),
              GdiFonts::kFallbacks.end());
    EXPECT_EQ(text.resolvedFamily(fallback), fallback);

    const std::string run = "Fallback text";
    // The missing family must measure exactly as its fallback does, and renderRun must still ink
    // more than 50 pixels with it.
    EXPECT_EQ(text.lineWidth({kMissingFamily, 14, {}}, run), text.lineWidth({fallback, 14, {}}, run));
    kit::GlyphMask mask;
    ASSERT_TRUE(text.renderRun({kMissingFamily, 14, {}}, 14, run, mask));
    EXPECT_GT(InkCount(mask), 50);
}

TEST(GdiText, GlyphMaskIsGreyCoverageAroundTheBaseline) {
    const GdiText text;
    kit::GlyphMask mask;
    ASSERT_TRUE(text.renderRun({"DejaVu Sans", 20, {}}, 20, "Hxg", mask));
    ASSERT_EQ(mask.coverage.size(), static_cast<std::size_t>(mask.width * mask.height));
    // "H" stands on the baseline, "g" hangs below it.
    EXPECT_LT(mask.top, -12);
    EXPECT_GT(mask.top + mask.height, 2);
    EXPECT_GE(mask.left, 0);
    // The mask's width must stay within 4 pixels of the run's measured width, so it closely bounds
    // the ink.
    EXPECT_NEAR(mask.width, text.lineWidth({"DejaVu Sans", 20, {}}, "Hxg"), 4);
    // Antialiasing is required: at least one partial value and one full 255 must both appear, so a
    // bilevel mask fails.
    const bool grey =
        std::any_of(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0 && c < 255; });
    const bool solid =
        std::any_of(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c == 255; });
    EXPECT_TRUE(grey);
    EXPECT_TRUE(solid);
    EXPECT_FALSE(text.renderRun({"DejaVu Sans", 20, {}}, 20, "   ", mask)); // nothing to ink
}

// The rasterizer composites the glyphs at the pen the layout gives; ink must fill the line's box
// from end to end and stay out of the rest of the picture, also at a scale where GDI has no font
// of the exact pixel size (13 x 1.5).
TEST(GdiText, DrawnTextLandsInsideTheLaidOutBox) {
    // The scale is applied through the canvas matrix, so layout works in unscaled units and the
    // expected box is the layout's box multiplied by the scale.
    struct Case {
        float scale;
        kit::TextAlign align;
        kit::FontStyles style;
        float size;
        const char* run;
    };
    const GdiText text;
    for (const Case& c :
         {Case{1, kit::TextAlign::Leading, {}, 22, "Hi"},
          Case{1, kit::TextAlign::Center, {FontStyle::Italic}, 22, "Hi"},
          Case{2, kit::TextAlign::Trailing, {FontStyle::Bold}, 22, "Hi"},
          Case{1.5f, kit::TextAlign::Leading, {}, 13, "Hi, a line of words drawn at 19.5 pixels"}}) {
        SCOPED_TRACE(c.run);
        SCOPED_TRACE(c.scale);
        // The bitmap covers the 300 x 60 logical area in device pixels, e.g. 450 x 90 at scale
        // 1.5.
        kit::Bitmap bitmap(static_cast<int>(300 * c.scale), static_cast<int>(60 * c.scale));
        kit::RasterCanvas canvas(bitmap, text, &text);
        canvas.setMatrix(kit::Matrix::scaling(c.scale, c.scale));
        kit::TextSettings settings;
        // Using the missing family puts the fallback path into every case as well.
        settings.font = {kMissingFamily, c.size, c.style};
        settings.horzAlign = c.align;
        const kit::RectF box{10, 5, 290, 55};
        canvas.fillText(box, c.run, settings, 1);

        // The same GdiText is given to the canvas and to LayoutText, so the expected box and the
        // drawn ink come from one measurer.
        const kit::TextLayout layout = kit::LayoutText(text, c.run, settings, box);
        ASSERT_EQ(layout.lines.size(), 1u);
        const kit::TextLine& line = layout.lines[0];
        // Converts the layout's logical coordinates into the bitmap pixels where ink is counted.
        const float left = line.origin.x * c.scale, right = (line.origin.x + line.width) * c.scale;
        const float top = line.origin.y * c.scale,
                    bottom = (line.origin.y + layout.fontMetrics.lineHeight) * c.scale;
        // Horizontal tolerance is 2 pixels per unit of scale, plus 3 for italic, whose slanted
        // glyphs reach past their advances: 4 at scale 2 bold, 5 for the italic case, 3 at scale
        // 1.5.
        const float slack = 2 * c.scale + (c.style.contains(FontStyle::Italic) ? 3 : 0);
        int inkLeft = bitmap.width(), inkRight = -1, outside = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                // Only the alpha byte of the premultiplied pixel decides ink; any nonzero coverage
                // counts.
                if ((bitmap.premulPixel(x, y) >> 24) == 0)
                    continue;
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + 1);
                // Vertically there is no slack: ink must lie between the line's top and its top
                // plus the line height.
                if (x < left - slack || x > right + slack || y < top || y > bottom)
                    ++outside;
            }
        }
        EXPECT_EQ(outside, 0);
        // Besides staying inside, ink must start near the line's origin and end near its right
        // edge, so it fills the whole line.
        EXPECT_NEAR(inkLeft, left, 2 * c.scale + 1);
        EXPECT_NEAR(inkRight, right, slack + 2);
    }
}

// A font file whose family no system has: a copy of the fallback's file with its family renamed.
// A GdiText that fell back for the family before finds it afterwards.
TEST(GdiText, PrivateFontFileBecomesADrawableFamily) {
    const GdiText text;
    // The fallback family; a name made from it by changing the first letter should be unknown, and
    // the assertion below confirms this by seeing that name fall back too.
    const std::string original = text.resolvedFamily(kMissingFamily);
    std::string renamed = original;
    // Changing only one letter keeps the name's length, so replacing it inside the font's bytes
    // shifts no table offsets or lengths; choosing Z when the letter is already Q guarantees a
    // different name.
    renamed[0] = renamed[0] == 'Q' ? 'Z' : 'Q';
    ASSERT_EQ(text.resolvedFamily(renamed), original);

    const Win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const Win::UniqueGdiObject font(CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                0, 0, 0, 0, Win::toWide(original).c_str()));
    const HGDIOBJ previous = SelectObject(dc.get(), font.get());
    // GetFontData with table 0 and a null buffer returns the size of the whole font file, or
    // GDI_ERROR on failure.
    std::string bytes(GetFontData(dc.get(), 0, 0, nullptr, 0), '\0');
    ASSERT_NE(bytes.size(), static_cast<std::size_t>(GDI_ERROR));
    // The second call copies the file into the buffer and must report exactly its size.
    ASSERT_EQ(GetFontData(dc.get(), 0, 0, bytes.data(), static_cast<DWORD>(bytes.size())), bytes.size());
    SelectObject(dc.get(), previous);
    // The name table holds the family in single bytes and in big-endian UTF-16.
    const auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search resumes after each replacement, so text just written is not matched again.
        for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
    };
    // Makes big-endian UTF-16 by putting a zero byte before each character, which is correct only
    // for ASCII names.
    const auto utf16be = [](const std::string& ascii) {
        std::string out;
        for (const char ch : ascii)
            out += std::string{'\0', ch};
        return out;
    };
    replaceAll(original, renamed);
    replaceAll(utf16be(original), utf16be(renamed));

    const TempFolder folder;
    const std::string path = folder / "renamed.ttf";
    std::ofstream(std::filesystem::path(Win::toWide(path)), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A missing file must be refused.
    EXPECT_FALSE(GdiText::addPrivateFont(folder / "missing.ttf"));
    ASSERT_TRUE(GdiText::addPrivateFont(path));
    EXPECT_EQ(text.resolvedFamily(renamed), renamed);
    // The glyphs in the file are unchanged, so widths under the new name must equal those of the
    // original.
    EXPECT_EQ(text.lineWidth({renamed, 16, {}}, "Private"), text.lineWidth({original, 16, {}}, "Private"));
    kit::GlyphMask mask;
    EXPECT_TRUE(text.renderRun({renamed, 16, {}}, 16, "Private", mask));
    EXPECT_GT(InkCount(mask), 40);
    // Removes the process-private registration of the file before the temporary folder holding it
    // is removed.
    RemoveFontResourceExW(Win::toWide(path).c_str(), FR_PRIVATE, nullptr);
}

namespace {

// Keeps the glyphs off the outline, so people can tell clipped or misplaced text from touching.
constexpr kit::Insets kSamplePadding{4, 3, 4, 3};

// One sample of the sheet: a box with its outline and the text laid out in it, inside its padding.
struct Sample {
    kit::RectF box;
    std::string text;
    kit::TextSettings settings;
};

// Builds every sample in unscaled coordinates, each box placed by hand so the samples do not
// overlap.
std::vector<Sample> SampleSheet() {
    std::vector<Sample> samples;
    // add applies any number of callables to the settings, in order, after the font is set,
    // through a fold expression; with none, the default settings stay.
    const auto add = [&](kit::RectF box, std::string text, Font font, auto&&... tweak) {
        kit::TextSettings settings;
        settings.font = std::move(font);
        (tweak(settings), ...);
        samples.push_back({box, std::move(text), settings});
    };
    // Families, the missing one falling back.
    float y = 10;
    for (const char* family :
         {"Segoe UI", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", kMissingFamily}) {
        add({10, y, 390, y + 28}, std::string(family) + ": The quick brown fox", {family, 16, {}});
        // Boxes are 28 high on a step of 30: the five rows from y 10 end at 158, clear of the size
        // row at 168.
        y += 30;
    }
    // Sizes and styles.
    float x = 10;
    for (const float size : {8.0f, 10.0f, 12.0f, 16.0f, 24.0f, 36.0f}) {
        // Each box is three times its size wide and follows the previous one; the six sizes add up
        // to 106, so the row spans 318, from x 10 to 328.
        add({x, 168, x + size * 3, 218}, "Ag", {"DejaVu Sans", size, {}});
        x += size * 3;
    }
    const std::pair<const char*, kit::FontStyles> styles[] = {
        {"Bold", {FontStyle::Bold}},
        {"Italic", {FontStyle::Italic}},
        {"Underline", {FontStyle::Underline}},
        {"StrikeOut", {FontStyle::StrikeOut}},
        {"Bold italic", {FontStyle::Bold, FontStyle::Italic}}};
    // Five style rows 32 apart, starting at 228; the last ends at 386.
    y = 228;
    for (const auto& [name, style] : styles) {
        add({10, y, 200, y + 30}, name, {"Segoe UI", 18, style});
        y += 32;
    }
    // Alignment in a 3 x 3 grid of boxes.
    const kit::TextAlign aligns[] = {kit::TextAlign::Leading, kit::TextAlign::Center,
                                     kit::TextAlign::Trailing};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Columns 125 apart and rows 60 apart from (410, 10); the grid ends at x 780 and y
            // 185, above the prose boxes that start at 200.
            const float left = 410 + column * 125.0f, top = 10 + row * 60.0f;
            add({left, top, left + 120, top + 55}, "Aligned", {"Segoe UI", 14, {}},
                [&](kit::TextSettings& s) {
                    s.horzAlign = aligns[column];
                    // Leading, Center and Trailing are reused for vertical alignment, one per row.
                    s.vertAlign = aligns[row];
                    s.fontColor = kit::MakeColor(30, 60, 150);
                });
        }
    // Wrapping, trimming with an ellipsis, "&" prefixes, colour.
    const std::string prose = "Words wrap at their ends and a line too long for its box ends in an ellipsis.";
    add({410, 200, 660, 270}, prose, {"Segoe UI", 13, {}}, [](kit::TextSettings& s) { s.wordWrap = true; });
    // The same prose in a 24-high box meant for one line, trimmed at a word instead of wrapped.
    add({410, 280, 660, 304}, prose, {"Segoe UI", 13, {}},
        [](kit::TextSettings& s) { s.trimming = kit::TextTrimming::Word; });
    // Under TextPrefix::Show, "&&" draws a literal ampersand and each single "&" marks the letter
    // after it.
    add({410, 312, 660, 337}, "&File, &Edit && &View", {"Segoe UI", 14, {}},
        [](kit::TextSettings& s) { s.prefix = kit::TextPrefix::Show; });
    add({410, 345, 660, 380}, "Coloured and large", {"DejaVu Serif", 22, {FontStyle::Italic}},
        [](kit::TextSettings& s) { s.fontColor = kit::MakeColor(180, 30, 40); });
    return samples;
}

} // namespace

// A picture for people to look at (text in fonts, sizes, styles and alignments drawn by the
// rasterizer with GDI's glyphs), not a pixel-exact expectation; the second half at a scale of 1.5.
TEST(GdiText, DrawsASampleSheetForPeople) {
    // Declared first, the GDI+ session outlives the PNG encode at the end.
    const Win::GdiplusSession session;
    const GdiText text;
    kit::Bitmap sheet(1220, 1000);
    sheet.clear(kit::MakeColor(255, 255, 255));
    kit::RasterCanvas canvas(sheet, text, &text);
    kit::Stroke outline;
    outline.brush.color = kit::MakeColor(200, 200, 210);
    // The 1220 x 1000 sheet fits the second pass if the samples are scaled before being moved down
    // 400: the lowest box, ending at y 386, then lands at 979, and the rightmost, ending at x 780,
    // at 1170.
    for (const kit::Matrix& m :
         {kit::Matrix::identity(), kit::Matrix::scaling(1.5f, 1.5f) * kit::Matrix::translation(0, 400)}) {
        canvas.setMatrix(m);
        for (const Sample& sample : SampleSheet()) {
            canvas.drawRect(sample.box, outline, 1);
            canvas.fillText(kit::inset(sample.box, kSamplePadding), sample.text, sample.settings, 1);
        }
    }
    // Counts pixels whose colour is not pure white, whatever their alpha; the threshold of 20000
    // only catches a sheet where text or outlines failed to draw.
    const auto inked = std::count_if(sheet.pixels().begin(), sheet.pixels().end(),
                                     [](kit::PremulColor p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
    EXPECT_GT(inked, 20000);

    const kit::EncodedImage png = kit::win32::GdiplusCodec().encode(sheet, kit::ImageFormat::Png, 0);
    ASSERT_TRUE(png.bytes) << png.error;
    std::filesystem::create_directories("test-output");
    std::ofstream("test-output/kit-text.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.bytes->data()),
               static_cast<std::streamsize>(png.bytes->size()));
}
