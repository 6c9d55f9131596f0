#include "scene/elements/uKDControls.h"

#include "shared/KRtti.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/ControlHost.h"
#include "kit/widgets/Rectangle.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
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

namespace {

// A 100 x 100 layer at (100, 50) on a form, its plane tiled by 25 x 25 cells named "r<row>c<col>".
// Points below are in the layer's coordinates; the form's are 100, 50 further.
class TurnedLayerInput : public ::testing::Test, public uitest::FormFixture {
protected:
    TurnedLayerInput() {
        form.root().setName("root");
        layer.setName("layer");
        layer.setBounds(100, 50, 100, 100);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                auto cell = std::make_unique<kit::Control>();
                cell->setName("r" + std::to_string(row) + "c" + std::to_string(col));
                cell->setBounds(col * 25.0f, row * 25.0f, 25, 25);
                layer.addElement(std::move(cell));
            }
    }

    void turn(float x, float y, float z = 0, float depth = 0) {
        layer.rotation3D().setX(x);
        layer.rotation3D().setY(y);
        layer.rotation3D().setZ(z);
        layer.setZAxis(depth);
    }
    static PointF onForm(PointF p) { return {p.x + 100, p.y + 50}; }
    std::string hitName(PointF p) {
        const kit::Control* hit = form.root().hitTest(onForm(p));
        return hit ? hit->name() : "-";
    }
    kit::Control& cell(std::string_view name) { return *layer.Content().findChild(name); }

    TKdLayer3D& layer = form.root().add(std::make_unique<TKdLayer3D>());
};

// What one control heard, with the local points of mouse events.
struct Heard {
    std::string what;
    PointF point;
};

void listen(kit::Control& c, std::vector<Heard>& heard) {
    const auto mouse = [&heard](std::string what) {
        return [&heard, what](kit::Control&, kit::MouseEvent& e) { heard.push_back({what, e.point}); };
    };
    c.onMouseDown = mouse("down");
    c.onMouseMove = mouse("move");
    c.onMouseUp = mouse("up");
    c.onMouseWheel = [&heard](kit::Control&, kit::MouseWheelEvent& e) {
        heard.push_back({"wheel", e.point});
    };
    c.onClick = [&heard](kit::Control&) { heard.push_back({"click", {}}); };
    c.onCaptureLost = [&heard](kit::Control&) { heard.push_back({"capturelost", {}}); };
}

void expectHeard(const std::vector<Heard>& heard, const std::vector<Heard>& expected) {
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].what, expected[i].what);
        EXPECT_NEAR(heard[i].point.x, expected[i].point.x, 0.01f);
        EXPECT_NEAR(heard[i].point.y, expected[i].point.y, 0.01f);
    }
}

} // namespace

// A click finds the cell drawn under it, not the one lying there unturned: past the turned
// plane's edge it finds the layer, and where the plane's near edge spills out of the layer (cut
// off there) what lies behind it.
TEST_F(TurnedLayerInput, AClickFindsTheCellDrawnThere) {
    struct Case {
        float x, y, z, depth;
        PointF p;
        const char* expected;
    };
    const Case cases[] = {
        {60, 0, 0, 0, {75, 15}, "r0c2"},   // unturned: r0c3
        {60, 0, 0, 0, {25, 25}, "r0c1"},   // r1c1
        {60, 0, 0, 0, {15, 65}, "r3c0"},   // r2c0
        {60, 0, 0, 0, {45, 75}, "layer"},  // below the far bottom edge
        {60, 0, 0, 0, {45, 5}, "layer"},   // above the near top edge
        {0, 60, 0, 0, {35, 15}, "r0c0"},   // r0c1
        {0, 60, 0, 0, {75, 75}, "r2c3"},   // r3c3
        {0, 60, 0, 0, {25, 45}, "layer"},  // left of the far edge
        {0, 60, 0, 0, {95, 45}, "layer"},  // right of the near edge
        {0, 60, 0, 0, {85, -10}, "root"},  // the near edge above the layer: cut off
        {0, 60, 0, 0, {85, 105}, "root"},  // and below it
        {30, 30, 0, 0, {45, 5}, "r0c2"},   // r0c1
        {30, 30, 0, 0, {55, 75}, "r3c1"},  // r3c2
        {30, 30, 0, 0, {60, 60}, "r2c2"},  // as unturned
        {30, 30, 0, 0, {5, 45}, "layer"},  // left of the far edge
        {0, 85, 0, 0, {55, 68}, "r2c3"},   // all but edge-on, still drawn: r2c2
        {85, 0, 0, 0, {68, 45}, "r0c2"},   // r1c2
        {0, 180, 0, 0, {8, 8}, "r0c3"},    // the back, mirrored: r0c0
        {0, 180, 0, 0, {70, 60}, "r2c1"},  // r2c2
        {0, 0, 30, 0, {50, 10}, "r0c1"},   // turned in the screen's plane: r0c2
        {0, 0, 0, 100, {20, 20}, "layer"}, // moved away, smaller
        {0, 0, 0, 100, {45, 40}, "r1c1"},  // as unturned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " depth " << c.depth << " at "
                                        << c.p.x << "," << c.p.y);
        turn(c.x, c.y, c.z, c.depth);
        EXPECT_EQ(hitName(c.p), c.expected);
    }
}

