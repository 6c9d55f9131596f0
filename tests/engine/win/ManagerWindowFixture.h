// The theme manager made in the test's own process on the real Windows backend, as the engine
// makes it: the kit's services, the engine's parts the host borrows, and the picture of its window.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/win/FrmLMVMain.h"
#include "workshop/win/GalleryUploadWindow.h"
#include "engine/manager/win/ManagerWindow.h"
#include "base/win/DibSurface.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "kit/win32/ResourcePictures.h"

#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

class ManagerWindowTest : public ::testing::Test {
protected:
    // The buttons' glyphs, linked into the test program as into the engine.
    ManagerWindowTest() { kit::win32::addResourcePictures(kit::Pictures::shared(), codec); }

    Lumivo::ManagerHostWin::Engine engine() {
        return {player, [](std::function<void()> command) { command(); }, [] {}, [] {}, upload, stoppedDownloads};
    }

    // The control of that name in the manager's window.
    static kit::Control* Find(Lumivo::ManagerWindow& manager, std::string_view name) {
        return manager.manager().form().root().findDescendant(name);
    }

    // From the screen, not the back buffer: the edits and the browser are windows of their own over it.
    static bool SavePicture(Lumivo::ManagerWindow& manager, const char* file) {
        kit::Form& form = manager.manager().form();
        kit::win32::FormWindow::of(form).paintNow();
        const kit::Rect client = form.clientRect();
        Win::DibSurface shot(client.width(), client.height());
        if (!shot.captureScreen(client.left, client.top))
            return false;
        std::filesystem::create_directories("test-output");
        return shot.savePng(std::string("test-output/") + file);
    }

    const std::unique_ptr<kit::win32::Program> program = kit::win32::Program::create(kit::win32::Ole::Off);
    const kit::win32::GdiplusCodec& codec = program->codec();
    kit::win32::MessageDispatcher& dispatcher = program->dispatcher();
    kit::FormServices& services = program->services();
    kit::win32::SystemDialogs& dialogs = program->dialogs();
    Lumivo::KitServices kit{services, program->timers(), dialogs};
    Lumivo::ThemePlayer player{nullptr, {[] {}, [] {}, {}}};
    TempFolder root;
    // The gallery is the loopback web services when the test runs inside them, else a closed port:
    // a test never reaches the real site. Uploads work below root.
    Lumivo::GalleryUploadWindow upload{services, FakeServices::SiteOrClosed("service"), root.path() + "\\"};
    Win::StoppedDownloads stoppedDownloads;
};
