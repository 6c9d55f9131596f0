/*
 * Carries out the property rows' platform requests on Windows: a path goes to KSystem's
 * OpenPathThread, and a kit menu is built as a native pop-up and tracked over the window given to
 * setOwner, which must be set first.
 */
#include "designer/win/PropShellWin.h"

#include "base/win/UniqueHandle.h"
#include "kit/win32/NativeMenu.h"
#include "shared/win/KSystem.h"

namespace DesignerWin {

void PropShellWin::OpenWithShell(const std::string& path) {
    Win::KSystem::OpenPathThread(path, SW_SHOWNORMAL);
}

kit::MenuItem::Id PropShellWin::ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) {
    const Win::UniqueMenu native(kit::win32::buildNativeMenu(menu, kit::win32::MenuShape::Popup));
    // When the native menu cannot be built the result is 0, the same id TrackPopupMenu returns
    // with TPM_RETURNCMD when nothing is chosen.
    if (!native)
        return 0;
    // In the foreground, so that a click elsewhere closes the menu.
    SetForegroundWindow(m_owner);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(native.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                         static_cast<int>(screen.x), static_cast<int>(screen.y),
                                                         0, m_owner, nullptr));
    // An empty message to the owner after tracking ends lets the next pop-up close normally when
    // the user clicks elsewhere.
    PostMessageW(m_owner, WM_NULL, 0, 0);
    return chosen;
}

std::unique_ptr<Tessary::MaskPainterWindow> PropShellWin::ShowMaskPainter(
    const Tessary::PainterRequest&, std::function<void(const Tessary::PainterResult&)>, std::function<void()>) {
    return nullptr;
}

std::optional<Tessary::PainterResult> PropShellWin::ShowMaskPainterModal(const Tessary::PainterRequest&) {
    return std::nullopt;
}

} // namespace DesignerWin
