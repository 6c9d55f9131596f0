#include "kit/anim/AnimationDriver.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/time/ManualTimerService.h"
#include "kit/widgets/ScrollBox.h"

#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kit::PointF;

// A 200 x 100 box at (10, 10) holding ten rows of 40 stacked with Align Top: 400 high in all.
class ScrollBoxTest : public ::testing::Test {
protected:
    ScrollBoxTest() {
        box.setBounds(10, 10, 200, 100);
        for (int i = 0; i < 10; ++i) {
            auto& row = box.content().add(std::make_unique<kit::Control>());
            row.setHeight(40);
            row.setAlign(kit::Align::Top);
            rows.push_back(&row);
        }
    }

    // Before the form: the driver outlives the animations the box owns.
    kit::ManualClock clock;
    kit::ManualTimerService timers{clock};
    kit::AnimationDriver driver{timers, clock};
    uitest::FormFixture f;
    kit::ScrollBox& box = f.form.root().add(std::make_unique<kit::ScrollBox>());
    std::vector<kit::Control*> rows;
};

TEST_F(ScrollBoxTest, ContentStacksPastTheViewport) {
    EXPECT_EQ(box.contentSize().height, 400);
    EXPECT_EQ(box.maxViewport(), (PointF{0, 300}));
    box.setViewport({0, 120});
    EXPECT_EQ(rows[3]->absoluteRect(), (kit::RectF{10, 10, 210, 50})); // row 3 starts at 120
    EXPECT_EQ(f.form.root().hitTest({50, 20}), rows[3]);
    EXPECT_EQ(f.form.root().hitTest({50, 120}), &f.form.root()); // rows below the box are clipped away
}

TEST_F(ScrollBoxTest, ScrollToControlMovesTheLeastDistance) {
    struct Case {
        const char* what;
        float from;
        int row;
        float to;
    };
    const Case cases[] = {
        {"above the viewport", 200, 2, 80},
        {"below the viewport", 0, 5, 140},
        {"already in view", 100, 3, 100},
        {"partly above", 130, 3, 120},
        {"last row", 0, 9, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.setViewport({0, c.from});
        box.scrollToControl(*rows[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(box.viewport(), (PointF{0, c.to}));
    }
}

TEST_F(ScrollBoxTest, ScrollToControlReachesNestedControlsAndIgnoresOthers) {
    auto& inner = rows[7]->add(std::make_unique<kit::Control>());
    inner.setBounds(0, 30, 10, 10); // 310..320 in the content
    box.scrollToControl(inner);
    EXPECT_EQ(box.viewport().y, 220);
    kit::Control stranger;
    box.scrollToControl(stranger);
    EXPECT_EQ(box.viewport().y, 220);
}

TEST_F(ScrollBoxTest, WheelScrollsWithinTheBoundsThenLeavesTheWheelToTheParent) {
    int outerWheels = 0;
    f.form.root().onMouseWheel = [&](kit::Control&, kit::MouseWheelEvent&) { ++outerWheels; };
    struct Step {
        int delta;
        float y;
        bool handled;
    };
    const Step steps[] = {
        {120, 0, false},   // at the top already
        {-120, 48, true},  // one notch down
        {-600, 288, true}, // five notches
        {-120, 300, true}, // stops at the end
        {-120, 300, false},
        {240, 204, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.delta);
        EXPECT_EQ(f.window.wheel({50, 50}, s.delta), s.handled);
        EXPECT_EQ(box.viewport().y, s.y);
    }
    EXPECT_EQ(outerWheels, 2);
}

TEST_F(ScrollBoxTest, TheViewportStaysInRange) {
    box.setViewport({50, -20});
    EXPECT_EQ(box.viewport(), (PointF{0, 0}));
    box.setViewport({0, 1000});
    EXPECT_EQ(box.viewport().y, 300);
    box.setHeight(300); // a taller box scrolls less
    EXPECT_EQ(box.viewport().y, 100);
    for (int i = 5; i < 10; ++i)
        rows[static_cast<std::size_t>(i)]->setVisible(false);
    box.clampViewport();
    EXPECT_EQ(box.viewport().y, 0);
}

TEST_F(ScrollBoxTest, AFloatAnimationMovesTheViewportByPath) {
    auto& move = box.addAnimation(std::make_unique<kit::FloatAnimation>(driver, box, box.token(), "ViewportPosition.Y"));
    move.setDuration(0.1);
    move.setStopValue(200);
    move.start();
    timers.advance(48);
    EXPECT_NEAR(box.viewport().y, 96, 1);
    EXPECT_NEAR(rows[0]->absoluteRect().top, 10 - 96, 1);
    timers.advance(100);
    EXPECT_EQ(box.viewport().y, 200);
}

TEST_F(ScrollBoxTest, DraggingTheScrollBarThumbScrolls) {
    // The bar is 92 long (the corner left free); the thumb 92 * 100 / 400 = 23 long.
    f.window.press({205, 12});
    f.window.move({205, 12 + 69});
    EXPECT_EQ(box.viewport().y, 300);
    f.window.move({205, 12 + 23});
    EXPECT_NEAR(box.viewport().y, 100, 0.01);
    f.window.release({205, 35});
}

} // namespace
