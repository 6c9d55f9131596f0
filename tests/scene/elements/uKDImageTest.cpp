/*
 * Tests the image element TkdImage: its defaults, how a picture path is resolved and decoded, what
 * failures and blank paths leave behind, its binding value, how each wrap mode and alignment
 * places the picture, nine-slice margins, the overlay picture, auto-sizing, properties set by name
 * and creation by class name. Painting tests use bitmapCalls, which paints a control tree into a
 * RecordingCanvas and keeps only its bitmap draws in order. Loading tests use ThemeFixture, which
 * writes picture files into a temporary theme folder that the fake codec decodes from "W,H" text,
 * so "64,48" yields a 64-wide picture. Each test builds its own image, so no state is shared
 * between tests.
 */
#include "scene/elements/uKDImage.h"

#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/shared/TempFolder.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::DrawCall;
using kit::DrawOp;
using kit::FakeCodec;
using kit::RectF;
using scenetest::FakeSceneHost;
using uKDImage::TkdImage;
using Mode = PictureDrawing::TkdImageWrapMode;
using Al = PictureDrawing::TKImageAlign;

namespace {

// The bitmaps drawn when control is painted, in order.
std::vector<DrawCall> bitmapCalls(kit::Control& control) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    control.paintTree(canvas);
    // Only DrawBitmap calls are kept, so the fill and border that the element may also paint never
    // shift the indices the tests check.
    std::vector<DrawCall> bitmaps;
    for (const DrawCall& call : canvas.calls())
        if (call.op == DrawOp::DrawBitmap)
            bitmaps.push_back(call);
    return bitmaps;
}

std::unique_ptr<TkdImage> image(int width, int height, RectF bounds) {
    auto img = std::make_unique<TkdImage>();
    // The blank bitmap is set directly, without a host or codec, so drawing tests need no files
    // and only the picture's size matters.
    img->setBitmap(kit::Bitmap(width, height));
    img->setBounds(bounds);
    return img;
}

// A theme folder with pictures in it, and a host that resolves paths against it.
struct ThemeFixture {
    TempFolder folder;
    // Joining an empty name gives the folder's path as a prefix that file names are appended to
    // directly, which is how the expected Src values are built.
    std::string theme = folder / "";
    FakeSceneHost host{theme};
    FakeCodec codec;

    void write(const std::string& name, std::string_view content) {
        // An assertion here only ends this helper, so a failed write shows up as a failure but the
        // calling test goes on.
        ASSERT_TRUE(FileIO::WriteBytesAtomic(theme + name, content));
    }
    std::unique_ptr<TkdImage> hostedImage() {
        // A hosted image resolves relative names against the theme folder, and decodes through the
        // fixture's codec, whose decodes counter shows when a file was actually read.
        auto img = std::make_unique<TkdImage>(&host);
        img->setImageCodec(&codec);
        return img;
    }
};

} // namespace

TEST(TkdImage, StartsAsTheSceneFilesExpect) {
    const TkdImage img;
    EXPECT_EQ(img.wrapMode(), Mode::FitMax);
    EXPECT_EQ(img.marginWrapMode(), Mode::Stretch);
    EXPECT_EQ(img.hAlign(), Al::iaNear);
    EXPECT_EQ(img.vAlign(), Al::iaNear);
    EXPECT_FALSE(img.isHighSpeed());
    EXPECT_FALSE(img.isAutoSize());
    EXPECT_FALSE(img.isAllowDrag());
    EXPECT_EQ(img.fill().brush().kind, kit::BrushKind::Solid);
    EXPECT_EQ(img.fill().color(), 0u);
    EXPECT_FALSE(img.stroke().isVisible());
}

