#include "designer/win/PreviewWindowWin.h"

#include "designer/HostGeometry.h"
#include "designer/win/StillCapture.h"
#include "designer/win/VideoPreviewWin.h"
#include "designer/win/WebPreviewWin.h"
#include "kit/ui/Form.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Panel.h"
#include "kit/win32/Program.h"
#include "shared/KLang.h"
#include "shared/win/KSystem.h"

#include <cmath>

namespace DesignerWin {

namespace {

constexpr kit::SizeF kButtonSize{100, 30};
constexpr float kButtonGap = 10;

kit::Button& AddButton(kit::Control& panel, std::string_view name, std::string_view text) {
    const float vertical = (kPreviewTopPanelHeight - kButtonSize.height) / 2;
    return panel.addPlaced<kit::Button>({.name = name,
                                         .align = kit::Align::Left,
                                         .size = kButtonSize,
                                         .margins = {kButtonGap, vertical, 0, vertical},
                                         .text = text});
}

} // namespace

PreviewTopPanel BuildPreviewFrame(kit::Form& form, HWND owner, bool withPlayPause) {
    form.setKind(kit::FormKind::Borderless);
    form.setOwnerHandle(reinterpret_cast<kit::NativeHandle>(owner));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form.setBounds({work.left, work.top, work.right, work.bottom});
    PreviewTopPanel top;
    top.plTop = &form.root().addPlaced<kit::Panel>(
        {.name = "plTop", .align = kit::Align::Top, .size = {0, kPreviewTopPanelHeight}});
    top.btDone = &AddButton(*top.plTop, "btDone", KLang::lang("Done"));
    top.btDone->setModalResult(kit::ModalResult::OK);
    top.btPlay = &AddButton(*top.plTop, "btPlay", KLang::lang("Pause/Play"));
    top.btPlay->setVisible(withPlayPause);
    top.btCancel = &AddButton(*top.plTop, "btCancel", KLang::lang("Cancel"));
    top.btCancel->setModalResult(kit::ModalResult::Cancel);
    top.btCancel->setCancel(true);
    return top;
}

double ScreenScaleOf(HWND window) {
    return Win::KSystem::GetScreenScale(window, GetSystemMetrics(SM_CXSCREEN));
}

bool StoreFormStill(kit::Form& form, const kit::RectF& area, double scale, const std::string& file,
                    const kit::ImageCodec& codec) {
    const kit::Rect dips{static_cast<int>(std::lround(area.left)), static_cast<int>(std::lround(area.top)),
                         static_cast<int>(std::lround(area.right)),
                         static_cast<int>(std::lround(area.bottom))};
    return StoreWindowStill(reinterpret_cast<HWND>(form.window().handle()),
                            HostGeometry::ToPhysical(dips, form.scale()), scale, file, codec);
}

bool RunWebPreview(kit::win32::Program& program, const PreviewPlace& place, const std::string& pageFile) {
    TFrmWebPreview preview(program, place, pageFile);
    preview.ShowModal();
    return !preview.savedFn.empty();
}

bool RunVideoPreview(kit::win32::Program& program, const PreviewPlace& place, const std::string& videoFile) {
    TFrmVideoPreview preview(program, reinterpret_cast<HWND>(place.owner), videoFile);
    preview.ShowModal();
    return !preview.savedFn.empty();
}

} // namespace DesignerWin
