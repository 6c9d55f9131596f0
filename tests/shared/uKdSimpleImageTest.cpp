/*
 * Checks how the image control places, scales, clips and overlays its picture, and how points map
 * back into the bitmap. It also checks decoding a source path through a codec, auto-size,
 * properties set by name, and creation by class name. The second half checks TKControl dragging. A
 * DragFixture puts a panel holding a handle on a form; the handle names the panel as its drag root
 * and an owner that counts right presses, and the tests press, move and release through the form's
 * window.
 */
#include "shared/uKdSimpleImage.h"

#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "tests/shared/TempFolder.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::DrawCall;
using kit::DrawOp;
using kit::FakeCodec;
using kit::RectF;
using uKdSimpleImage::TKControl;
using uKdSimpleImage::TKdSimpleImage;
using Mode = uKdSimpleImage::TkdImageWrapMode;
using Al = uKdSimpleImage::TKImageAlign;

namespace {

std::vector<DrawCall> paintCalls(kit::Control& control) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    control.paintTree(canvas);
    return canvas.calls();
}

// Builds an image with a blank bitmap of the given pixel size, ready to be added to a parent.
std::unique_ptr<TKdSimpleImage> image(int width, int height, RectF bounds) {
    auto img = std::make_unique<TKdSimpleImage>();
    img->setBitmap(kit::Bitmap(width, height));
    img->setBounds(bounds);
    return img;
}

} // namespace

TEST(TKdSimpleImage, PaintsThePictureClippedAndTheColourOverIt) {
    kit::Control parent;
    parent.setOpacity(0.5f);
    auto& img = parent.add(image(200, 100, {10, 20, 110, 120}));
    img.setColor(kit::MakeColor(255, 0, 0, 128));
    const std::vector<DrawCall> calls = paintCalls(parent);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, DrawOp::DrawBitmap);
    EXPECT_EQ(calls[0].source, (RectF{0, 0, 200, 100}));
    // The default wrap fits the 200 x 100 picture into the 100 x 100 box at scale 0.5, giving 100
    // x 50 centred from y 25 to 75. The clip is the control's bounds on its parent, and the
    // parent's 0.5 opacity reaches the picture.
    EXPECT_EQ(calls[0].rect, (RectF{0, 25, 100, 75}));
    EXPECT_EQ(calls[0].clip, (RectF{10, 20, 110, 120}));
    EXPECT_FLOAT_EQ(calls[0].opacity, 0.5f);
    EXPECT_EQ(calls[0].sampling, kit::Sampling::Smooth);
    EXPECT_EQ(calls[1].op, DrawOp::FillRect);
    EXPECT_EQ(calls[1].brush.color, kit::MakeColor(255, 0, 0, 128));
    EXPECT_EQ(calls[1].rect, (RectF{0, 0, 100, 100}));
    EXPECT_FLOAT_EQ(calls[1].opacity, 1); // the overlay ignores the control's opacity
}

TEST(TKdSimpleImage, OffsetMarginsAndHighSpeedReachThePicture) {
    auto img = image(50, 50, {0, 0, 100, 100});
    img->setHAlign(Al::iaNear);
    img->setVAlign(Al::iaNear);
    img->setWrapMode(Mode::Original);
    img->setHighSpeed(true);
    img->bitmapOffsetMargins().setInsets({5, 4, 0, 1});
    const std::vector<DrawCall> calls = paintCalls(*img);
    ASSERT_EQ(calls.size(), 1u);
    // Original wrap with near alignment draws the 50 x 50 picture unscaled; the offset margins
    // move it to (5, 3), and high speed switches to nearest sampling.
    EXPECT_EQ(calls[0].rect, (RectF{5, 3, 55, 53}));
    EXPECT_EQ(calls[0].sampling, kit::Sampling::Nearest);
}