TEST(TkdImage, SrcResolvesThroughTheHostAndLoadsADifferentPathOnly) {
    ThemeFixture t;
    t.write("a.png", "64,48");
    auto img = t.hostedImage();
    EXPECT_TRUE(img->SetSrc("a.png"));
    EXPECT_EQ(img->Src(), t.theme + "a.png");
    EXPECT_EQ(img->bitmap().width(), 64);
    EXPECT_EQ(t.codec.decodes, 1);

    // The path differs from the current one only by case, so it counts as unchanged: the stored
    // Src keeps its lower-case spelling and the decode count stays at 1.
    img->SetSrc("A.PNG"); // the same path, ignoring case
    EXPECT_EQ(img->Src(), t.theme + "a.png");
    EXPECT_EQ(t.codec.decodes, 1);

    t.write("a.png", "32,16");
    // Reloading decodes the same path again, picking up the rewritten 32,16 file, which a second
    // SetSrc with the same name would skip.
    img->ReloadSrc();
    EXPECT_EQ(img->bitmap().width(), 32);
    EXPECT_EQ(t.codec.decodes, 2);
    EXPECT_FALSE(img->isAlwaysReload());

    // By name, as scene files set it.
    ASSERT_TRUE(KRtti::KSetPropValue(img.get(), "src", std::string("missing.png")));
    EXPECT_EQ(img->Src(), t.theme + "missing.png");
    EXPECT_TRUE(img->bitmap().isEmpty());
}

TEST(TkdImage, SrcFailuresAndBlanks) {
    ThemeFixture t;
    t.write("a.png", "64,48");
    t.write("broken.png", "not a picture");
    const struct {
        const char* what;
        const char* value;
        bool result;
        bool srcEmpty;
    } cases[] = {
        {"missing file", "missing.png", true, false},
        {"undecodable file", "broken.png", false, false},
        {"spaces", "   ", true, true},
        {"empty", "", true, true},
    };
    // Each case starts from a fresh image showing the 64-wide a.png, to prove every outcome drops
    // the earlier picture. A missing file succeeds and keeps its path, an undecodable one fails
    // with a refusal message, and blank or empty text succeeds and clears Src.
    for (const auto& c : cases) {
        auto img = t.hostedImage();
        img->SetSrc("a.png");
        ASSERT_EQ(img->bitmap().width(), 64);
        EXPECT_EQ(img->SetSrc(c.value), c.result) << c.what;
        EXPECT_TRUE(img->bitmap().isEmpty()) << c.what;
        EXPECT_EQ(img->Src().empty(), c.srcEmpty) << c.what;
        EXPECT_EQ(img->srcRefusal().empty(), c.result) << c.what << ": " << img->srcRefusal();
    }
}

TEST(TkdImage, ItsBindingValueIsSrc) {
    ThemeFixture t;
    t.write("a.png", "64,48");
    t.write("7", "8,8");
    t.write("broken.png", "not a picture");
    using kit::meta::Value;
    const struct {
        Value written;
        std::string src; // as read back, under the theme folder unless empty
        int width;       // of the picture shown
        bool result;
    } cases[] = {
        {Value{std::string("a.png")}, "a.png", 64, true},
        {Value{std::int64_t{7}}, "7", 8, true}, // by its text
        {Value{std::string("broken.png")}, "broken.png", 0, false},
        {Value{}, "", 0, true},
    };
    // The written value is taken as text: the integer 7 becomes the name "7", which resolves to
    // the 8 x 8 file. An empty Value clears Src and the picture, and bindingValue always reads
    // back the resolved Src.
    for (const auto& c : cases) {
        auto img = t.hostedImage();
        img->SetSrc("a.png");
        EXPECT_EQ(img->setBindingValue(c.written), c.result) << c.src;
        const std::string src = c.src.empty() ? "" : t.theme + c.src;
        EXPECT_EQ(img->Src(), src);
        EXPECT_EQ(img->bitmap().width(), c.width) << c.src;
        EXPECT_EQ(img->bindingValue(), Value{src});
    }
}

TEST(TkdImage, WithoutAHostPathsAreUsedAsTheyAre) {
    ThemeFixture t;
    t.write("a.png", "64,48");
    TkdImage img;
    img.setImageCodec(&t.codec);
    img.SetSrc("a.png"); // relative: not found from here
    EXPECT_EQ(img.Src(), "a.png");
    EXPECT_TRUE(img.bitmap().isEmpty());
    img.SetSrc(t.theme + "a.png");
    EXPECT_EQ(img.Src(), t.theme + "a.png");
    EXPECT_EQ(img.bitmap().width(), 64);
    // The fixture's host was never asked for a full path, because this image was built without
    // one.
    EXPECT_TRUE(t.host.fullPathCalls.empty());
}

