// What the setting windows of data sources are made with: the program's forms and dialogs, and
// the few window operations and system facts the portable form does not model.
#pragma once

#include <string>
#include <vector>

namespace kit {
class Dialogs;
class Form;
struct FormServices;
} // namespace kit

namespace uKdDataSource {

// Main thread only. The program's implementation works on the platform's window; tests record.
class SettingWindowPlacement {
public:
    virtual ~SettingWindowPlacement() = default;
    // A new window before it first shows: its edit boxes made real, centred on the screen.
    virtual void PrepareNew(kit::Form& form) = 0;
    // Into the topmost band and the foreground window.
    virtual void BringToFront(kit::Form& form) = 0;
    // The installed font families a font choice offers, the first one empty ("no family");
    // nothing where the program knows none.
    virtual std::vector<std::string> FontFamilies() { return {}; }
};

// Given to the sources through SceneRuntime::settingWindows; without it no setting window opens.
// Everything outlives the sources.
struct SettingWindowServices {
    kit::FormServices& forms;
    kit::Dialogs& dialogs;
    SettingWindowPlacement& placement;
};

} // namespace uKdDataSource
