#include "kit/widgets/TrackBar.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/widgets/Keys.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using kit::TrackBar;

// A horizontal bar 110 wide at (10, 10): the thumb's centre runs from x 15 to 115 on the form,
// one dip of travel per unit of its 0..100 range.
class TrackBarTest : public testing::Test, public uitest::FormFixture {
public:
    TrackBarTest() {
        bar.setBounds({10, 10, 120, 30});
        bar.setMax(100);
        bar.onChange = [this](TrackBar& b) { changes.push_back(b.value()); };
        bar.onTracking = [this](TrackBar& b) { tracked.push_back(b.value()); };
    }

    TrackBar& bar = form.root().add(std::make_unique<TrackBar>());
    std::vector<float> changes;
    std::vector<float> tracked;
};

TEST_F(TrackBarTest, ADragTracksEveryValueAndCommitsOnceAtTheRelease) {
    window.press({35, 20});
    window.move({55, 25});
    window.move({300, 25}); // far outside: held at Max while captured
    window.move({65, 20});
    window.release({65, 20});
    EXPECT_EQ(tracked, (std::vector<float>{20, 40, 100, 50}));
    EXPECT_EQ(changes, std::vector<float>{50});

    window.press({65, 20}); // a press and release in place changes nothing
    window.release({65, 20});
    EXPECT_EQ(changes.size(), 1u);

    window.press({25, 20});
    window.loseCapture(); // the drag ends with the value it reached
    EXPECT_EQ(changes, (std::vector<float>{50, 10}));
}

TEST_F(TrackBarTest, KeysStepByFrequencyWithinTheLimits) {
    bar.setFrequency(5);
    bar.setValue(12); // snapped
    EXPECT_EQ(bar.value(), 10);
    bar.setFocus();
    struct Step {
        int key;
        float value;
    };
    const Step steps[] = {
        {kit::keys::kRight, 15}, {kit::keys::kUp, 10},  {kit::keys::kPageDown, 20}, {kit::keys::kEnd, 100},
        {kit::keys::kDown, 100}, {kit::keys::kHome, 0}, {kit::keys::kLeft, 0},
    };
    for (const Step& s : steps) {
        window.keyDown(s.key);
        EXPECT_EQ(bar.value(), s.value) << "key " << s.key;
    }
    EXPECT_EQ(changes, (std::vector<float>{10, 15, 10, 20, 100, 0}));

    bar.setValue(60, kit::Notify::No);
    bar.setMax(40); // the value follows the range
    EXPECT_EQ(bar.value(), 40);
    bar.setMin(50);
    EXPECT_EQ(bar.min(), 50);
    EXPECT_EQ(bar.max(), 50);
    EXPECT_EQ(bar.value(), 50);
    EXPECT_EQ(changes.size(), 6u);
}

TEST_F(TrackBarTest, AVerticalBarRunsFromTheTopAndTheWheelSteps) {
    bar.setBounds({10, 10, 30, 120});
    bar.setOrientation(TrackBar::Orientation::Vertical);
    window.click({20, 95});
    EXPECT_EQ(bar.value(), 80);
    window.wheel({20, 50}, 120);
    EXPECT_EQ(bar.value(), 81);
    bar.onMouseWheel = [](kit::Control&, kit::MouseWheelEvent& e) {
        e.handled = true;
    }; // the user's own steps
    window.wheel({20, 50}, 120);
    EXPECT_EQ(bar.value(), 81);
}

} // namespace
