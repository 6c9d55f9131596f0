// A scene runtime whose data sources open their setting windows on the real Windows backend, and
// the picture of such a window as it stands on the screen.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/ui/Form.h"
#include "kit/win32/Program.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/sources/SettingWindows.h"
#include "scene/win/SettingWindowPlacement.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace SettingWindowFixture {

// Sources made on runtime() open their setting windows with the program's forms and dialogs.
struct SettingWindowRuntime {
    explicit SettingWindowRuntime(kit::win32::Program& program)
        : animations(program.timers(), program.clock()),
          owner(program.clock(), program.timers(), program.dispatcher(), animations),
          services{program.services(), program.dialogs(), placement} {
        owner.runtime().settingWindows = &services;
    }
    scene::SceneRuntime& runtime() { return owner.runtime(); }

    kit::AnimationDriver animations;
    scene::SceneRuntimeOwner owner;
    scene::win::FormWindowSettingPlacement placement;
    const uKdDataSource::SettingWindowServices services;
};

// The form's client area as the screen shows it, saved as a PNG file (folders made as needed).
inline void SaveScreenPicture(const kit::Form& form, const std::string& file) {
    const kit::Rect client = form.clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    EXPECT_TRUE(shot.savePng(file));
}

} // namespace SettingWindowFixture
