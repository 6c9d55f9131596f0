// The engine's preferences and about windows: made when not open, freed once closed, and
// translated with the engine's other windows.
#include "engine/win/FrmLMVMain.h"

#include "engine/FrmAboutFmx.h"
#include "engine/FrmPreferences.h"
#include "engine/win/PreferencesHostWin.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"

namespace Lumivo {

namespace {

void ShowInFront(kit::Form& form) {
    auto& native = kit::win32::FormWindow::of(form);
    native.restore();
    form.show();
    native.bringToFront();
    Win::KSystem::ForceForegroundWindow(native.hwnd());
}

// Frees the window once its closing is over, unless it was opened again meanwhile.
template <class Window> void FreeWhenClosed(kit::Dispatcher& dispatcher, std::unique_ptr<Window>& window) {
    window->onClosed = [&dispatcher, &window](Window&) {
        dispatcher.post([&window] {
            if (window && !window->form().isVisible())
                window.reset();
        });
    };
}

} // namespace

PreferencesHostWin& TfrmLMVMain::formsHost() {
    if (!m_formsHost)
        m_formsHost = std::make_unique<PreferencesHostWin>(
            PreferencesHostWin::Engine{[this](int style) { applyTaskbarStyle(style); },
                                       [this](bool on) { setPauseWhenFullscreen(on); },
                                       [this] { refreshLang(); }});
    return *m_formsHost;
}

void TfrmLMVMain::openPreferences() {
    if (isCloseing)
        return;
    Win::KSystem::ForceForegroundWindow(m_window);
    if (!FrmPreferences) {
        FrmPreferences = std::make_unique<TFrmPreferences>(m_kit.forms, formsHost());
        FreeWhenClosed(m_kit.forms.dispatcher, FrmPreferences);
        Win::KMonitor::SetFormPosCenterByMonitorIndex(0, kit::win32::FormWindow::of(FrmPreferences->form()).hwnd(),
                                                      true);
    }
    ShowInFront(FrmPreferences->form());
}

void TfrmLMVMain::openAbout() {
    if (isCloseing)
        return;
    if (!FrmAboutFmx) {
        FrmAboutFmx = std::make_unique<TFrmAboutFmx>(m_kit.forms, formsHost());
        FreeWhenClosed(m_kit.forms.dispatcher, FrmAboutFmx);
        kit::win32::attachNativeViews(FrmAboutFmx->form()); // the credits' memo
        kit::win32::FormWindow::of(FrmAboutFmx->form()).centreOnScreen();
    }
    ShowInFront(FrmAboutFmx->form());
}

void TfrmLMVMain::refreshPreferencesLang() {
    if (FrmPreferences)
        FrmPreferences->RefreshLang();
    if (FrmAboutFmx)
        FrmAboutFmx->RefreshLang();
}

void TfrmLMVMain::closePreferencesWindows() {
    if (FrmPreferences)
        FrmPreferences->form().hide();
    if (FrmAboutFmx)
        FrmAboutFmx->form().hide();
}

// The task-bar timer runs while a style is chosen; the accent is laid at once.
void TfrmLMVMain::applyTaskbarStyle(int style) {
    if (style > 0)
        tmTransTb.start();
    else
        tmTransTb.stop();
    applyTaskbarAccent();
}

// The watcher is started afresh (or only ended); with the option off, what it last reported no
// longer holds the themes, while a user's pause stays as it is.
void TfrmLMVMain::setPauseWhenFullscreen(bool on) {
    startWatcher();
    if (!on)
        m_pause.fullscreenPresent = false;
    applyPause();
}

} // namespace Lumivo
