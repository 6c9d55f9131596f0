// The property rows' platform side on Windows: the shell's "open", pop-up menus over the designer's
// window. The mask painter is not built yet: asked for, it opens nothing.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/props/PropServices.h"

namespace DesignerWin {

class PropShellWin final : public Tessary::PropShell {
public:
    // The window the menus belong to (the designer's main window).
    void setOwner(HWND owner) { m_owner = owner; }

    void OpenWithShell(const std::string& path) override;
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) override;
    std::unique_ptr<Tessary::MaskPainterWindow> ShowMaskPainter(const Tessary::PainterRequest& request,
                                                                std::function<void(const Tessary::PainterResult&)> onGenerated,
                                                                std::function<void()> onClosed) override;
    std::optional<Tessary::PainterResult> ShowMaskPainterModal(const Tessary::PainterRequest& request) override;

private:
    HWND m_owner = nullptr;
};

} // namespace DesignerWin
