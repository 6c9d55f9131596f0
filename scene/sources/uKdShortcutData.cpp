/*
 * Keeps one launch target and its settings, publishes them as labels and opens the target on
 * "Open". Its timer is unhooked and stopped at construction, and stopped again on every Enabled
 * change and at the end of loading. Labels are therefore published only by the setters that
 * refresh, by InitFinished and by explicit refreshes. Every shortcut source joins a shared list
 * for its lifetime, which AllShortcuts exposes.
 */
#include "scene/sources/uKdShortcutData.h"

#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/SettingWindows.h"

#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include "kit/meta/Declare.h"

#include <algorithm>

namespace uKdShortcutData {

namespace {

// Never freed: a shortcut held by a static object is freed after the function statics made
// later than it, and still leaves the list then.
std::vector<TkdShortcutData*>& Instances() {
    static auto* const instances = new std::vector<TkdShortcutData*>();
    return *instances;
}

} // namespace

const std::vector<TkdShortcutData*>& AllShortcuts() {
    return Instances();
}

TkdShortcutData::TkdShortcutData(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdDataSource(runtime, owner), m_system(SysProbes::SystemOf(runtime)) {
    SetSettingPageTitle("Shortcut");
    // With the timer stopped and its handler removed, no interval, saved or set, ever refreshes
    // this source.
    SetStarted(false);
    Timer().onTimer = nullptr;
    Instances().push_back(this);
}

TkdShortcutData::~TkdShortcutData() {
    std::erase(Instances(), this);
}

const kit::meta::ClassInfo& TkdShortcutData::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TkdShortcutData::Path, &TkdShortcutData::SetPath>("Path"),
        prop<&TkdShortcutData::Title, &TkdShortcutData::SetTitle>("Title"),
        prop<&TkdShortcutData::Icon, &TkdShortcutData::SetIcon>("Icon"),
        prop<&TkdShortcutData::Param, &TkdShortcutData::SetParam>("Param"),
        prop<&TkdShortcutData::Directory, &TkdShortcutData::SetDirectory>("Directory"),
        prop<&TkdShortcutData::Showcmd, &TkdShortcutData::SetShowcmd>("Showcmd"),
        prop<&TkdShortcutData::HotKey, &TkdShortcutData::SetHotKey>("HotKey"),
        prop<&TkdShortcutData::Running, &TkdShortcutData::SetRunning>("Running"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdShortcutData", &TkdDataSource::staticClass, props};
    return info;
}

void TkdShortcutData::SetPath(std::string_view value) {
    // An unchanged value publishes nothing. Param, Directory, Showcmd and HotKey have no such
    // refresh, so their new values appear only at the next publish.
    if (FPath == value)
        return;
    FPath = value;
    Refresh();
}

void TkdShortcutData::SetTitle(std::string_view value) {
    if (FTitle == value)
        return;
    FTitle = value;
    Refresh();
}

void TkdShortcutData::SetIcon(std::string_view value) {
    if (FIcon == value)
        return;
    FIcon = value;
    Refresh();
}

void TkdShortcutData::SetEnabled(bool value) {
    // The asked value is kept for AskedEnabled, yet the timer is stopped either way.
    FAskedEnabled = value;
    SetStarted(false);
}

// With no timer, the values the scene and the configuration gave are published here, once the
// source is in place: what its setters published while it was being made may not have reached
// the scene's store.
void TkdShortcutData::InitFinished() {
    TkdDataSource::InitFinished();
    SetStarted(false);
    Refresh();
}

void TkdShortcutData::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    SetLabel("Path", FPath);
    SetLabel("Icon", FIcon);
    SetLabel("ShowCmd", std::to_string(Fshowcmd));
    SetLabel("Title", FTitle);
    SetLabel("HotKey", std::to_string(FHotkey));
    SetLabel("Param", FParam);
    SetLabel("Directory", FDirectory);
}

void TkdShortcutData::SaveConfig() {
    // Unlike the drive source, this one writes none of the base's keys. A blank name or edit mode
    // saves nothing; otherwise "enabled" is always written as true and "interval" as 0, whatever
    // was asked.
    if (kStrings::Trim(Name()).empty() || IsEditMode)
        return;
    setcfg("enabled", true, true);
    setcfg("interval", 0, 0);
    setcfg("Path", FPath, std::string_view());
    setcfg("Title", FTitle, std::string_view());
    // The icon is stored through kshortPath, which is what keeps the saved form theme-relative.
    setcfg("Icon", KPath::kshortPath(FIcon), std::string_view());
    setcfg("Showcmd", Fshowcmd, kDefaultShowCmd);
    setcfg("Param", FParam, std::string_view());
    setcfg("Directory", FDirectory, std::string_view());
    KConfigIni::Saveconfig();
}

std::unique_ptr<uKdDataSource::TFmSettingPageBase> TkdShortcutData::InitSettingPage(bool isShowSetting) {
    const uKdDataSource::SettingWindowServices* services = Runtime().settingWindows;
    // Without setting windows in the runtime, no page is made and the caller gets null.
    if (!services)
        return nullptr;
    if (isShowSetting)
        return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageShortcut>(this, services->dialogs);
    return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageListShortcut>(this, services->dialogs);
}

bool TkdShortcutData::Cmd(std::string_view aCmd) {
    if (!kStrings::eq(aCmd, "Open"))
        return TkdDataSource::Cmd(aCmd);
    // "Open" counts as handled whatever the target does, and any other command goes to the base.
    m_system.actions.OpenShortcutThread(FPath, FParam, FDirectory, Fshowcmd);
    return true;
}

} // namespace uKdShortcutData
