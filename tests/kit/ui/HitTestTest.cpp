#include "kit/ui/Control.h"

#include "tests/kit/ui/TestHost.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kit::Control;
using kit::PointF;

// Only its inscribed ellipse counts, as a round button's.
class Round final : public Control {
public:
    bool pointInObject(PointF p) const override {
        const float rx = width() / 2;
        const float ry = height() / 2;
        const float dx = (p.x - rx) / rx;
        const float dy = (p.y - ry) / ry;
        return dx * dx + dy * dy <= 1;
    }
};

Control& addNamed(Control& parent, std::string_view name, kit::RectF bounds) {
    auto c = std::make_unique<Control>();
    c->setName(name);
    c->setBounds(bounds);
    return parent.add(std::move(c));
}

std::string hitName(Control& root, PointF p) {
    const Control* hit = root.hitTest(p);
    return hit ? hit->name() : "-";
}

// A 400 x 300 root with: a panel at (100, 100) 100 x 50 rotated 90 degrees about its centre (so
// it covers x 125..175, y 75..175), holding a child in its left half; a box at (250, 0) scaled
// by 2 (covering 250..290, 0..40), whose child lies partly outside it.
class HitTestTest : public ::testing::Test {
protected:
    HitTestTest() {
        root.setName("root");
        root.setBounds(0, 0, 400, 300);
        Control& panel = addNamed(root, "panel", {100, 100, 200, 150});
        panel.setRotationAngle(90);
        addNamed(panel, "inPanel", {0, 0, 50, 50});
        Control& box = addNamed(root, "box", {250, 0, 270, 20});
        box.scale().setPoint({2, 2});
        addNamed(box, "outside", {15, 15, 40, 25});
    }
    kit::test::TestHost host; // outlives the tree
    Control root;
};

TEST_F(HitTestTest, RotatedAndScaledControls) {
    const struct {
        PointF p;
        const char* expected;
    } cases[] = {
        {{150, 90}, "inPanel"},  // the panel's left half turned to the top
        {{150, 160}, "panel"},   // its right half, now at the bottom
        {{110, 125}, "root"},    // inside the unrotated rectangle, outside the turned one
        {{174, 174}, "panel"},
        {{176, 125}, "root"},
        {{255, 5}, "box"},
        {{289, 39}, "outside"},  // child (15..20, 15..20) of the box, doubled
        {{320, 45}, "outside"},  // beyond the box: it does not clip
        {{291, 10}, "root"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitName(root, c.p), c.expected) << c.p.x << "," << c.p.y;
}

// A control whose HitTest is off lets the point through to what lies behind, but not its children.
TEST_F(HitTestTest, FlagsAndStates) {
    Control& box = *root.findChild("box");
    Control& outside = *box.findChild("outside");
    const PointF inBoth{285, 35};
    const PointF onlyOutside{320, 45};
    const PointF onlyBox{255, 5};

    box.setHitTestable(false);
    EXPECT_EQ(hitName(root, onlyBox), "root");
    EXPECT_EQ(hitName(root, inBoth), "outside");
    box.setHitTestable(true);

    box.setClipChildren(true);
    EXPECT_EQ(hitName(root, onlyOutside), "root");
    EXPECT_EQ(hitName(root, inBoth), "outside");
    box.setClipChildren(false);

    outside.setEnabled(false);
    EXPECT_EQ(hitName(root, inBoth), "box");
    outside.setEnabled(true);
    box.setEnabled(false);
    EXPECT_EQ(hitName(root, inBoth), "root");
    box.setEnabled(true);
    box.setVisible(false);
    EXPECT_EQ(hitName(root, inBoth), "root");
    box.setVisible(true);
    box.scale().setPoint({0, 2}); // collapsed: never hit
    EXPECT_EQ(hitName(root, {250, 5}), "root");
}

TEST_F(HitTestTest, FrontChildFirstAndShapeOverride) {
    Control& back = addNamed(root, "back", {0, 200, 100, 300});
    auto round = std::make_unique<Round>();
    round->setName("round");
    round->setBounds(0, 200, 100, 300);
    root.add(std::move(round));
    EXPECT_EQ(hitName(root, {50, 250}), "round");
    EXPECT_EQ(hitName(root, {5, 205}), "back"); // the corner is outside the circle
    back.bringToFront();
    EXPECT_EQ(hitName(root, {50, 250}), "back");
}

TEST_F(HitTestTest, ConversionsRoundTrip) {
    host.origin = {1000, 500};
    host.pixelsPerDip = 1.5f;
    root.setHost(&host);
    Control& inPanel = *root.findChild("panel")->findChild("inPanel");
    const PointF local{10, 20};
    const PointF absolute = inPanel.localToAbsolute(local);
    EXPECT_NEAR(absolute.x, 155, 1e-4);
    EXPECT_NEAR(absolute.y, 85, 1e-4);
    const PointF screen = inPanel.localToScreen(local);
    EXPECT_NEAR(screen.x, 1000 + 155 * 1.5, 1e-3);
    EXPECT_NEAR(screen.y, 500 + 85 * 1.5, 1e-3);
    const PointF back = inPanel.screenToLocal(screen);
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    EXPECT_EQ(root.hitTest(inPanel.localToAbsolute({25, 25})), &inPanel);
}

} // namespace
