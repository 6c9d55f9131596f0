#include "shared/KPath.h"
#include "shared/uCfg.h"
#include "shared/win/KRegistry.h"
#include "base/win/WideText.h"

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
