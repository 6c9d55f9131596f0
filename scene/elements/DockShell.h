// What the dock bar asks of the desktop shell: the pictures of targets, what a dropped path stands
// for, the screen its window is on, and the two small windows it shows in front of everything (the
// hovered icon's name and the picture that follows the mouse while an icon is dragged). The
// Windows program gives the real ones (scene/win/DockShellWindows.h); tests record.
#pragma once

#include "shared/TKShortcut.h"

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <cstdint>
#include <string_view>

namespace uKDControls {

// Screen pixels.
struct TDockScreen {
    int width = 0; // 0: not known
    kit::Rect workArea;
};

// Main thread only; outlives the docks that use it. Bounds are screen pixels.
class TDockShell {
public:
    virtual ~TDockShell() = default;

    // The shell's picture of the target at size x size pixels, its icon only; empty when it has
    // none.
    virtual kit::Bitmap IconOf(std::string_view path, int size) = 0;
    // What a dropped path stands for: a link's target and fields, another file's name and path.
    virtual TKShortcut PathInfo(std::string_view path) = 0;
    // The screen showing the window (an HWND value; the primary screen for 0).
    virtual TDockScreen ScreenOf(std::uintptr_t window) = 0;

    // The caption window with the text, at bounds, in front; clicks pass through it.
    virtual void ShowCaption(std::string_view text, const kit::Rect& bounds) = 0;
    virtual void HideCaption() = 0;
    // The drag window with the picture at bounds, in front; clicks pass through it. Moving it
    // shows it again where it went, with the removal sign while removing.
    virtual void ShowDragPicture(const kit::Bitmap& picture, const kit::Rect& bounds) = 0;
    virtual void MoveDragPicture(const kit::Rect& bounds, bool removing) = 0;
    // Hides it and lets its picture go.
    virtual void HideDragPicture() = 0;
};

// The shell of the docks that were given none; the program sets it (not owned, outlives the
// docks). Without one, targets have no pictures, a dropped path is a plain file, the screen is
// not known and no window shows.
void SetProgramDockShell(TDockShell* shell);
TDockShell& ProgramDockShell();

} // namespace uKDControls
