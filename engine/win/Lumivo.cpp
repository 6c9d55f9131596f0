// The engine: a tray program that plays a theme on every monitor behind the desktop icons. One
// instance per session; a second start ends at once unless it is the engine reloading itself.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmLMVMain.h"
#include "KPath.h"
#include "ProgramClasses.h"
#include "uCfg.h"
#include "uKdSimpleImage.h"
#include "kit/win32/DropTarget.h"
#include "kit/win32/FormWindowFactory.h"
#include "kit/win32/GdiText.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/MessageDispatcher.h"
#include "kit/win32/PerformanceClock.h"
#include "kit/win32/ResourcePictures.h"
#include "kit/win32/SystemDialogs.h"
#include "kit/win32/SystemTimerService.h"
#include "win/ChildJob.h"
#include "win/GdiplusSession.h"
#include "win/KMonitor.h"
#include "win/Program.h"
#include "win/UniqueHandle.h"

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const auto arguments = Win::Program::Arguments();
    // Held, never released, until the process ends.
    const Win::UniqueKernelHandle mutex(CreateMutexW(nullptr, TRUE, L"LumivoMutexFlag"));
    const bool anotherInstance = GetLastError() == ERROR_ALREADY_EXISTS;
    if (anotherInstance && (arguments.empty() || arguments.front() != "reload"))
        return 0;

    // The host, the renderers and the helpers end with this process, however it ends.
    Win::ChildJob::Create();
    KPath::InitSysPath();
    uCfg::InitAppVar(uCfg::Program::Engine);
    ProgramClasses::RegisterSharedControls();
    Win::KMonitor::SetCurMonitor(0);

    // The kit made real, each object outliving what uses it (kit/Kit.h).
    const kit::win32::OleSession ole; // the manager's search edit (its clipboard) and gallery browser
    const Win::GdiplusSession gdiplus;
    const kit::win32::PerformanceClock clock;
    const auto dispatcher = kit::win32::MessageDispatcher::create(clock);
    const auto timers = kit::win32::SystemTimerService::create();
    if (!dispatcher || !timers)
        return 1;
    const kit::win32::GdiText text;
    kit::win32::FormWindowFactory windows(text, &text);
    kit::FormServices services{windows, clock, *dispatcher, kit::win32::systemInputSettings()};
    kit::win32::SystemDialogs dialogs;
    const kit::win32::GdiplusCodec codec;
    uKdSimpleImage::SetProgramImageCodec(&codec);
    kit::win32::addResourcePictures(kit::Pictures::shared(), codec); // the buttons' glyphs

    const auto form = Lumivo::TfrmLMVMain::create(instance, arguments, {services, *timers, dialogs});
    if (!form)
        return 1;
    return kit::win32::runMainLoop();
}
