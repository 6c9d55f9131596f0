// A scene runtime whose data sources open their setting windows on the real Windows backend, a
// theme folder for their pictures, and the picture of such a window as it stands on the screen.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Form.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/SettingWindows.h"
#include "scene/sources/uKdDataSource.h"
#include "scene/win/SettingWindowPlacement.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "shared/uKdSimpleImage.h"
#include "tests/shared/TempFolder.h"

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

// A theme folder for setting pages with pictures: the current root while it lives, its config.ini
// open, and pictures loaded with the program's codec; each put back when it goes.
class PictureTheme {
public:
    explicit PictureTheme(kit::win32::Program& program) : m_program(program) {
        uKdSimpleImage::SetProgramImageCodec(&program.codec());
        KPath::curRootPath = folder.path() + "\\";
        KConfigIni::Initconfig(folder / "config.ini");
    }
    ~PictureTheme() {
        KConfigIni::Closeconfig();
        KPath::curRootPath = m_savedRoot;
        uKdSimpleImage::SetProgramImageCodec(nullptr);
    }
    PictureTheme(const PictureTheme&) = delete;
    PictureTheme& operator=(const PictureTheme&) = delete;

    // Writes the bitmap as a PNG file of the folder; false when it cannot.
    bool AddPicture(const std::string& name, const kit::Bitmap& bitmap) {
        const auto png = m_program.codec().encode(bitmap, kit::ImageFormat::Png, 100);
        return png.bytes &&
               FileIO::WriteBytesAtomic(folder / name, std::string(png.bytes->begin(), png.bytes->end()));
    }

    TempFolder folder;

private:
    kit::win32::Program& m_program; // not owned
    const std::string m_savedRoot = KPath::curRootPath;
};

// Asks the source for its setting window and paints it once shown: the window's form, or nullptr
// when none opened.
inline kit::Form* ShowSettingWindow(kit::win32::Program& program, uKdDataSource::TkdDataSource& source) {
    if (!source.Cmd("ShowSetting") || !source.FrmSetting())
        return nullptr;
    kit::Form& form = source.FrmSetting()->form();
    program.dispatcher().waitPumping(400);
    kit::win32::FormWindow::of(form).paintNow();
    return &form;
}

// The form's client area as the screen shows it, saved as a PNG file (folders made as needed).
inline void SaveScreenPicture(const kit::Form& form, const std::string& file) {
    const kit::Rect client = form.clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    EXPECT_TRUE(shot.savePng(file));
}

} // namespace SettingWindowFixture
