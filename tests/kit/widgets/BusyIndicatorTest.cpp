#include "kit/widgets/BusyIndicator.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/time/ManualTimerService.h"

#include <gtest/gtest.h>

namespace {

using kit::BusyIndicator;

class BusyIndicatorTest : public testing::Test, public uitest::FormFixture {
public:
    kit::ManualTimerService timers{clock};
    kit::AnimationDriver driver{timers, clock};
    kit::Control& page = addControl("page", {0, 0, 100, 100});
};

TEST_F(BusyIndicatorTest, TheSpinnerTurnsOnlyWhileTheIndicatorCanBeSeen) {
    auto made = std::make_unique<BusyIndicator>(driver);
    BusyIndicator& busy = *made;
    kit::Control loose; // not on a form yet
    loose.add(std::move(made));
    EXPECT_FALSE(busy.isSpinning());
    EXPECT_FALSE(driver.isTicking());

    page.attach(loose);
    EXPECT_TRUE(busy.isSpinning());
    timers.advance(250);
    EXPECT_NEAR(busy.spinAngle(), 90, 6);

    struct Step {
        const char* what;
        void (*act)(kit::Control& page, BusyIndicator& busy);
        bool spinning;
    };
    const Step steps[] = {
        {"page hidden", [](kit::Control& p, BusyIndicator&) { p.setVisible(false); }, false},
        {"page shown", [](kit::Control& p, BusyIndicator&) { p.setVisible(true); }, true},
        {"indicator disabled", [](kit::Control&, BusyIndicator& b) { b.setEnabled(false); }, false},
        {"indicator enabled", [](kit::Control&, BusyIndicator& b) { b.setEnabled(true); }, true},
        {"page disabled", [](kit::Control& p, BusyIndicator&) { p.setEnabled(false); }, false},
        {"page enabled", [](kit::Control& p, BusyIndicator&) { p.setEnabled(true); }, true},
        {"indicator hidden", [](kit::Control&, BusyIndicator& b) { b.setVisible(false); }, false},
    };
    for (const Step& s : steps) {
        s.act(page, busy);
        EXPECT_EQ(busy.isSpinning(), s.spinning) << s.what;
        EXPECT_EQ(driver.isTicking(), s.spinning) << s.what;
    }
    const float angle = busy.spinAngle();
    timers.advance(500);
    EXPECT_EQ(busy.spinAngle(), angle); // hidden: no frames at all

    busy.setVisible(true);
    page.remove(loose); // off the form
    EXPECT_FALSE(driver.isTicking());
}

TEST_F(BusyIndicatorTest, FreeingARunningIndicatorStopsTheFrames) {
    auto& busy = page.add(std::make_unique<BusyIndicator>(driver));
    EXPECT_TRUE(driver.isTicking());
    page.remove(busy);
    EXPECT_FALSE(driver.isTicking());
    timers.advance(100);
}

} // namespace