TEST(TkdImage, EveryWrapModeAndAlignmentDraws) {
    // A 50 x 40 picture in a 100 x 100 element.
    const struct {
        Mode mode;
        Al h;
        Al v;
        std::vector<std::pair<RectF, RectF>> draws; // source, target
        kit::Sampling sampling;
    } cases[] = {
        {Mode::Original, Al::iaNear, Al::iaNear, {{{0, 0, 50, 40}, {0, 0, 50, 40}}}, kit::Sampling::Smooth},
        {Mode::Original, Al::iaFar, Al::iaFar, {{{0, 0, 50, 40}, {50, 60, 100, 100}}}, kit::Sampling::Smooth},
        {Mode::Fit, Al::iaNear, Al::iaNear, {{{0, 0, 50, 40}, {0, 0, 50, 40}}}, kit::Sampling::Smooth},
        {Mode::Fit, Al::iaCenter, Al::iaCenter, {{{0, 0, 50, 40}, {25, 30, 75, 70}}}, kit::Sampling::Smooth},
        {Mode::FitMax, Al::iaNear, Al::iaNear, {{{0, 0, 50, 40}, {0, 0, 100, 80}}}, kit::Sampling::Smooth},
        {Mode::FitMax, Al::iaCenter, Al::iaCenter, {{{0, 0, 50, 40}, {0, 10, 100, 90}}}, kit::Sampling::Smooth},
        {Mode::FitMax, Al::iaNear, Al::iaFar, {{{0, 0, 50, 40}, {0, 20, 100, 100}}}, kit::Sampling::Smooth},
        {Mode::Stretch, Al::iaFar, Al::iaFar, {{{0, 0, 50, 40}, {0, 0, 100, 100}}}, kit::Sampling::Smooth},
        {Mode::Center, Al::iaNear, Al::iaNear, {{{0, 0, 50, 40}, {25, 30, 75, 70}}}, kit::Sampling::Smooth},
        {Mode::StretchFit, Al::iaNear, Al::iaNear, {{{0, 0, 50, 40}, {0, 0, 125, 100}}}, kit::Sampling::Smooth},
        {Mode::StretchFit, Al::iaFar, Al::iaNear, {{{0, 0, 50, 40}, {-25, 0, 100, 100}}}, kit::Sampling::Smooth},
        {Mode::Tile,
         Al::iaFar,
         Al::iaFar, // tiles start at the corner whatever the alignment; the last row is cut
         {{{0, 0, 50, 40}, {0, 0, 50, 40}},
          {{0, 0, 50, 40}, {0, 40, 50, 80}},
          {{0, 0, 50, 20}, {0, 80, 50, 100}},
          {{0, 0, 50, 40}, {50, 0, 100, 40}},
          {{0, 0, 50, 40}, {50, 40, 100, 80}},
          {{0, 0, 50, 20}, {50, 80, 100, 100}}},
         kit::Sampling::Nearest},
    };
    // Worked examples for the 50 x 40 picture in 100 x 100: FitMax scales by min(100/50, 100/40) =
    // 2 to 100 x 80, centred at y 10; StretchFit scales by max = 2.5 to 125 x 100, and far
    // alignment puts its left at 100 - 125 = -25; Original far lands at (100 - 50, 100 - 40) =
    // (50, 60).
    for (const auto& c : cases) {
        auto img = image(50, 40, {0, 0, 100, 100});
        img->setWrapMode(c.mode);
        img->setHAlign(c.h);
        img->setVAlign(c.v);
        const std::vector<DrawCall> calls = bitmapCalls(*img);
        // The failure label names the mode and both alignment words, so a mismatch points at the
        // case that broke.
        const std::string what = std::string(PictureDrawing::kWrapModeNames[static_cast<int>(c.mode)]) + " " +
                                 uKDImage::GetImageAlignText(c.h, true) + " " +
                                 uKDImage::GetImageAlignText(c.v, false);
        ASSERT_EQ(calls.size(), c.draws.size()) << what;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].source, c.draws[i].first) << what << " #" << i;
            EXPECT_EQ(calls[i].rect, c.draws[i].second) << what << " #" << i;
            EXPECT_EQ(calls[i].sampling, c.sampling) << what << " #" << i;
            // Every draw, including each tile, takes its pixels from the element's own bitmap.
            EXPECT_EQ(calls[i].bitmap, &img->bitmap()) << what;
        }
    }
}

