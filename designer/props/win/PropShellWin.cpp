// The property rows' shell on Windows.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "designer/props/win/PropShellWin.h"
#include "kit/win32/NativeMenu.h"
#include "shared/KFiles.h"

namespace Tessary {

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

std::unique_ptr<MaskPainterWindow> PropShellWin::ShowMaskPainter(const PainterRequest&,
                                                                 std::function<void(const PainterResult&)>,
                                                                 std::function<void()>) {
    return nullptr;
}

std::optional<PainterResult> PropShellWin::ShowMaskPainterModal(const PainterRequest&) {
    return std::nullopt;
}

} // namespace Tessary
