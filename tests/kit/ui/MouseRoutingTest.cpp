#include "tests/kit/ui/FormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Control;
using kit::MouseButton;
using kit::PointF;
using testing::ElementsAre;
using testing::IsEmpty;

class MouseRoutingTest : public testing::Test, public uitest::FormFixture {
public:
    MouseRoutingTest() {
        log.watch(a);
        log.watch(b);
        log.watch(inner);
    }

    uitest::EventLog log;
    Control& a = addControl("a", {10, 10, 110, 60});
    Control& b = addControl("b", {200, 10, 300, 60});
    Control& inner = addControl("inner", {50, 10, 90, 40}, &a); // (60, 20)-(100, 50) on the form
};

TEST_F(MouseRoutingTest, AClickNeedsThePressAndTheReleaseInsideTheControl) {
    struct Case {
        const char* name;
        PointF press;
        PointF release;
        bool clicks;
    };
    const Case cases[] = {
        {"inside", {20, 20}, {100, 55}, true},
        {"released outside", {20, 20}, {150, 20}, false},
        {"released on another control", {20, 20}, {250, 20}, false},
        {"pressed elsewhere", {150, 20}, {20, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.press(c.press);
        window.release(c.release);
        const auto lines = log.take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "a click"), c.clicks ? 1 : 0);
        EXPECT_FALSE(a.isPressed());
        clock.advance(1000); // no double clicks
    }
}

TEST_F(MouseRoutingTest, PressAndReleaseGoToTheCapturingControlInItsCoordinates) {
    window.move({20, 20});
    window.press({20, 20});
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(a.isCaptured());
    EXPECT_TRUE(window.hasMouseCapture());
    window.move({250, 20}); // over b, but a holds the mouse
    window.release({250, 20});
    EXPECT_THAT(log.take(), ElementsAre("a enter", "a move 10,10", "a down 10,10", "a move 240,10",
                                        "a up 240,10", "a leave", "b enter"));
    EXPECT_FALSE(a.isPressed());
    EXPECT_FALSE(window.hasMouseCapture());
}

TEST_F(MouseRoutingTest, OnlyTheControlUnderTheMouseIsHovered) {
    window.move({20, 20});
    window.move({70, 30}); // onto a's child
    EXPECT_FALSE(a.isMouseOver());
    EXPECT_TRUE(inner.isMouseOver());
    window.move({150, 20}); // the root has no handlers
    window.move({250, 20});
    window.leave();
    EXPECT_THAT(log.take(), ElementsAre("a enter", "a move 10,10", "a leave", "inner enter", "inner move 10,10",
                                        "inner leave", "b enter", "b move 50,10", "b leave"));
    EXPECT_FALSE(b.isMouseOver());
}

TEST_F(MouseRoutingTest, ADoubleClickIsTheSecondPressWithinTheTimeAndRectangle) {
    struct Case {
        const char* name;
        std::int64_t afterMs;
        PointF second;
        MouseButton button;
        bool isDouble;
    };
    // The system defaults: 500 ms, a 4 x 4 rectangle centred on the first press at (20, 20).
    const Case cases[] = {
        {"same spot at once", 0, {20, 20}, MouseButton::Left, true},
        {"at the time limit", 500, {20, 20}, MouseButton::Left, true},
        {"just too late", 501, {20, 20}, MouseButton::Left, false},
        {"at the rectangle's corner", 100, {22, 18}, MouseButton::Left, true},
        {"just outside across", 100, {22.5f, 20}, MouseButton::Left, false},
        {"just outside down", 100, {20, 22.5f}, MouseButton::Left, false},
        {"another button", 100, {20, 20}, MouseButton::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.click({20, 20});
        clock.advance(c.afterMs);
        window.click(c.second, c.button);
        const auto lines = log.take();
        const int dbl = static_cast<int>(std::count(lines.begin(), lines.end(), "a dblclick"));
        const int clicks = static_cast<int>(std::count(lines.begin(), lines.end(), "a click"));
        EXPECT_EQ(dbl, c.isDouble ? 1 : 0);
        // The double press's release clicks no second time; a right release never clicks.
        EXPECT_EQ(clicks, c.isDouble || c.button != MouseButton::Left ? 1 : 2);
        const bool marked = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.ends_with(" double"); });
        EXPECT_EQ(marked, c.isDouble);
        clock.advance(1000);
    }
}

