#include "scene/elements/uKDControls.h"

#include "shared/KRtti.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/ControlHost.h"
#include "kit/widgets/Rectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

using kit::PointF;
using kit::RectF;
using uKDControls::TKdLayer3D;

namespace {

constexpr kit::AlphaColor kRed = 0xFFFF0000u;

// A red rectangle filling a 100 x 100 layer.
class Layer3DTest : public ::testing::Test {
protected:
    Layer3DTest() {
        layer.setBounds(0, 0, 100, 100);
        auto rect = std::make_unique<kit::Rectangle>();
        rect->setBounds(0, 0, 100, 100);
        rect->fill().setColor(kRed);
        rect->stroke().setKind(kit::BrushKind::None);
        red = &static_cast<kit::Rectangle&>(layer.addElement(std::move(rect)));
    }

    kit::Bitmap painted() {
        kit::Bitmap target(100, 100);
        kit::RasterCanvas canvas(target, metrics);
        layer.paintTree(canvas);
        return target;
    }
    bool isRed(const kit::Bitmap& b, int x, int y) const { return b.straightPixel(x, y) == kRed; }
    bool isClear(const kit::Bitmap& b, int x, int y) const { return b.premulPixel(x, y) == 0; }

    kit::FakeTextMetrics metrics;
    TKdLayer3D layer;
    kit::Rectangle* red = nullptr;
};

// Records what reaches the form.
class Invalidations final : public kit::ControlHost {
public:
    void invalidate(const RectF& r) override { rects.push_back(r); }
    PointF screenOrigin() const override { return {}; }
    float scale() const override { return 1; }
    void setCapture(kit::Control*) override {}
    kit::Control* capture() const override { return nullptr; }
    bool setFocus(kit::Control*) override { return false; }
    kit::Control* focused() const override { return nullptr; }
    void inputWithdrawn(kit::Control&) override {}
    void cursorChanged(kit::Control&) override {}
    const kit::TextMetrics& textMetrics() const override { return metrics; }

    std::vector<RectF> rects;
    kit::FakeTextMetrics metrics;
};

} // namespace

// The corners of a 100 x 100 plane as the eye sees them, for turns about each axis and depths.
// Positive X brings the top edge nearer (wider), positive Y the right edge; Z turns clockwise.
TEST(Layer3DProjection, CornersOfTheTurnedPlane) {
    struct Case {
        float x, y, z, depth;
        std::array<PointF, 4> corners; // top left, top right, bottom right, bottom left
    };
    const Case cases[] = {
        {0, 0, 0, 0, {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}},
        {0, 0, 90, 0, {{{100, 0}, {100, 100}, {0, 100}, {0, 0}}}},
        {0, 0, 0, 100, {{{22.65f, 22.65f}, {77.35f, 22.65f}, {77.35f, 77.35f}, {22.65f, 77.35f}}}},
        {0, 0, 0, -60, {{{-49.41f, -49.41f}, {149.41f, -49.41f}, {149.41f, 149.41f}, {-49.41f, 149.41f}}}},
        {0, 180, 0, 0, {{{100, 0}, {0, 0}, {0, 100}, {100, 100}}}},
        {0, 60, 0, 0, {{{31.6f, 13.2f}, {88.98f, -27.97f}, {88.98f, 127.97f}, {31.6f, 86.8f}}}},
        {60, 0, 0, 0, {{{-27.97f, 11.02f}, {127.97f, 11.02f}, {86.8f, 68.4f}, {13.2f, 68.4f}}}},
        {30, 30, 0, 0, {{{-4.29f, 7.87f}, {100.2f, -20.58f}, {107.39f, 94.54f}, {27.78f, 81.23f}}}},
    };
    const PointF plane[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " depth " << c.depth);
        const kit::Projection p = uKDControls::Layer3DProjection({100, 100}, c.x, c.y, c.z, c.depth);
        for (int i = 0; i < 4; ++i) {
            const std::optional<PointF> seen = p.map(plane[i]);
            ASSERT_TRUE(seen.has_value());
            EXPECT_NEAR(seen->x, c.corners[i].x, 0.01f);
            EXPECT_NEAR(seen->y, c.corners[i].y, 0.01f);
        }
    }
}

// Past the eye, nothing of the plane is in front of it.
TEST(Layer3DProjection, NothingBehindTheEye) {
    const kit::Projection behind = uKDControls::Layer3DProjection({100, 100}, 0, 0, 0, -200);
    EXPECT_FALSE(behind.map({0, 0}).has_value());
    EXPECT_FALSE(behind.map({100, 100}).has_value());
}

// Edge-on or behind the eye, the plane leaves the layer empty.
TEST_F(Layer3DTest, EdgeOnOrBehindTheEyeNothingIsDrawn) {
    const kit::Bitmap empty(100, 100);
    layer.rotation3D().setY(90);
    EXPECT_TRUE(painted() == empty);
    layer.rotation3D().setY(0);
    layer.setZAxis(-200);
    EXPECT_TRUE(painted() == empty);
}

