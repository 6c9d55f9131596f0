#include "scene/win/SettingWindowPlacement.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "shared/win/KFont.h"

namespace scene::win {

void FormWindowSettingPlacement::PrepareNew(kit::Form& form) {
    kit::win32::attachNativeViews(form);
    kit::win32::FormWindow::of(form).centreOnScreen();
}

void FormWindowSettingPlacement::BringToFront(kit::Form& form) {
    auto& window = kit::win32::FormWindow::of(form);
    window.setTopmost(true);
    window.activate();
}

std::vector<std::string> FormWindowSettingPlacement::FontFamilies() {
    return Win::KFont::UpdateSysFontList();
}

} // namespace scene::win