TEST(TKdSimpleImage, FitScaleFollowsTheDrawnPicture) {
    auto img = image(200, 100, {0, 0, 100, 100});
    // The default wrap draws the 200 x 100 picture at half size, so the fit scale is 0.5; a
    // control with no bitmap reports 1.
    EXPECT_FLOAT_EQ(img->fitScale(), 0.5f);
    img->setWrapMode(Mode::StretchFit);
    EXPECT_FLOAT_EQ(img->fitScale(), 1);
    img->setWrapMode(Mode::Stretch);
    EXPECT_FLOAT_EQ(img->fitScale(), 0.5f);
    img->bitmapMargins().setLeft(4);
    EXPECT_FLOAT_EQ(img->fitScale(), 1);
    EXPECT_FLOAT_EQ(TKdSimpleImage().fitScale(), 1);
}

TEST(TKdSimpleImage, ClientToBitmapLocalMapsOnlyACentredFitMaxPicture) {
    auto img = image(200, 100, {0, 0, 100, 100});
    // At scale 0.5, with the picture starting at y 25, (50, 50) maps to ((50 - 0) / 0.5, (50 - 25)
    // / 0.5) = (100, 50).
    EXPECT_EQ(img->ClientToBitmapLocal({50, 50}), (kit::PointF{100, 50}));
    EXPECT_EQ(img->ClientToBitmapLocal({0, 25}), (kit::PointF{0, 0}));
    img->bitmapOffsetMargins().setLeft(10);
    // A left offset of 10 shifts the picture, so (60, 75) maps to ((60 - 10) / 0.5, (75 - 25) /
    // 0.5) = (100, 100). With near alignment the point comes back unchanged.
    EXPECT_EQ(img->ClientToBitmapLocal({60, 75}), (kit::PointF{100, 100}));
    img->setHAlign(Al::iaNear);
    EXPECT_EQ(img->ClientToBitmapLocal({60, 75}), (kit::PointF{60, 75}));
    // Nothing drawn: the point comes back as it is instead of a division by zero.
    TKdSimpleImage empty;
    empty.setBounds(0, 0, 100, 100);
    EXPECT_EQ(empty.ClientToBitmapLocal({30, 40}), (kit::PointF{30, 40}));
}

TEST(TKdSimpleImage, SrcLoadsThroughTheCodecAndSwallowsFailures) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "wide.png", "200,100"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "broken.png", "garbage"));
    FakeCodec codec;
    const struct {
        std::string src;
        int width;
        int height;
    } cases[] = {
        {folder / "wide.png", 200, 100},
        {folder / "broken.png", 0, 0},
        {folder / "missing.png", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        TKdSimpleImage img;
        img.setImageCodec(&codec);
        img.setBitmap(kit::Bitmap(7, 7)); // an old picture goes in any case
        // Setting a different value first makes the next setSrc a real change, since a value equal
        // to the current one is not loaded again. The 7 x 7 bitmap is dropped whether the load
        // succeeds or fails, or the path is empty.
        img.setSrc(c.src.empty() ? "x" : c.src);
        img.setSrc(c.src);
        EXPECT_EQ(img.src(), c.src);
        EXPECT_EQ(img.bitmap().width(), c.width) << c.src;
        EXPECT_EQ(img.bitmap().height(), c.height) << c.src;
    }
}

TEST(TKdSimpleImage, SrcUsesTheProgramCodecAndLoadsAValueOnce) {
    TempFolder folder;
    const std::string path = folder / "square.png";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(path, "30,30"));
    TKdSimpleImage img;
    img.setSrc(path);
    EXPECT_TRUE(img.bitmap().isEmpty()); // no codec anywhere
    // Clearing the source lets the same path load again below.
    img.setSrc("");
    FakeCodec codec;
    // The program codec is process-wide, so it is cleared again before the test ends. Setting the
    // same path twice decodes only once.
    uKdSimpleImage::SetProgramImageCodec(&codec);
    img.setSrc(path);
    img.setSrc(path);
    uKdSimpleImage::SetProgramImageCodec(nullptr);
    EXPECT_EQ(img.bitmap().width(), 30);
    EXPECT_EQ(codec.decodes, 1);
}

