#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/Control.h"
#include "kit/ui/Effect.h"

#include "tests/kit/gfx/PixelPicture.h"
#include "tests/kit/ui/TestHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::Control;
using kit::DrawCall;
using kit::Matrix;
using kit::RectF;

kit::Brush solid(kit::AlphaColor color) {
    kit::Brush brush;
    brush.color = color;
    return brush;
}

// Fills its local rectangle; its colour names it in the recorded calls.
class Box final : public Control {
public:
    explicit Box(kit::AlphaColor color) : m_color(color) {}

protected:
    void paint(kit::Canvas& canvas) override {
        canvas.fillRect(kit::RoundRect(localRect()), solid(m_color), paintOpacity());
    }

private:
    kit::AlphaColor m_color;
};

Box& addBox(Control& parent, kit::AlphaColor color, RectF bounds) {
    auto box = std::make_unique<Box>(color);
    box->setBounds(bounds);
    return parent.add(std::move(box));
}

class ControlPaintTest : public ::testing::Test {
protected:
    std::vector<kit::AlphaColor> colors() const {
        std::vector<kit::AlphaColor> out;
        for (const DrawCall& call : canvas.calls())
            out.push_back(call.brush.color);
        return out;
    }
    const DrawCall& callOf(kit::AlphaColor color) const {
        for (const DrawCall& call : canvas.calls())
            if (call.brush.color == color)
                return call;
        throw std::runtime_error("not painted");
    }

    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas{metrics};
};

