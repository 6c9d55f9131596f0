// The property rows' shell on Windows: files opened by the shell and pop-up menus tracked over
// the form's window. The mask painter is not part of it yet: its requests open nothing.
#pragma once

#include "designer/props/PropServices.h"
#include "kit/ui/Form.h"

namespace Tessary {

class PropShellWin final : public PropShell {
public:
    // The form owns the menus; it outlives this.
    explicit PropShellWin(kit::Form& form) : m_form(form) {}

    void OpenWithShell(const std::string& path) override;
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) override;
    std::unique_ptr<MaskPainterWindow> ShowMaskPainter(const PainterRequest& request,
                                                       std::function<void(const PainterResult&)> onGenerated,
                                                       std::function<void()> onClosed) override;
    std::optional<PainterResult> ShowMaskPainterModal(const PainterRequest& request) override;

private:
    kit::Form& m_form; // not owned
};

} // namespace Tessary
