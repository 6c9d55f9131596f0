// The shortcut source: a launcher holding one target (a program, file, folder or system command
// word) whose properties it publishes as labels and which it opens on "Open".
#pragma once

#include "scene/sources/SysProbes.h"
#include "scene/sources/uKdDataSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace uKdShortcutData {

using uKdDataSource::TkdDataSource;

// Main thread only. Never refreshes by itself (its timer stays off): its labels (Path, Icon,
// ShowCmd, Title, HotKey, Param, Directory) are published when loading ends, when Path, Title or
// Icon change, and on "UpdateData".
class TkdShortcutData : public TkdDataSource {
public:
    static constexpr int kDefaultShowCmd = 1;

    TkdShortcutData(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    ~TkdShortcutData() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Path, Title and Icon publish at once when they change. Path and Icon may be relative to
    // the theme's folder.
    const std::string& Path() const { return FPath; }
    void SetPath(std::string_view value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string_view value);
    const std::string& Icon() const { return FIcon; }
    void SetIcon(std::string_view value);
    const std::string& Param() const { return FParam; }
    void SetParam(std::string_view value) { FParam = value; }
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(std::string_view value) { FDirectory = value; }
    // A show command: 0 hidden, 1 normal, 2 minimised, 3 maximised.
    int Showcmd() const { return Fshowcmd; }
    void SetShowcmd(int value) { Fshowcmd = value; }
    int HotKey() const { return FHotkey; }
    void SetHotKey(int value) { FHotkey = value; }
    bool Running() const { return FRunning; }
    void SetRunning(bool value) { FRunning = value; }

    // Always enabled; the timer stays off whatever is asked.
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool value) override;
    // What Enabled was last set to, which a scene saved back keeps.
    bool AskedEnabled() const { return FAskedEnabled; }
    // Reads the configuration, then publishes once.
    void InitFinished() override;
    void UpdateLabels() override;
    // "enabled", "interval", "Path", "Title", "Icon" (theme-relative), "Showcmd", "Param",
    // "Directory"; then the store is saved.
    void SaveConfig() override;
    // The page of this shortcut (true) or of every shortcut source (false).
    std::unique_ptr<uKdDataSource::TFmSettingPageBase> InitSettingPage(bool isShowSetting) override;
    // "Open": the target, with its parameter, folder and show command, on a thread of its own.
    bool Cmd(std::string_view aCmd) override;
    using TkdDataSource::Cmd;

private:
    const SysProbes::TSystemServices& m_system;
    std::string FPath;
    int FHotkey = 0;
    std::string FTitle;
    std::string FParam;
    bool FRunning = false;
    std::string FIcon;
    int Fshowcmd = kDefaultShowCmd;
    std::string FDirectory;
    bool FAskedEnabled = true;
};

// Every live shortcut source, in the order they were made.
const std::vector<TkdShortcutData*>& AllShortcuts();

} // namespace uKdShortcutData