TEST(TkdImage, AlignmentWordsOfTheWebExport) {
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaNear, true), "left");
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaNear, false), "top");
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaCenter, true), "center");
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaCenter, false), "center");
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaFar, true), "right");
    EXPECT_EQ(uKDImage::GetImageAlignText(Al::iaFar, false), "bottom");
}

// The element paints its fill, then its border, then the picture clipped to its bounds, at the
// parent's opacity of 0.5. A state depth of 0 afterwards shows that every canvas save was matched
// by a restore.
TEST(TkdImage, PaintsShapeThenPictureClippedUnlessRotated) {
    kit::Control parent;
    parent.setOpacity(0.5f);
    auto& img = parent.add(image(50, 40, {10, 20, 110, 120}));
    img.setWrapMode(Mode::StretchFit);
    img.fill().setColor(kit::MakeColor(0, 0, 255));
    img.stroke().setKind(kit::BrushKind::Solid);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    parent.paintTree(canvas);
    const std::vector<DrawCall>& calls = canvas.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, DrawOp::FillRect);
    EXPECT_EQ(calls[0].brush.color, kit::MakeColor(0, 0, 255));
    EXPECT_EQ(calls[1].op, DrawOp::DrawRect);
    EXPECT_EQ(calls[2].op, DrawOp::DrawBitmap);
    EXPECT_EQ(calls[2].clip, (RectF{10, 20, 110, 120}));
    EXPECT_FLOAT_EQ(calls[2].opacity, 0.5f);
    EXPECT_EQ(canvas.stateDepth(), 0);

    // Once rotated, the picture is no longer clipped, so the 125 x 100 StretchFit picture is drawn
    // whole in the element's own coordinates.
    img.setRotationAngle(30);
    const std::vector<DrawCall> rotated = bitmapCalls(parent);
    ASSERT_EQ(rotated.size(), 1u);
    EXPECT_FALSE(rotated[0].clip.has_value()); // the 125-wide picture overflows the element
    EXPECT_EQ(rotated[0].rect, (RectF{0, 0, 125, 100}));
}

TEST(TkdImage, NineSliceMarginsByNameDrawAtTheElementsOpacity) {
    kit::Control parent;
    parent.setOpacity(0.5f);
    auto& img = parent.add(image(50, 40, {0, 0, 100, 100}));
    // Margins of 10 on each side split the 50 x 40 picture into nine parts: corners stay 10 x 10,
    // and the centre source 10..40 by 10..30 stretches to 10..90 on both axes.
    for (const char* side : {"BitmapMargins.Left", "BitmapMargins.Top", "BitmapMargins.Right", "BitmapMargins.Bottom"})
        ASSERT_TRUE(KRtti::KSetPropValue(&img, side, std::string("10"))) << side;
    const std::vector<DrawCall> calls = bitmapCalls(parent);
    // The nine draws start with the bottom-right corner and end with the centre, all using nearest
    // sampling at the inherited opacity.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].source, (RectF{40, 30, 50, 40})); // bottom-right corner first
    EXPECT_EQ(calls[0].rect, (RectF{90, 90, 100, 100}));
    EXPECT_EQ(calls[8].source, (RectF{10, 10, 40, 30})); // the centre, stretched
    EXPECT_EQ(calls[8].rect, (RectF{10, 10, 90, 90}));
    for (const DrawCall& call : calls) {
        EXPECT_FLOAT_EQ(call.opacity, 0.5f);
        EXPECT_EQ(call.sampling, kit::Sampling::Nearest);
    }
}

TEST(TkdImage, OverlayIsDrawnWholeOverTheElement) {
    ThemeFixture t;
    t.write("over.png", "20,10");
    kit::Control parent;
    parent.setOpacity(0.5f);
    auto& img = parent.add(t.hostedImage());
    img.setBounds(0, 0, 100, 100);
    img.setBitmap(kit::Bitmap(50, 40));
    // The main picture is drawn first; the overlay is the second draw, stretched from its 20 x 10
    // source over the whole 100 x 100 element.
    img.setHighSpeed(true);
    ASSERT_TRUE(KRtti::KSetPropValue(&img, "overlaySrc", std::string("over.png")));
    EXPECT_EQ(img.OverlaySrc(), t.theme + "over.png");
    std::vector<DrawCall> calls = bitmapCalls(parent);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].bitmap, &img.overlayBitmap());
    EXPECT_EQ(calls[1].source, (RectF{0, 0, 20, 10}));
    EXPECT_EQ(calls[1].rect, (RectF{0, 0, 100, 100}));
    EXPECT_FLOAT_EQ(calls[1].opacity, 0.5f);
    EXPECT_EQ(calls[1].sampling, kit::Sampling::Nearest);

    // Without a picture the overlay still shows; a missing overlay file shows nothing.
    img.setBitmap({});
    // With the main bitmap cleared, only the overlay draw remains.
    EXPECT_EQ(bitmapCalls(parent).size(), 1u);
    // A missing overlay file empties the overlay bitmap, so nothing is drawn at all.
    img.setOverlaySrc("gone.png");
    EXPECT_TRUE(img.overlayBitmap().isEmpty());
    EXPECT_TRUE(bitmapCalls(parent).empty());
}