// Seen edge-on, or from behind the plane, the eye sees no point of it: a click anywhere on the
// layer, its centre line too, finds the layer, and the plane has no point for it.
TEST_F(TurnedLayerInput, NoPointOfAPlaneSeenEdgeOnOrBehindTheEye) {
    struct Case {
        float x, y, depth;
    };
    const Case cases[] = {{90, 0, 0}, {0, 90, 0}, {-90, 0, 0}, {0, 0, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " depth " << c.depth);
        turn(c.x, c.y, 0, c.depth);
        for (const PointF p : {PointF{50, 50}, PointF{50, 20}, PointF{20, 50}, PointF{10, 90}}) {
            EXPECT_EQ(hitName(p), "layer") << p.x << "," << p.y;
            EXPECT_FALSE(layer.Content().parentToLocal(p).has_value()) << p.x << "," << p.y;
        }
    }
}

// A drag on the turned plane hears its moves in the cell's own coordinates, past the cell's edge
// too; beyond the plane's horizon there is no point to hear, and a release there ends the drag as
// a lost capture.
TEST_F(TurnedLayerInput, ADragOnTheTurnedPlaneHearsCellLocalPoints) {
    turn(0, 60);
    std::vector<Heard> heard;
    kit::Control& dragged = cell("r2c3");
    listen(dragged, heard);
    listen(cell("r3c3"), heard); // where the press would land unturned

    window.press(onForm({75, 75}));
    window.move(onForm({80, 60}));
    window.move(onForm({60, 50}));  // over r2c2 now, still held by r2c3
    window.move(onForm({-60, 50})); // past the horizon at x = -19.7
    window.release(onForm({-60, 50}));
    expectHeard(
        heard,
        {{"down", {11.80f, 18.40f}}, {"move", {16.94f, 6.99f}}, {"move", {-7.51f, 0}}, {"capturelost", {}}});
    EXPECT_FALSE(dragged.isCaptured());
    EXPECT_FALSE(dragged.isPressed());

    heard.clear();
    clock.advance(1000);
    window.press(onForm({75, 75}));
    window.release(onForm({85, 55}));
    expectHeard(heard, {{"down", {11.80f, 18.40f}}, {"up", {21.60f, 3.33f}}, {"click", {}}});
}

// Hovering and the wheel find the drawn cell too, at its local point.
TEST_F(TurnedLayerInput, HoverAndWheelFindTheDrawnCell) {
    turn(60, 0);
    std::vector<Heard> heard;
    listen(cell("r0c1"), heard);
    window.move(onForm({25, 25}));
    EXPECT_TRUE(cell("r0c1").isMouseOver());
    EXPECT_FALSE(cell("r1c1").isMouseOver());
    window.wheel(onForm({25, 25}), 120);
    expectHeard(heard, {{"move", {6.60f, 13.20f}}, {"wheel", {6.60f, 13.20f}}});
}
