// The engine: a tray program that plays a theme on every monitor behind the desktop icons. One
// instance per session; a second start ends at once unless it is the engine reloading itself.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/win/FrmLMVMain.h"
#include "shared/KPath.h"
#include "shared/ProgramClasses.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/Program.h"
#include "kit/win32/ResourcePictures.h"
#include "shared/win/ChildJob.h"
#include "shared/win/KMonitor.h"
#include "shared/win/Program.h"
#include "base/win/UniqueHandle.h"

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

    // The kit made real, outliving what uses it (kit/Kit.h); OLE for the manager's search edit (its
    // clipboard) and gallery browser.
    const auto program = kit::win32::Program::create(kit::win32::Ole::On);
    if (!program)
        return 1;
    uKdSimpleImage::SetProgramImageCodec(&program->codec());
    kit::win32::addResourcePictures(kit::Pictures::shared(), program->codec()); // the buttons' glyphs

    const auto form = Lumivo::TfrmLMVMain::create(
        instance, arguments, {program->services(), program->timers(), program->dialogs()});
    if (!form)
        return 1;
    return kit::win32::runMainLoop();
}
