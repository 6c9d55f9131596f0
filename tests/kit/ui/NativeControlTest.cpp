#include "tests/kit/ui/FormFixture.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/ui/NativeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::NativeHandle;
using kit::NativePlacement;
using kit::RectF;
using testing::ElementsAre;

class NativeControlTest : public testing::Test, public uitest::FormFixture {
public:
    NativeControlTest() {
        viewport.setClipChildren(true);
        host.setBounds({10, 20, 110, 70});
        content.attach(host);
        auto view = std::make_unique<kit::HeadlessNativeHostView>(hostedLog);
        hostView = view.get();
        host.setView(std::move(view));
        form.trackNative(host);
    }

    // What the form's next paint hands the view.
    NativePlacement painted() {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        form.paint(canvas);
        return hostView->placements.back();
    }

    kit::Control& viewport = addControl("viewport", {50, 50, 250, 250});
    kit::Control& content = addControl("content", {0, 0, 200, 600}, &viewport);
    kit::NativeHost host;
    std::vector<NativeHandle> hostedLog;
    kit::HeadlessNativeHostView* hostView = nullptr;
};

// A scroll box: the viewport clips its content, which moves up as it scrolls.
TEST_F(NativeControlTest, PlacementShowsThePartLeftInViewByTheClippingAncestors) {
    struct Case {
        const char* what;
        float scrolled;
        RectF visible; // empty: hidden
    };
    const Case cases[] = {
        {"whole", 0, {60, 70, 160, 120}},
        {"cut at the top", 40, {60, 50, 160, 80}},
        {"scrolled out above", 70, {}},
        {"scrolled out below", -200, {}},
    };
    for (const Case& c : cases) {
        content.setY(-c.scrolled);
        const NativePlacement p = painted();
        EXPECT_EQ(p.bounds, (RectF{60, 70 - c.scrolled, 160, 120 - c.scrolled})) << c.what;
        EXPECT_EQ(p.visibleRect, c.visible) << c.what;
        EXPECT_EQ(p.visible, c.visible.right > 0) << c.what;
    }
}

TEST_F(NativeControlTest, PlacementFollowsVisibilityAndEnabledStateOfTheAncestors) {
    ASSERT_TRUE(hostView->placements.back().visible);
    viewport.setEnabled(false);
    EXPECT_FALSE(painted().enabled);
    viewport.setEnabled(true);
    EXPECT_TRUE(painted().enabled);
    viewport.setVisible(false);
    EXPECT_FALSE(painted().visible);
    viewport.setVisible(true);
    host.setX(30);
    EXPECT_EQ(painted(), (NativePlacement{{80, 70, 180, 120}, {80, 70, 180, 120}, true, true, 1}));
    const std::size_t handed = hostView->placements.size();
    window.moveTo({5, 5, 405, 305}); // the window moves: nothing moves on the form
    painted();
    EXPECT_EQ(hostView->placements.size(), handed);
    window.changeScale(2); // same dips, twice the pixels
    EXPECT_EQ(painted().scale, 2);
}

TEST_F(NativeControlTest, ControlsLeavingTheFormAreForgotten) {
    content.remove(host);
    painted();
    EXPECT_FALSE(hostView->placements.back().visible) << "no longer on a form: nothing to show";
    {
        kit::NativeHost shortLived;
        shortLived.setView(std::make_unique<kit::HeadlessNativeHostView>(hostedLog));
        form.root().attach(shortLived);
        form.trackNative(shortLived);
    }
    painted(); // must not reach the freed control
}

TEST_F(NativeControlTest, TheHostedWindowIsGivenBackWhenReplacedOrWhenTheHostGoes) {
    {
        kit::NativeHost temporary;
        temporary.setView(std::make_unique<kit::HeadlessNativeHostView>(hostedLog));
        temporary.setHosted(0x100);
        temporary.setHosted(0x100); // the same window again: not taken in twice
        temporary.setHosted(0x200);
    }
    EXPECT_THAT(hostedLog, ElementsAre(0x100, 0x200, 0));
}

} // namespace
