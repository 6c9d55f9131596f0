// The preferences window: edits the "Root" options of settings.ini and applies them at once. The
// form is portable, on the kit; what lies outside it (the settings store, the autorun value, the
// task bar, the fullscreen watcher, the engine's other windows) comes from a PreferencesHost,
// which the engine implements on Windows and tests script.
#pragma once

#include "kit/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lumivo {

// The three choices of the task-bar style, by their index.
enum class TaskbarStyle : int { Disable = 0, Translucent = 1, AeroBlur = 2 };

// Main thread.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    // The "Root" section of settings.ini: a text or number equal to def removes the key,
    // a Boolean is always written. Nothing is saved until SaveSettings.
    virtual void WriteRootBool(std::string_view key, bool value) = 0;
    virtual void WriteRootInt(std::string_view key, int value, int def) = 0;
    virtual void WriteRootText(std::string_view key, std::string_view value, std::string_view def) = 0;
    virtual void SaveSettings() = 0;
    // Writes or removes the engine's autorun value.
    virtual void SetAutoRun(bool enable) = 0;
    // The task bar follows the style from now on (TaskbarStyle's index), at once.
    virtual void ApplyTaskbarStyle(int style) = 0;
    // Gives the task bar its own look again after a style has been laid over it.
    virtual void ResetTaskbarLook() = 0;
    // Restarts the fullscreen watcher when the option is on, ends it when off; the pause follows.
    virtual void SetPauseWhenFullscreen(bool on) = 0;
    // Translates every window of the engine and its tray menu again.
    virtual void RefreshAllLang() = 0;
};

class TFrmPreferences {
public:
    // Fills the controls from the options in use. The host outlives the form.
    TFrmPreferences(kit::FormServices& services, PreferencesHost& host);
    ~TFrmPreferences();
    TFrmPreferences(const TFrmPreferences&) = delete;
    TFrmPreferences& operator=(const TFrmPreferences&) = delete;

    kit::Form& form() { return *m_form; }

    // Translates the window's texts; the choice of task-bar style is kept.
    void RefreshLang();
    // "Apply": takes the options from the controls, applies them and stores every one of them.
    void btApplyClick();
    // "OK": applies, then closes.
    void btOKClick();
    // "Cancel": closes; the options stay as they were.
    void btCancelClick();

    // After the window closed; the handler may free the form only later (a post).
    std::function<void(TFrmPreferences&)> onClosed;

    // The language code when the window opened.
    const std::string& oldLangName() const { return m_oldLangName; }

private:
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
    std::string m_oldLangName;
};

} // namespace Lumivo