// Turned 60 degrees about Y, the red plane narrows to its projected outline: the far left edge
// shorter, the near right edge taller than the layer, which cuts it off.
TEST_F(Layer3DTest, TheContentIsDrawnInPerspectiveAndClippedToTheLayer) {
    EXPECT_TRUE(isRed(painted(), 5, 5));
    layer.rotation3D().setY(60);
    const kit::Bitmap b = painted();
    EXPECT_TRUE(isClear(b, 10, 50));  // left of the far edge at x = 31.6
    EXPECT_TRUE(isRed(b, 35, 50));
    EXPECT_TRUE(isClear(b, 35, 5));   // the far edge spans y 13.2 .. 86.8 at x = 31.6
    EXPECT_TRUE(isRed(b, 35, 30));
    EXPECT_TRUE(isRed(b, 85, 1));     // the near edge reaches past the top ...
    EXPECT_TRUE(isRed(b, 85, 98));    // ... and the bottom
    EXPECT_TRUE(isClear(b, 95, 50));  // right of the near edge at x = 89
}

// Unturned and at depth 0 the content is drawn as it is, without an offscreen pass; turned, it
// arrives as one picture.
TEST_F(Layer3DTest, FlatWhileUnturned) {
    kit::RecordingCanvas canvas(metrics);
    layer.paintTree(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].op, kit::DrawOp::FillRect);

    layer.setZAxis(50);
    canvas.clearCalls();
    layer.paintTree(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].op, kit::DrawOp::DrawBitmap);
    EXPECT_EQ(canvas.calls()[0].rect, (RectF{0, 0, 100, 100}));

    layer.setZAxis(0);
    canvas.clearCalls();
    layer.paintTree(canvas);
    EXPECT_EQ(canvas.calls()[0].op, kit::DrawOp::FillRect);
}

// A layer of absurd size from a scene file draws flat while unturned; turned, its perspective
// would need an offscreen picture of gigabytes, so it is left out, and the program goes on.
TEST_F(Layer3DTest, AHugeTurnedLayerIsLeftOut) {
    layer.setSize({20000, 20000});
    red->setSize({20000, 20000});
    kit::Bitmap b = painted();
    EXPECT_TRUE(isRed(b, 0, 0));
    EXPECT_TRUE(isRed(b, 99, 99));
    layer.rotation3D().setY(30);
    EXPECT_TRUE(painted() == kit::Bitmap(100, 100));
    layer.rotation3D().setY(0);
    b = painted();
    EXPECT_TRUE(isRed(b, 50, 50));
}

// Elements go onto the content, which follows the layer's size; another 3D layer stays in the
// viewport beside it.
TEST_F(Layer3DTest, ElementsGoOntoTheContentAndLayersBesideIt) {
    EXPECT_EQ(red->parent(), &layer.Content());
    kit::Control& inner = layer.addElement(std::make_unique<TKdLayer3D>());
    EXPECT_EQ(inner.parent(), &layer);
    layer.setSize({300, 200});
    EXPECT_EQ(layer.Content().boundsRect(), (RectF{0, 0, 300, 200}));
    EXPECT_FALSE(layer.Content().isHitTestable());
}

// A change on a turned plane may show anywhere in the layer: the whole content repaints.
TEST_F(Layer3DTest, AChangeOnTheTurnedPlaneRepaintsTheLayer) {
    Invalidations host;
    kit::Control root;
    root.setHost(&host);
    root.setBounds(0, 0, 400, 400);
    layer.setBounds(50, 50, 100, 100);
    red->setBounds(0, 0, 10, 10);
    root.attach(layer);
    layer.rotation3D().setX(30);
    host.rects.clear();
    red->fill().setColor(0xFF00FF00u);
    ASSERT_FALSE(host.rects.empty());
    EXPECT_EQ(host.rects.back(), (RectF{50, 50, 150, 150}));
}

// Scene files and the flip and depth commands reach the turn and the depth by name.
TEST_F(Layer3DTest, TurnAndDepthByName) {
    const auto set = [this](std::string_view path, std::string value) {
        return KRtti::KSetPropValue(&layer, path, kit::meta::Value{std::move(value)});
    };
    EXPECT_TRUE(set("RotationAngle.X", "10"));
    EXPECT_TRUE(set("rotationAngle.y", "20"));
    EXPECT_TRUE(set("Content.RotationAngle.Z", "30"));
    EXPECT_TRUE(set("Z_axis", "40.5"));
    EXPECT_FLOAT_EQ(layer.Content().rotation3D().x(), 10);
    EXPECT_FLOAT_EQ(layer.Content().rotation3D().y(), 20);
    EXPECT_FLOAT_EQ(layer.Content().rotation3D().z(), 30);
    EXPECT_FLOAT_EQ(layer.Content().depth(), 40.5f);
    const auto angle = KRtti::KGetPropValue(&layer, "RotationAngle.Y");
    ASSERT_TRUE(angle.has_value());
    EXPECT_DOUBLE_EQ(std::get<double>(*angle), 20);
}
