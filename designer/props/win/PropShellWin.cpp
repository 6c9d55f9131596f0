// The property rows' shell on Windows.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "designer/props/win/PropShellWin.h"
#include "designer/FrmGenImgFromBg.h"
#include "kit/win32/NativeMenu.h"
#include "kit/win32/NativeViews.h"
#include "shared/KFiles.h"

namespace Tessary {

namespace {

// A non-modal painter: hidden when the user closes it, then reported closed from the dispatcher,
// so that its opener may destroy it without the form being inside its own close.
class MaskPainterWin final : public MaskPainterWindow {
public:
    MaskPainterWin(std::unique_ptr<TfrmGenImgFromBg> painter, kit::Dispatcher& dispatcher,
                   std::function<void(const PainterResult&)> onGenerated, std::function<void()> onClosed)
        : m_painter(std::move(painter)) {
        m_painter->OnGenratedFile = [onGenerated = std::move(onGenerated)](const std::string&,
                                                                           const std::string& fullPath, int posY,
                                                                           int posX) {
            onGenerated({fullPath, posX, posY});
        };
        m_painter->form().onCloseQuery = [this, &dispatcher, onClosed = std::move(onClosed)](kit::Form&,
                                                                                           kit::CloseQueryEvent& e) {
            if (e.canClose)
                dispatcher.post(m_life.token(), onClosed);
        };
    }

    void bringToFront() override {
        m_painter->form().show();
        SetForegroundWindow(reinterpret_cast<HWND>(m_painter->form().window().handle()));
    }

private:
    std::unique_ptr<TfrmGenImgFromBg> m_painter;
    kit::Liveness m_life; // the posted close report checks it: none reaches a gone opener
};

} // namespace

std::unique_ptr<TfrmGenImgFromBg> PropShellWin::MakePainter(const PainterRequest& request) {
    auto painter = std::make_unique<TfrmGenImgFromBg>(m_form.services(), m_painter.dialogs, m_painter.codec,
                                                      m_painter.timers, request.backgroundFile);
    kit::win32::attachNativeViews(painter->form());
    painter->form().setOwner(&m_form);
    painter->bmpSaveFilePath = request.saveFile;
    painter->fileName = request.fileName;
    painter->FormShow();
    return painter;
}

void PropShellWin::OpenWithShell(const std::string& path) {
    KFiles::OpenFile(path, true);
}

kit::MenuItem::Id PropShellWin::ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) {
    const Win::UniqueMenu native(kit::win32::buildNativeMenu(menu, kit::win32::MenuShape::Popup));
    const HWND owner = reinterpret_cast<HWND>(m_form.window().handle());
    if (!native || !owner)
        return 0;
    // In the foreground, so that a click elsewhere closes the menu.
    SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                         static_cast<int>(screen.x),
                                                         static_cast<int>(screen.y), 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

std::unique_ptr<MaskPainterWindow> PropShellWin::ShowMaskPainter(const PainterRequest& request,
                                                                 std::function<void(const PainterResult&)> onGenerated,
                                                                 std::function<void()> onClosed) {
    auto window = std::make_unique<MaskPainterWin>(MakePainter(request), m_form.services().dispatcher,
                                                   std::move(onGenerated), std::move(onClosed));
    window->bringToFront();
    return window;
}

std::optional<PainterResult> PropShellWin::ShowMaskPainterModal(const PainterRequest& request) {
    const std::unique_ptr<TfrmGenImgFromBg> painter = MakePainter(request);
    std::optional<PainterResult> written;
    painter->OnGenratedFile = [&written](const std::string&, const std::string& fullPath, int posY, int posX) {
        written = PainterResult{fullPath, posX, posY};
    };
    if (painter->form().showModal() != kit::ModalResult::OK)
        return std::nullopt;
    return written;
}

} // namespace Tessary