TEST(TKdSimpleImage, AutoSizeTakesTheBitmapsPixelSize) {
    kit::Control parent;
    parent.setBounds(0, 0, 400, 300);
    auto& img = parent.add(image(0, 0, {10, 10, 50, 50}));
    img.setAutoSize(true);
    EXPECT_EQ(img.boundsRect(), (RectF{10, 10, 50, 50})); // no pixels: the size stays
    kit::Bitmap big(120, 80);
    big.setBitmapScale(2);
    // Auto-size takes the bitmap's pixel size, 120 x 80, not the size divided by its scale of 2,
    // and keeps the top-left corner. While it is on, a new width is overridden.
    img.setBitmap(std::move(big));
    EXPECT_EQ(img.boundsRect(), (RectF{10, 10, 130, 90}));
    img.setWidth(300);
    EXPECT_EQ(img.width(), 120);
    img.setAutoSize(false);
    img.setWidth(300);
    EXPECT_EQ(img.width(), 300);
}

TEST(TKdSimpleImage, PropertiesByNameRepaint) {
    uitest::FormFixture f;
    auto& img = f.form.root().add(image(40, 40, {0, 0, 100, 100}));
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    const struct {
        const char* path;
        kit::meta::Value value;
    } cases[] = {
        {"WrapMode", std::string("3")},         {"MarginWrapMode", std::string("4")},
        {"hAlign", std::int64_t{2}},            {"vAlign", std::string("0")},
        {"BitmapMargins.Left", std::string("5")}, {"BitmapOffsetMargins.Top", std::string("2")},
        {"Color", std::string("255,0,0,255")},  {"HighSpeed", std::string("true")},
        {"RadiusX", std::string("3")},
    };
    for (const auto& c : cases) {
        // Painting before each set empties the invalid rectangle, so each property must invalidate
        // the whole 100 x 100 control on its own.
        f.form.paint(canvas);
        ASSERT_TRUE(KRtti::KSetPropValue(&img, c.path, c.value)) << c.path;
        EXPECT_EQ(f.form.invalidRect(), (RectF{0, 0, 100, 100})) << c.path;
    }
    // The values map as follows: 3 to Stretch, 4 to Tile, 2 to iaFar and 0 to iaNear.
    EXPECT_EQ(img.wrapMode(), Mode::Stretch);
    EXPECT_EQ(img.marginWrapMode(), Mode::Tile);
    EXPECT_EQ(img.hAlign(), Al::iaFar);
    EXPECT_EQ(img.vAlign(), Al::iaNear);
    EXPECT_EQ(img.bitmapOffsetMargins().top(), 2);
    EXPECT_TRUE(img.isHighSpeed());
    EXPECT_TRUE(img.isAllowDrag());
}

TEST(TKdSimpleImage, CreatedByClassName) {
    kit::ControlClasses classes;
    uKdSimpleImage::RegisterClasses(classes);
    // Made from the registered class name, the control carries the defaults FitMax, Stretch
    // margins, centred alignment and shown hints.
    const std::unique_ptr<kit::Control> made = classes.create("tkdsimpleimage");
    ASSERT_NE(dynamic_cast<TKdSimpleImage*>(made.get()), nullptr);
    const auto& img = static_cast<TKdSimpleImage&>(*made);
    EXPECT_EQ(img.wrapMode(), Mode::FitMax);
    EXPECT_EQ(img.marginWrapMode(), Mode::Stretch);
    EXPECT_EQ(img.hAlign(), Al::iaCenter);
    EXPECT_TRUE(img.isShowHint());
}

// ---- TKControl: dragging the root through the form's router

