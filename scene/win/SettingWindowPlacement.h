// The setting windows' placement on the Windows backend: their edit boxes as native edits,
// centred on the primary screen, then topmost and in the foreground; the system's font families.
#pragma once

#include "scene/sources/SettingWindows.h"

namespace scene::win {

// For forms made through the program's FormWindowFactory.
class FormWindowSettingPlacement final : public uKdDataSource::SettingWindowPlacement {
public:
    void PrepareNew(kit::Form& form) override;
    void BringToFront(kit::Form& form) override;
    std::vector<std::string> FontFamilies() override;
};

} // namespace scene::win
