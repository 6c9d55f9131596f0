#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "workshop/win/SubmitHostWin.h"
#include "shared/win/KSystem.h"
#include "base/win/WideText.h"

namespace Lumivo {

// The system makes the file empty under a name of its own in the temporary folder, so two
// submissions never share one.
std::string SubmitHostWin::NewTempFileName() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t file[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"lmv", 0, file) == 0) {
        KDebug::klog("GetTempFileNameW: " + Win::lastErrorText());
        return {};
    }
    return Win::fromWide(file);
}

// Outside the engine's job: a submission the user started goes on when the engine ends.
void SubmitHostWin::StartProgram(const std::string& program, const std::string& parameters) {
    Win::KSystem::RunExe(program, parameters, SW_SHOWNORMAL);
}

void SubmitHostWin::OpenFolder(const std::string& folder) {
    Win::KSystem::OpenPathThread(folder, SW_SHOWNORMAL);
}

} // namespace Lumivo