TEST(TkdImage, AutoSizeTakesThePicturesSizeAtItsPosition) {
    kit::Control parent;
    parent.setBounds(0, 0, 400, 300);
    auto& img = parent.add(image(0, 0, {10, 20, 50, 60}));
    // Turning auto-size on leaves the bounds alone while the bitmap has no pixels.
    ASSERT_TRUE(KRtti::KSetPropValue(&img, "autosize", std::string("true")));
    EXPECT_EQ(img.boundsRect(), (RectF{10, 20, 50, 60})); // no pixels: the size stays
    // The 64 x 48 picture keeps the top-left at (10, 20), so the bounds become 10..74 by 20..68.
    img.setBitmap(kit::Bitmap(64, 48));
    EXPECT_EQ(img.boundsRect(), (RectF{10, 20, 74, 68}));
    // While auto-size is on, a width set from outside is put back to the picture's 64.
    img.setWidth(300); // a resize comes back to the picture
    EXPECT_EQ(img.width(), 64);
    // With auto-size off, a new 10 x 10 picture leaves the earlier bounds unchanged.
    img.setAutoSize(false);
    img.setBitmap(kit::Bitmap(10, 10));
    EXPECT_EQ(img.boundsRect(), (RectF{10, 20, 74, 68}));
}

TEST(TkdImage, PropertiesByName) {
    TkdImage img;
    const struct {
        const char* path;
        const char* value;
    } cases[] = {
        {"wrapMode", "3"},       {"MarginWrapMode", "4"}, {"hAlign", "2"},         {"vAlign", "1"},
        {"HighSpeed", "true"},   {"IsAlwaysReload", "true"}, {"Background.Color", "255"},
        {"Border.Kind", "1"},    {"IsAllowDrag", "true"},  {"IsEditMode", "true"},
    };
    // Values arrive as text, as in scene files, and nested paths such as Background.Color reach
    // the fill and Border.Kind the stroke. The numbers map as the checks below show: wrap mode 3
    // is Stretch, margin mode 4 is Tile, horizontal 2 is far and vertical 1 is centre.
    for (const auto& c : cases)
        EXPECT_TRUE(KRtti::KSetPropValue(&img, c.path, std::string(c.value))) << c.path;
    EXPECT_EQ(img.wrapMode(), Mode::Stretch);
    EXPECT_EQ(img.marginWrapMode(), Mode::Tile);
    EXPECT_EQ(img.hAlign(), Al::iaFar);
    EXPECT_EQ(img.vAlign(), Al::iaCenter);
    EXPECT_TRUE(img.isHighSpeed());
    EXPECT_TRUE(img.isAlwaysReload());
    EXPECT_EQ(img.fill().color(), 255u);
    EXPECT_EQ(img.stroke().kind(), 1);
    EXPECT_TRUE(img.isAllowDrag());
    EXPECT_TRUE(img.isEditMode());
    // Out-of-range mode text is refused, and the earlier Stretch stays in place.
    EXPECT_FALSE(KRtti::KSetPropValue(&img, "wrapMode", std::string("9"))); // no such mode
    EXPECT_EQ(img.wrapMode(), Mode::Stretch);
}

TEST(TkdImage, CreatedByClassName) {
    kit::ControlClasses classes;
    uKDImage::RegisterClasses(classes);
    // The class is found by the upper-case name TKDIMAGE after registration, and the control it
    // makes is a TkdImage.
    const std::unique_ptr<kit::Control> made = classes.create("TKDIMAGE");
    EXPECT_NE(dynamic_cast<TkdImage*>(made.get()), nullptr);
}