// Opacity multiplies down the tree, a disabled subtree is drawn at 0.6 once, children follow
// their parent's matrix in z-order, and invisible subtrees are skipped.
TEST_F(ControlPaintTest, MatrixOpacityOrderAndVisibility) {
    Box root(1);
    root.setBounds(0, 0, 200, 200);
    Box& panel = addBox(root, 2, {10, 20, 110, 120});
    panel.setOpacity(0.5f);
    panel.scale().setPoint({2, 2});
    Box& a = addBox(panel, 3, {5, 5, 15, 15});
    Box& b = addBox(panel, 4, {0, 0, 10, 10});
    addBox(b, 5, {1, 1, 2, 2});
    Box& hidden = addBox(root, 6, {0, 0, 10, 10});
    hidden.setVisible(false);
    b.setEnabled(false);
    a.setOpacity(0.5f);

    canvas.setMatrix(Matrix::scaling(1.5f, 1.5f)); // the form's scale
    root.paintTree(canvas);
    EXPECT_EQ(colors(), (std::vector<kit::AlphaColor>{1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(callOf(3).opacity, 0.25f);
    EXPECT_FLOAT_EQ(callOf(4).opacity, 0.5f * 0.6f);
    EXPECT_FLOAT_EQ(callOf(5).opacity, 0.5f * 0.6f);
    EXPECT_EQ(callOf(3).matrix, Matrix::translation(5, 5) * Matrix::scaling(2, 2) * Matrix::translation(10, 20) *
                                    Matrix::scaling(1.5f, 1.5f));
    EXPECT_EQ(canvas.stateDepth(), 0);
}

// Hooks run around paint() with the local rectangle and may draw; a subtree painted on its own
// still takes its ancestors' opacity.
TEST_F(ControlPaintTest, HooksAndPaintingASubtree) {
    Box root(1);
    root.setBounds(0, 0, 100, 100);
    root.setOpacity(0.5f);
    Box& child = addBox(root, 2, {10, 10, 30, 40});
    addBox(child, 3, {0, 0, 5, 5});
    std::vector<std::string> seen;
    child.onPainting = [&](Control&, kit::Canvas& c, const RectF& r) {
        seen.push_back("painting");
        EXPECT_EQ(r, (RectF{0, 0, 20, 30}));
        c.fillRect(kit::RoundRect(r), solid(7), 1);
    };
    child.onPaint = [&](Control&, kit::Canvas&, const RectF&) { seen.push_back("paint"); };
    child.paintTree(canvas);
    EXPECT_EQ(seen, (std::vector<std::string>{"painting", "paint"}));
    EXPECT_EQ(colors(), (std::vector<kit::AlphaColor>{7, 2, 3}));
    EXPECT_FLOAT_EQ(callOf(2).opacity, 0.5f);
}

// Children of a clipping control are clipped to it, and those wholly outside are not painted,
// except where an unclipped descendant reaches back inside. Unclipped children reach beyond
// their parent and are painted.
TEST_F(ControlPaintTest, ClipChildrenClipsAndCulls) {
    Box root(1);
    root.setBounds(0, 0, 300, 300);
    Box& list = addBox(root, 2, {0, 0, 100, 100});
    list.setClipChildren(true);
    addBox(list, 3, {50, 50, 150, 150});  // partly inside
    Box& far = addBox(list, 4, {120, 0, 140, 20}); // outside the list
    addBox(far, 5, {-100, 0, -90, 10});    // back inside the list
    addBox(far, 8, {10, 0, 20, 10});       // outside with its parent
    Box& loose = addBox(root, 6, {200, 0, 210, 10});
    addBox(loose, 7, {-50, 50, -40, 60}); // outside its unclipped parent
    root.paintTree(canvas);
    EXPECT_EQ(colors(), (std::vector<kit::AlphaColor>{1, 2, 3, 5, 6, 7}));
    ASSERT_TRUE(callOf(3).clip);
    EXPECT_EQ(*callOf(3).clip, (RectF{0, 0, 100, 100}));
    EXPECT_FALSE(callOf(2).clip); // the list itself is not clipped by its own flag
}

// Turns every pixel it sees fully opaque red, and reaches reach dips (2 unless told) outside the
// control.
class RedGlow final : public kit::Effect {
public:
    RectF reservedRect(const RectF& r) const override {
        return {r.left - reach, r.top - reach, r.right + reach, r.bottom + reach};
    }
    void process(kit::Bitmap& bitmap, const RectF& content) override {
        seen = kit::Picture(bitmap);
        seenContent = content;
        for (auto& p : bitmap.pixels())
            p = 0xFFFF0000;
    }
    float reach = 2;
    std::string seen;
    RectF seenContent;
};

// An effect gets the subtree drawn offscreen over its reserved rectangle at the device scale;
// the result is drawn there with the control's opacity.
TEST_F(ControlPaintTest, EffectsProcessTheOffscreenSubtree) {
    Box root(0xFF000000);
    root.setBounds(0, 0, 100, 100);
    Box& glowing = addBox(root, 0xFF00FF00, {10, 10, 12, 11});
    glowing.setOpacity(0.5f);
    addBox(glowing, 0xFF0000FF, {1, 0, 2, 1});
    bool offscreen = false;
    glowing.onPaint = [&](Control&, kit::Canvas& c, const RectF&) { offscreen = c.isPaintingOffscreen(); };
    RedGlow& glow = glowing.addEffect(std::make_unique<RedGlow>());
    canvas.setMatrix(Matrix::scaling(2, 2));
    root.paintTree(canvas);

    EXPECT_TRUE(offscreen);
    EXPECT_EQ(glow.seen, "            \n"
                         "            \n"
                         "            \n"
                         "            \n"
                         "    ####    \n"
                         "    ####    \n"
                         "            \n"
                         "            \n"
                         "            \n"
                         "            \n");
    EXPECT_EQ(glow.seenContent, (RectF{4, 4, 8, 6}));
    ASSERT_EQ(canvas.calls().size(), 2u);
    const DrawCall& drawn = canvas.calls()[1];
    EXPECT_EQ(drawn.op, kit::DrawOp::DrawBitmap);
    EXPECT_EQ(drawn.rect, (RectF{-2, -2, 4, 3}));
    EXPECT_EQ(drawn.bitmapSize, (kit::SizeF{12, 10}));
    EXPECT_FLOAT_EQ(drawn.opacity, 0.5f);

    glow.setEnabled(false);
    canvas.clearCalls();
    root.paintTree(canvas);
    EXPECT_EQ(canvas.calls().size(), 3u);
}

// An effect area whose offscreen bitmap would exceed the limit (32 Mi device pixels) is not
// drawn, so that an absurd size ends no program; what lies around it is drawn as ever.
TEST_F(ControlPaintTest, AnEffectAreaBeyondTheLimitIsNotDrawn) {
    struct Case {
        float reach;
        float scale;
        bool drawn;
    };
    const Case cases[] = {
        {1400, 1, true},    // 2810 x 2810 pixels
        {1400, 2.5f, false}, // 7025 x 7025
        {1e6f, 1, false},   // two million pixels across
        {1e30f, 1, false},  // wider than an int
        {3e38f, 1, false},  // an endless width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reach " << c.reach << " at scale " << c.scale);
        Box root(0xFF000000);
        root.setBounds(0, 0, 100, 100);
        Box& glowing = addBox(root, 0xFF00FF00, {10, 10, 20, 20});
        glowing.addEffect(std::make_unique<RedGlow>()).reach = c.reach;
        addBox(root, 0xFF0000FF, {30, 30, 40, 40});
        canvas.clearCalls();
        canvas.setMatrix(Matrix::scaling(c.scale, c.scale));
        root.paintTree(canvas);
        std::vector<kit::DrawOp> ops;
        for (const DrawCall& call : canvas.calls())
            ops.push_back(call.op);
        const std::vector<kit::DrawOp> expected =
            c.drawn ? std::vector{kit::DrawOp::FillRect, kit::DrawOp::DrawBitmap, kit::DrawOp::FillRect}
                    : std::vector{kit::DrawOp::FillRect, kit::DrawOp::FillRect};
        EXPECT_EQ(ops, expected);
        EXPECT_EQ(colors().back(), 0xFF0000FFu);
        EXPECT_EQ(canvas.stateDepth(), 0);
    }
}

// Drawn at its own choice of opacity whatever its Opacity says, as a button is while hovered.
class StateShown final : public Control {
public:
    float drawnOpacity() const override { return drawn; }
    float drawn = 0;
};

// The traversal multiplies each control's drawn opacity in place of its Opacity: at 0 the subtree
// is skipped though still hit; above 0 a control at Opacity 0 shows with its children, when a
// subtree below it is painted alone, and through an effects pass, which blends at it.
TEST_F(ControlPaintTest, DrawnOpacityReplacesOpacity) {
    Box root(1);
    root.setBounds(0, 0, 100, 100);
    root.setOpacity(0.5f);
    auto& shown = root.add(std::make_unique<StateShown>());
    shown.setBounds(10, 10, 50, 50);
    shown.setOpacity(0);
    Box& child = addBox(shown, 2, {0, 0, 10, 10});
    root.paintTree(canvas);
    EXPECT_EQ(colors(), (std::vector<kit::AlphaColor>{1}));
    EXPECT_EQ(root.hitTest({30, 30}), &shown);

    shown.drawn = 0.8f;
    canvas.clearCalls();
    root.paintTree(canvas);
    EXPECT_FLOAT_EQ(callOf(2).opacity, 0.4f);
    canvas.clearCalls();
    child.paintTree(canvas);
    EXPECT_FLOAT_EQ(callOf(2).opacity, 0.4f);

    shown.addEffect(std::make_unique<RedGlow>());
    canvas.clearCalls();
    root.paintTree(canvas);
    ASSERT_EQ(canvas.calls().size(), 2u);
    EXPECT_EQ(canvas.calls()[1].op, kit::DrawOp::DrawBitmap);
    EXPECT_FLOAT_EQ(canvas.calls()[1].opacity, 0.4f);
}

// A change below a control with effects repaints all the effects draw; without them, only
// the changed control.
TEST_F(ControlPaintTest, RepaintBelowAnEffectCoversTheEffectsArea) {
    kit::test::TestHost host;
    Box root(0xFF000000);
    root.setHost(&host);
    root.setBounds(0, 0, 100, 100);
    Box& glowing = addBox(root, 0xFF00FF00, {10, 10, 30, 30});
    Box& inner = addBox(glowing, 0xFF0000FF, {5, 5, 7, 7});
    RedGlow& glow = glowing.addEffect(std::make_unique<RedGlow>());

    host.invalidated.clear();
    inner.repaint();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], (RectF{8, 8, 32, 32}));

    glow.setEnabled(false);
    host.invalidated.clear();
    inner.repaint();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], (RectF{15, 15, 17, 17}));
}

TEST_F(ControlPaintTest, SubtreeIntoABitmapAtAScale) {
    Box root(0xFF000000);
    root.setBounds(50, 50, 4, 2);
    root.setRotationAngle(30); // left out: the snapshot is in local coordinates
    Box& child = addBox(root, 0xFFFF0000, {2, 0, 4, 1});
    child.setOpacity(0.5f);
    const kit::Bitmap shot = root.renderToBitmap(2, metrics);
    EXPECT_FLOAT_EQ(shot.bitmapScale(), 2);
    EXPECT_EQ(kit::Picture(shot, 16), "    5555\n"
                                      "    5555\n"
                                      "        \n"
                                      "        \n");
    EXPECT_EQ(kit::Picture(shot), "########\n"
                                  "########\n"
                                  "########\n"
                                  "########\n");
    EXPECT_TRUE(Control().renderToBitmap(2, metrics).isEmpty());
}

} // namespace
