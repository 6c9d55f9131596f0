// What the preferences and about windows do outside themselves, on Windows: the settings store,
// the autorun value, the task bar, the browser, and the engine's own part (its task-bar timer,
// the fullscreen watcher with the pause, the language of its windows) through the callbacks it
// hands over.
#pragma once

#include "engine/FrmAboutFmx.h"
#include "engine/FrmPreferences.h"

#include <functional>
#include <string>
#include <string_view>

namespace Lumivo {

class PreferencesHostWin final : public PreferencesHost, public AboutHost {
public:
    // The engine's side; main thread.
    struct Engine {
        std::function<void(int style)> applyTaskbarStyle;
        std::function<void(bool on)> setPauseWhenFullscreen;
        std::function<void()> refreshAllLang;
    };
    explicit PreferencesHostWin(Engine engine) : m_engine(std::move(engine)) {}

    void WriteRootBool(std::string_view key, bool value) override;
    void WriteRootInt(std::string_view key, int value, int def) override;
    void WriteRootText(std::string_view key, std::string_view value, std::string_view def) override;
    void SaveSettings() override;
    void SetAutoRun(bool enable) override;
    void ApplyTaskbarStyle(int style) override { m_engine.applyTaskbarStyle(style); }
    void ResetTaskbarLook() override;
    void SetPauseWhenFullscreen(bool on) override { m_engine.setPauseWhenFullscreen(on); }
    void RefreshAllLang() override { m_engine.refreshAllLang(); }

    std::string AppVersion() override;
    void OpenURL(const std::string& address) override;

private:
    Engine m_engine;
};

} // namespace Lumivo