TEST_F(MouseRoutingTest, TheSystemsDoubleClickLimitsApplyAsSoonAsTheyChange) {
    services.input.doubleClickMs = 200; // the user changed the setting while the program ran
    services.input.doubleClickWidth = 10;
    window.click({20, 20});
    clock.advance(300);
    window.click({24, 20});
    clock.advance(1000);
    window.click({20, 20});
    clock.advance(150);
    window.click({24, 20});
    const auto lines = log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a dblclick"), 1);
}

TEST_F(MouseRoutingTest, AThirdQuickPressStartsAfresh) {
    window.click({20, 20});
    window.click({20, 20});
    window.click({20, 20});
    window.click({20, 20});
    const auto lines = log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a dblclick"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a click"), 2);
}

TEST_F(MouseRoutingTest, TheWheelBubblesToTheParentsUntilOneHandlesIt) {
    std::vector<std::string> seen;
    const auto record = [&](bool takes) {
        return [&seen, takes](Control& c, kit::MouseWheelEvent& e) {
            seen.push_back(c.name() + " " + std::to_string(e.delta) + " at " + std::to_string(int(e.point.x)));
            e.handled = takes;
        };
    };
    form.root().onMouseWheel = record(false);
    inner.onMouseWheel = record(false);
    a.onMouseWheel = record(true);
    EXPECT_TRUE(window.wheel({70, 30}, -120));
    EXPECT_THAT(seen, ElementsAre("inner -120 at 10", "a -120 at 60"));

    seen.clear();
    a.onMouseWheel = record(false);
    EXPECT_FALSE(window.wheel({70, 30}, 240));
    EXPECT_THAT(seen, ElementsAre("inner 240 at 10", "a 240 at 60", "root 240 at 70"));
}

TEST_F(MouseRoutingTest, ADisabledControlGetsNoInputAndTheControlBehindDoes) {
    inner.setEnabled(false);
    window.click({70, 30});
    EXPECT_THAT(log.take(), ElementsAre("a enter", "a down 60,20", "a up 60,20", "a click"));
    a.setEnabled(false);
    window.move({20, 20});
    EXPECT_THAT(log.take(), ElementsAre("a leave"));
    EXPECT_FALSE(a.isMouseOver());
}

TEST_F(MouseRoutingTest, WithoutAutoCaptureMovesFollowTheMouseAndTheReleaseIsElsewhere) {
    a.setAutoCapture(false);
    window.press({20, 20});
    EXPECT_FALSE(window.hasMouseCapture());
    EXPECT_TRUE(a.isPressed());
    window.move({250, 20});
    window.release({250, 20});
    EXPECT_THAT(log.take(), ElementsAre("a enter", "a down 10,10", "a leave", "b enter", "b move 50,10", "b up 50,10"));
    EXPECT_FALSE(a.isPressed());
}

TEST_F(MouseRoutingTest, ACaptureTakenWithNoButtonDownLastsUntilReleased) {
    a.captureMouse();
    window.move({250, 20});
    window.click({250, 20});
    EXPECT_TRUE(a.isCaptured());
    a.releaseCapture();
    EXPECT_FALSE(window.hasMouseCapture());
    window.move({250, 20});
    EXPECT_THAT(log.take(), ElementsAre("a move 240,10", "a down 240,10", "a up 240,10", "b enter", "b move 50,10"));
}

