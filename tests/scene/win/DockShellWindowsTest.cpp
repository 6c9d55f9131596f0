// The dock's windows on Windows: the caption and the drag picture are real layered windows in the
// topmost band that clicks pass through, where the dock asks for them, gone when it is done.
#include <windows.h>

#include "kit/ui/Form.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Text.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "scene/win/DockShellWindows.h"

#include <gtest/gtest.h>

namespace {

kit::Rect windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// True only when all three extended styles are set together: layered, click-through and topmost.
// Masking with the three flags and comparing with all of them makes a window that lacks any one of
// them, say WS_EX_TRANSPARENT, fail the check.
bool floatsInFront(HWND window) {
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const DWORD floating = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
    return (ex & floating) == floating;
}

// The window's screen rectangle as a kit::Rect in left, top, right, bottom order, so it compares
// directly with the rectangles the test hands to the dock's windows; if GetWindowRect fails, the
// zeroed RECT gives an all-zero rectangle.
TEST(DockShellWindowsTest, TheCaptionAndTheDragPictureFloatInFrontWhereTheDockAsks) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    scene::win::DockShellWindows shell(program->services());
    EXPECT_EQ(shell.captionWindow(), nullptr) << "made when first shown";

    shell.ShowCaption("Notepad", {100, 200, 400, 234});
    kit::Form& caption = *shell.captionWindow();
    const HWND captionWindow = kit::win32::FormWindow::of(caption).hwnd();
    EXPECT_TRUE(IsWindowVisible(captionWindow));
    EXPECT_TRUE(floatsInFront(captionWindow));
    // The window lands exactly on the requested screen rectangle, 300 by 34 here, with nothing
    // added around it.
    EXPECT_EQ(windowRect(captionWindow), (kit::Rect{100, 200, 400, 234}));
    EXPECT_EQ(caption.windowClass(), "FMTFrmIconCap");
    EXPECT_EQ(static_cast<kit::Text*>(caption.root().findChild("txt"))->text(), "Notepad");
    shell.HideCaption();
    EXPECT_FALSE(IsWindowVisible(captionWindow));

    shell.ShowDragPicture(kit::Bitmap(64, 64), {10, 20, 74, 84});
    kit::Form& drag = *shell.dragWindow();
    const HWND dragWindow = kit::win32::FormWindow::of(drag).hwnd();
    // Looked up once, before the move, so the same control is seen hidden after ShowDragPicture
    // and then shown after MoveDragPicture is passed true.
    kit::Control& removal = *drag.root().findChild("imgRemove");
    EXPECT_TRUE(IsWindowVisible(dragWindow));
    EXPECT_TRUE(floatsInFront(dragWindow));
    EXPECT_EQ(windowRect(dragWindow), (kit::Rect{10, 20, 74, 84}));
    EXPECT_FALSE(removal.isVisible());
    shell.MoveDragPicture({300, 400, 364, 464}, true);
    EXPECT_EQ(windowRect(dragWindow), (kit::Rect{300, 400, 364, 464}));
    EXPECT_TRUE(removal.isVisible());
    shell.HideDragPicture();
    EXPECT_FALSE(IsWindowVisible(dragWindow));
    EXPECT_EQ(static_cast<kit::Image*>(drag.root().findChild("img"))->bitmap(), nullptr) << "its picture let go";
}

} // namespace
