// The theme manager made in the test's own process on the real Windows backend, as the engine
// makes it: the kit's services, the engine's parts the host borrows, and the picture of its window.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmLMVMain.h"
#include "GalleryUploadWindow.h"
#include "ManagerWindow.h"
#include "win/DibSurface.h"
#include "win/GdiplusSession.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/FormWindowFactory.h"
#include "kit/win32/GdiText.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/MessageDispatcher.h"
#include "kit/win32/PerformanceClock.h"
#include "kit/win32/SystemDialogs.h"
#include "kit/win32/SystemTimerService.h"

#include "../../shared/TempFolder.h"
#include "../../shared/win/FakeServices.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

class ManagerWindowTest : public ::testing::Test {
protected:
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

    const Win::GdiplusSession gdiplus;
    const kit::win32::GdiplusCodec codec;
    const kit::win32::PerformanceClock clock;
    const std::unique_ptr<kit::win32::MessageDispatcher> dispatcher = kit::win32::MessageDispatcher::create(clock);
    const std::unique_ptr<kit::win32::SystemTimerService> timers = kit::win32::SystemTimerService::create();
    const kit::win32::GdiText text;
    kit::win32::FormWindowFactory windows{text, &text};
    kit::FormServices services{windows, clock, *dispatcher, kit::win32::systemInputSettings()};
    kit::win32::SystemDialogs dialogs;
    Lumivo::KitServices kit{services, *timers, dialogs};
    Lumivo::ThemePlayer player{nullptr, {[] {}, [] {}, {}}};
    TempFolder root;
    // The gallery is the loopback web services when the test runs inside them, else a closed port:
    // a test never reaches the real site. Uploads work below root.
    Lumivo::GalleryUploadWindow upload{services, FakeServices::SiteOrClosed("service"), root.path() + "\\"};
    Win::StoppedDownloads stoppedDownloads;
};
