/*
 * Checks that a kit::NativeHost attached to a form through HostWindowView takes another program's
 * window into a container child of the form window, keeps that container at the host's bounds,
 * enabled state and visibility, and gives the window back when the host is destroyed. The window's
 * style and screen rectangle are recorded before hosting. The host lives in an inner block, so
 * leaving that block is what gives the window back.
 */
#include "tests/kit/win/NativeForm.h"
#include "tests/shared/win/RecorderFixture.h"
#include "kit/ui/NativeHost.h"
#include "kit/win32/HostWindowView.h"

#include <gtest/gtest.h>

namespace {

using kit::NativeHandle;
using kit::win32::HostWindowView;
using nativetest::eventually;

// Screen coordinates let the hosted window and its container be compared even though they have
// different parents.
kit::Rect screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// One test: taking in another program's window and giving it back can block for seconds under Wine.
TEST(HostWindowViewTest, AnotherProgramsWindowIsHeldAtTheBoundsFollowsAndIsGivenBack) {
    RecorderFixture::RecorderFolder folder;
    RecorderFixture::RecorderProcess program(folder.place("Renderer.exe", {{"title", "hosted"}}));
    const HWND hosted = program.waitWindow();
    ASSERT_NE(hosted, nullptr);
    const auto styleBefore = GetWindowLongPtrW(hosted, GWL_STYLE);
    const kit::Rect rectBefore = screenRect(hosted);

    nativetest::NativeForm fixture;
    {
        kit::NativeHost host;
        host.setBounds({20, 30, 220, 180});
        fixture.form.root().attach(host);
        HostWindowView& view = HostWindowView::attach(fixture.form, host);
        host.setHosted(reinterpret_cast<NativeHandle>(hosted));
        const HWND container = view.handle();
        EXPECT_EQ(GetAncestor(hosted, GA_PARENT), container);
        EXPECT_EQ(GetAncestor(container, GA_PARENT), fixture.window());
        EXPECT_TRUE(GetWindowLongPtrW(hosted, GWL_STYLE) & WS_CHILD);
        EXPECT_EQ(fixture.childRect(container), (kit::Rect{20, 30, 220, 180}));
        // The other program moves its own window when it gets to it, so this polls instead of
        // checking once.
        EXPECT_TRUE(eventually([&] { return screenRect(hosted) == screenRect(container); }))
            << "the hosted window fills the container";

        host.setBounds({50, 40, 350, 140});
        // Host changes reach the container only when the form paints, and place() runs that paint.
        fixture.place();
        EXPECT_EQ(fixture.childRect(container), (kit::Rect{50, 40, 350, 140}));
        EXPECT_TRUE(eventually([&] { return screenRect(hosted) == screenRect(container); }));

        host.setEnabled(false);
        fixture.place();
        EXPECT_FALSE(IsWindowEnabled(container));
        host.setVisible(false);
        fixture.place();
        EXPECT_FALSE(IsWindowVisible(container));
    }
    // The host went: the window is the program's own top-level window again, where it was.
    EXPECT_EQ(GetAncestor(hosted, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindowLongPtrW(hosted, GWL_STYLE) & (WS_CHILD | WS_CAPTION), styleBefore & (WS_CHILD | WS_CAPTION));
    EXPECT_TRUE(eventually([&] { return screenRect(hosted) == rectBefore; }));
    // Giving the window back must not end its program.
    EXPECT_TRUE(program.running());
}

} // namespace