namespace {

// Owner given to the handle; it counts the right presses passed to it.
class OwnerForm final : public uKdSimpleImage::IWidgetIntf {
public:
    void RightButtonDown() override { ++rightPresses; }
    int rightPresses = 0;
};

struct DragFixture : uitest::FormFixture {
    OwnerForm owner;
    kit::Control& panel = addControl("panel", {50, 50, 250, 250});
    kit::Control& other = addControl("other", {0, 0, 10, 10});
    TKControl& handle = panel.add(std::make_unique<TKControl>(&owner));

    DragFixture() {
        // Sending the panel to the back puts it below other, so an index of 1 after a press shows
        // the panel was raised.
        panel.sendToBack();
        // On the form, the handle covers 60..110 across and 60..90 down, so (70, 70) presses it.
        handle.setBounds(10, 10, 60, 40);
        handle.setAllowDrag(true);
        handle.setDragRoot(&panel);
    }
};

} // namespace

TEST(TKControl, DraggingMovesTheRootUnderThePointer) {
    DragFixture f;
    f.window.press({70, 70});
    EXPECT_EQ(f.panel.index(), 1); // brought to front
    // The root follows the pointer's travel since the press: (100, 90) is 30 right and 20 down
    // from (70, 70), moving the panel from (50, 50) to (80, 70).
    f.window.move({100, 90});
    EXPECT_EQ(f.panel.position().point(), (kit::PointF{80, 70}));
    f.window.move({95, 120});
    EXPECT_EQ(f.panel.position().point(), (kit::PointF{75, 100}));
    f.window.release({95, 120});
    f.window.move({200, 200});
    EXPECT_EQ(f.panel.position().point(), (kit::PointF{75, 100}));
    EXPECT_EQ(f.owner.rightPresses, 0);
}

TEST(TKControl, NoDragWithoutPermissionOrRootOrAfterTheCaptureIsLost) {
    // Each case removes one condition for dragging (permission, a root, or the pointer capture),
    // so the panel must stay at (50, 50).
    const struct {
        const char* what;
        void (*set)(DragFixture&);
        bool loseCapture;
    } cases[] = {
        {"not allowed", [](DragFixture& f) { f.handle.setAllowDrag(false); }, false},
        {"no root", [](DragFixture& f) { f.handle.setDragRoot(nullptr); }, false},
        {"capture lost", [](DragFixture&) {}, true},
    };
    for (const auto& c : cases) {
        DragFixture f;
        c.set(f);
        f.window.press({70, 70});
        if (c.loseCapture)
            f.window.loseCapture();
        f.window.move({100, 90});
        EXPECT_EQ(f.panel.position().point(), (kit::PointF{50, 50})) << c.what;
        EXPECT_FALSE(f.handle.isDragging()) << c.what;
    }
}

TEST(TKControl, RightPressTellsTheOwnerAndRaisesTheRoot) {
    DragFixture f;
    f.window.press({70, 70}, kit::MouseButton::Right);
    EXPECT_EQ(f.owner.rightPresses, 1);
    EXPECT_EQ(f.panel.index(), 1);
    // A right press raises the root but starts no drag.
    f.window.move({100, 90});
    EXPECT_EQ(f.panel.position().point(), (kit::PointF{50, 50}));
    f.window.release({100, 90}, kit::MouseButton::Right);
    TKControl orphan; // without an owner the press goes nowhere
    f.form.root().attach(orphan);
    orphan.setBounds(300, 200, 350, 250);
    // The orphan has no owner, so its right press leaves the count unchanged.
    f.window.press({310, 210}, kit::MouseButton::Right);
    EXPECT_EQ(f.owner.rightPresses, 1);
}

TEST(TKControl, AFreedRootIsForgotten) {
    DragFixture f;
    auto root = std::make_unique<kit::Control>();
    f.handle.setDragRoot(root.get());
    // Destroying the root clears the handle's link to it, and a later press starts no drag.
    root.reset();
    EXPECT_EQ(f.handle.dragRoot(), nullptr);
    f.window.press({70, 70});
    f.window.move({100, 90});
    EXPECT_FALSE(f.handle.isDragging());
}
