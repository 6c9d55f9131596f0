#include "kit/widgets/Drawer.h"

#include "kit/anim/AnimationDriver.h"
#include "kit/time/ManualTimerService.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kit::DrawerState;
using kit::RectF;

// A drawer from the top, 280 high, over a 400 x 600 area, on the manual clock.
class DrawerTest : public ::testing::Test {
protected:
    DrawerTest() {
        drawer->setSide(kit::DrawerSide::Top);
        drawer->setBounds(0, 0, 400, 600);
        drawer->onStateChange = [this](kit::Drawer&, DrawerState s) { states.push_back(s); };
    }
    void runTo(std::int64_t ms) { timers.advance(ms - clock.milliseconds()); }

    kit::ManualClock clock;
    kit::ManualTimerService timers{clock};
    kit::AnimationDriver driver{timers, clock};
    std::unique_ptr<kit::Drawer> drawer = std::make_unique<kit::Drawer>(driver);
    std::vector<DrawerState> states;
};

TEST_F(DrawerTest, ShowAndHideSlideThePanelOnTheDriver) {
    EXPECT_FALSE(drawer->panel().isVisible());
    drawer->show();
    EXPECT_EQ(states, std::vector{DrawerState::Opening});
    EXPECT_TRUE(drawer->isShown());
    runTo(112);
    const float half = drawer->panel().boundsRect().bottom;
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 280);
    EXPECT_TRUE(drawer->panel().isVisible());
    runTo(300);
    EXPECT_EQ(drawer->panel().boundsRect(), (RectF{0, 0, 400, 280}));
    EXPECT_EQ(states, (std::vector{DrawerState::Opening, DrawerState::Open}));
    EXPECT_EQ(drawer->content().boundsRect(), (RectF{0, 0, 400, 600})); // overlay: the content stays

    drawer->hide();
    runTo(600);
    EXPECT_EQ(drawer->panel().boundsRect(), (RectF{0, -280, 400, 0}));
    EXPECT_FALSE(drawer->panel().isVisible());
    EXPECT_EQ(states, (std::vector{DrawerState::Opening, DrawerState::Open, DrawerState::Closing, DrawerState::Closed}));
    EXPECT_FALSE(driver.isTicking());
}

TEST_F(DrawerTest, TurningBackHalfWaySlidesBackFromThere) {
    drawer->show();
    runTo(112);
    const float reached = drawer->progress();
    drawer->hide();
    EXPECT_FLOAT_EQ(drawer->progress(), reached);
    runTo(112 + 16);
    EXPECT_LT(drawer->progress(), reached);
    runTo(400);
    EXPECT_EQ(drawer->progress(), 0);
    EXPECT_EQ(states, (std::vector{DrawerState::Opening, DrawerState::Closing, DrawerState::Closed}));
}

TEST_F(DrawerTest, BesideTheContentItTakesItsSideOfTheContent) {
    struct Case {
        kit::DrawerSide side;
        RectF panel;
        RectF content;
    };
    const Case cases[] = {
        {kit::DrawerSide::Left, {0, 0, 280, 600}, {280, 0, 400, 600}},
        {kit::DrawerSide::Top, {0, 0, 400, 280}, {0, 280, 400, 600}},
        {kit::DrawerSide::Right, {120, 0, 400, 600}, {0, 0, 120, 600}},
        {kit::DrawerSide::Bottom, {0, 320, 400, 600}, {0, 0, 400, 320}},
    };
    drawer->setMode(kit::DrawerMode::Beside);
    drawer->setOpen(true);
    for (const Case& c : cases) {
        drawer->setSide(c.side);
        EXPECT_EQ(drawer->panel().boundsRect(), c.panel);
        EXPECT_EQ(drawer->content().boundsRect(), c.content);
    }
    drawer->setOpen(false);
    EXPECT_EQ(drawer->content().boundsRect(), (RectF{0, 0, 400, 600}));
}

TEST_F(DrawerTest, SetOpenJumpsWithoutAnimatingAndStopsASlide) {
    drawer->show();
    runTo(50);
    drawer->setOpen(false);
    EXPECT_EQ(drawer->progress(), 0);
    EXPECT_EQ(drawer->state(), DrawerState::Closed);
    runTo(500);
    EXPECT_EQ(drawer->progress(), 0);
    EXPECT_EQ(states, (std::vector{DrawerState::Opening, DrawerState::Closing, DrawerState::Closed}));
}

TEST_F(DrawerTest, AFreedDrawerLeavesTheDriverIdle) {
    drawer->show();
    drawer.reset();
    runTo(500);
    EXPECT_FALSE(driver.isTicking());
}

} // namespace