// Every way a drag can end early: the dragging control hears captureLost once, is no longer
// pressed, the window lets the mouse go, and the late release clicks nothing.
TEST_F(MouseRoutingTest, ADragThatLosesTheCaptureAlwaysEnds) {
    struct Case {
        const char* name;
        bool dragInner; // else a, inner's parent
        std::function<void(MouseRoutingTest&)> interrupt;
        bool windowKeepsCapture; // another control of the form holds it now
    };
    const Case cases[] = {
        {"the platform takes the mouse", false, [](MouseRoutingTest& t) { t.window.loseCapture(); }, false},
        {"another control captures", false, [](MouseRoutingTest& t) { t.b.captureMouse(); }, true},
        {"the control is hidden", false, [](MouseRoutingTest& t) { t.a.setVisible(false); }, false},
        {"the control is disabled", false, [](MouseRoutingTest& t) { t.a.setEnabled(false); }, false},
        {"its parent is hidden", true, [](MouseRoutingTest& t) { t.a.setVisible(false); }, false},
        {"its parent is disabled", true, [](MouseRoutingTest& t) { t.a.setEnabled(false); }, false},
        {"the form is hidden", false, [](MouseRoutingTest& t) { t.form.hide(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.show();
        a.setVisible(true);
        a.setEnabled(true);
        Control& dragged = c.dragInner ? inner : a;
        window.press(dragged.localToAbsolute({5, 5}));
        window.move({150, 100});
        ASSERT_TRUE(dragged.isCaptured());
        log.take();

        c.interrupt(*this);
        const auto lines = log.take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), dragged.name() + " capturelost"), 1);
        EXPECT_FALSE(dragged.isPressed());
        EXPECT_FALSE(dragged.isCaptured());
        EXPECT_EQ(window.hasMouseCapture(), c.windowKeepsCapture);

        window.release(dragged.localToAbsolute({5, 5}));
        const auto after = log.take();
        EXPECT_EQ(std::count(after.begin(), after.end(), dragged.name() + " click"), 0);
        b.releaseCapture();
        clock.advance(1000);
    }
}

TEST_F(MouseRoutingTest, AnOrdinaryReleaseEndsTheCaptureWithoutCaptureLost) {
    window.press({20, 20});
    window.press({20, 20}, MouseButton::Right);
    window.release({20, 20});
    EXPECT_TRUE(a.isCaptured()); // the right button is still down
    window.release({20, 20}, MouseButton::Right);
    EXPECT_FALSE(a.isCaptured());
    const auto lines = log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a capturelost"), 0);
}

TEST_F(MouseRoutingTest, AControlFreedByItsOwnHandlerEndsTheRoutingQuietly) {
    struct Case {
        const char* name;
        std::function<void(Control&)> Control::*slot;
    };
    const Case cases[] = {{"click", &Control::onClick}, {"enter", &Control::onMouseEnter}, {"dblclick", &Control::onDblClick}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control& doomed = addControl("doomed", {10, 100, 110, 150});
        log.watch(doomed);
        doomed.*c.slot = [&](Control& self) { form.root().remove(self); };
        window.move({20, 120});
        window.click({20, 120});
        window.click({20, 120});
        EXPECT_EQ(form.input().hovered(), &form.root());
        EXPECT_EQ(form.input().pressed(), nullptr);
        EXPECT_EQ(form.input().capture(), nullptr);
        EXPECT_FALSE(window.hasMouseCapture());
        EXPECT_EQ(form.root().findChild("doomed"), nullptr);
        log.take();
        clock.advance(1000);
    }
}

TEST_F(MouseRoutingTest, TheCursorIsTheHoveredControlsOrItsParentsOrTheCapturingOnes) {
    a.setCursor(kit::Cursor::HandPoint);
    b.setCursor(kit::Cursor::Arrow);
    window.move({70, 30}); // inner: Default, so a's
    EXPECT_EQ(window.cursor(), kit::Cursor::HandPoint);
    window.move({250, 20});
    EXPECT_EQ(window.cursor(), kit::Cursor::Arrow);
    b.setCursor(kit::Cursor::Default);
    EXPECT_EQ(window.cursor(), kit::Cursor::Default);
    window.press({20, 20});
    window.move({250, 20}); // dragging a over b
    EXPECT_EQ(window.cursor(), kit::Cursor::HandPoint);
}

} // namespace
