// The engine's update check.
#include "engine/win/FrmLMVMain.h"

#include "engine/win/CheckUpdateWindow.h"
#include "shared/KLang.h"
#include "shared/ServiceHosts.h"

namespace Lumivo {

namespace {

constexpr UINT kSilentCheckDelayMs = 100;

} // namespace

void TfrmLMVMain::setUpUpdateCheck() {
    // The timer stops itself before the check, so each start of tmu gives one silent check, 100 ms
    // later.
    tmu.setInterval(kSilentCheckDelayMs);
    tmu.onTimer = [this] {
        tmu.stop();
        checkUpdate(true);
    };
}

void TfrmLMVMain::checkUpdate(bool silent) {
    if (isCloseing)
        return;
    // The window is made on the first check and kept; each check picks the Chinese or the
    // international update site by the interface language.
    if (!m_checkUpdate)
        m_checkUpdate = std::make_unique<CheckUpdateWindow>(m_kit, m_window);
    const ServiceHosts::Sites& sites = ServiceHosts::Current();
    m_checkUpdate->check(silent, KLang::isChineseLang() ? sites.updateCn : sites.updateIntl);
}

} // namespace Lumivo
