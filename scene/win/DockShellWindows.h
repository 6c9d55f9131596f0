// The dock bar's shell pieces on Windows: the shell's icons and links, the monitor's work area,
// and the caption and drag windows, layered forms in the topmost band that clicks pass through.
#pragma once

#include "scene/elements/DockShell.h"
#include "scene/elements/uFrmDragIcon.h"

#include <memory>

namespace kit {
class Form;
struct FormServices;
} // namespace kit

namespace scene::win {

// Main thread, under COM (the shell's icons and links need it). Each window is made when first
// shown and kept until the shell goes.
class DockShellWindows final : public uKDControls::TDockShell {
public:
    explicit DockShellWindows(kit::FormServices& forms);
    ~DockShellWindows() override;
    DockShellWindows(const DockShellWindows&) = delete;
    DockShellWindows& operator=(const DockShellWindows&) = delete;

    kit::Bitmap IconOf(std::string_view path, int size) override;
    TKShortcut PathInfo(std::string_view path) override;
    // The monitor that shows most of the window.
    uKDControls::TDockScreen ScreenOf(std::uintptr_t window) override;

    void ShowCaption(std::string_view text, const kit::Rect& bounds) override;
    void HideCaption() override;
    void ShowDragPicture(const kit::Bitmap& picture, const kit::Rect& bounds) override;
    void MoveDragPicture(const kit::Rect& bounds, bool removing) override;
    void HideDragPicture() override;

    // The windows as they are now; nullptr before they were first shown.
    kit::Form* captionWindow() const;
    kit::Form* dragWindow() const;

private:
    class CaptionWindow;

    kit::FormServices& m_forms;
    std::unique_ptr<CaptionWindow> m_caption;
    std::unique_ptr<uFrmDragIcon::TFrmDragIcon> m_drag;
};

} // namespace scene::win
