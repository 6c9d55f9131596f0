#include "KPath.h"
#include "uCfg.h"
#include "win/KRegistry.h"
#include "win/WideText.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

namespace uCfg {

void OpenHomePage() {
    ShellExecuteW(nullptr, L"open", Win::toWide(GetHomePageURL()).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ApplyAutoRun(bool enable) {
    Win::KRegistry::RegAutoRun("Lumivo", KPath::AppExeFilePath, enable);
}

} // namespace uCfg
