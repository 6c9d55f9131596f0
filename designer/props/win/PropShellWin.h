// The property rows' shell on Windows: files opened by the shell, pop-up menus tracked over the
// form's window, and the mask painter owned by that window.
#pragma once

#include "designer/props/PropServices.h"
#include "kit/ui/Form.h"

namespace Tessary {

class TfrmGenImgFromBg;

// What the mask painter needs beside the form's services; all outlive the shell.
struct MaskPainterServices {
    kit::Dialogs& dialogs;
    const kit::ImageCodec& codec;
    kit::TimerService& timers;
};

class PropShellWin final : public PropShell {
public:
    // The form owns the menus and the painters; it outlives this.
    PropShellWin(kit::Form& form, MaskPainterServices painter) : m_form(form), m_painter(painter) {}

    void OpenWithShell(const std::string& path) override;
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) override;
    std::unique_ptr<MaskPainterWindow> ShowMaskPainter(const PainterRequest& request,
                                                       std::function<void(const PainterResult&)> onGenerated,
                                                       std::function<void()> onClosed) override;
    std::optional<PainterResult> ShowMaskPainterModal(const PainterRequest& request) override;

private:
    // Made owned by the form, with an earlier result at the request's file loaded back.
    std::unique_ptr<TfrmGenImgFromBg> MakePainter(const PainterRequest& request);

    kit::Form& m_form; // not owned
    MaskPainterServices m_painter;
};

} // namespace Tessary
