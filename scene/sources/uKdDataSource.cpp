/*
 * Base of the data sources. A timer on the animation thread calls Refresh, which runs BeginRefresh
 * (the before-update handler) and then FinishRefresh (UpdateLabels, then UpdateFinished with the
 * updated handler and the notification of bound objects). Labels live in the host's data-source
 * interface under "name.key" when the owner provides one, and otherwise in labelMap, with the same
 * cache file either way. Settings live in the ini section named after the source. The threaded
 * variant runs NewFetch's DoGetData on a worker and finishes in FetchDone. Alive tokens are
 * checked after each handler, since a handler may destroy the source.
 */
#include "scene/sources/uKdDataSource.h"

#include "scene/runtime/SceneWorkers.h"
#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/LabelCacheFile.h"

#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KRtti.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include "kit/meta/Declare.h"

#include <utility>

namespace uKdDataSource {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return kStrings::eq(a, b);
}

} // namespace

// ia and ids are null without an owner; the label and cache methods then use labelMap and
// uCfg::CachePath. The timer's handler captures this, so the destructor clears it before freeing
// the timer.
TkdDataSource::TkdDataSource(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : ia(owner ? UKIntf::QueryOwner<UKIntf::IKAppIntf>(owner) : nullptr),
      ids(owner ? UKIntf::QueryOwner<UKIntf::IKDataSourceIntf>(owner) : nullptr), m_runtime(runtime),
      FTimer(std::make_unique<KTimer::TKTimer>(runtime.aniThread)) {
    FTimer->setInterval(kDefaultInterval);
    FTimer->onTimer = [this](KTimer::TKTimer&) { DoOnTimer(); };
}

TkdDataSource::~TkdDataSource() {
    // Set first: from here on, DoOnTimer, Refresh and RemoveBindingsWhere do nothing, so calls
    // back from the bound objects below leave m_bindList alone.
    isFreeing = true;
    m_life.end();
    FTimer->onTimer = nullptr;
    FTimer.reset();
    // Bound objects forget the source; their calls back to RemoveBinding do nothing while freeing.
    for (const RBindData& binding : std::vector<RBindData>(m_bindList)) {
        try {
            if (binding.BindIntf)
                binding.BindIntf->RemoveBindDs(this);
        } catch (...) {
            break;
        }
    }
    // Clears the host's labels under this source's prefix, or labelMap. Failures are swallowed
    // because a destructor must not throw.
    try {
        ClearLabels("");
    } catch (...) {
    }
    m_bindList.clear();
    m_bindCounts.clear();
}

const kit::meta::ClassInfo& TkdDataSource::staticClass() noexcept {
    using namespace kit::meta;
    // Published properties, set by name through KRtti when LoadConfig applies ini values. Enabled
    // and Started both reach the timer, but only Enabled is deferred while initialising.
    static constexpr PropInfo props[] = {
        prop<&TkdDataSource::Name>("Name"),
        prop<&TkdDataSource::Tag, &TkdDataSource::SetTag>("Tag"),
        object<&TkdDataSource::TimerValues>("Timer"),
        prop<&TkdDataSource::Started, &TkdDataSource::SetStarted>("Started"),
        prop<&TkdDataSource::GetEnabled, &TkdDataSource::SetEnabled>("Enabled"),
        prop<&TkdDataSource::Interval, &TkdDataSource::SetInterval>("Interval"),
        prop<&TkdDataSource::autoCreateSettingPage, &TkdDataSource::SetautoCreateSettingPage>(
            "autoCreateSettingPage"),
        prop<&TkdDataSource::SettingPageTitle, &TkdDataSource::SetSettingPageTitle>("SettingPageTitle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdDataSource", nullptr, props};
    return info;
}

// Published as the source's "Timer" object. It holds no state of its own: every read and write
// goes through to the source.
const kit::meta::ClassInfo& TTimerValues::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TTimerValues::Enabled, &TTimerValues::SetEnabled>("Enabled"),
        prop<&TTimerValues::Interval, &TTimerValues::SetInterval>("Interval"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKTimer", nullptr, props};
    return info;
}

bool TTimerValues::Enabled() const {
    return m_source.Started();
}

void TTimerValues::SetEnabled(bool enabled) {
    // Goes to SetStarted, not to the source's SetEnabled, so it switches the timer at once even
    // while initialising.
    m_source.SetStarted(enabled);
}

int TTimerValues::Interval() const {
    return m_source.Interval();
}

void TTimerValues::SetInterval(int interval) {
    m_source.SetInterval(interval);
}

bool TkdDataSource::Started() const {
    // False once the destructor has freed the timer.
    return FTimer && FTimer->isEnabled();
}

void TkdDataSource::SetStarted(bool started) {
    if (FTimer)
        FTimer->setEnabled(started);
}

int TkdDataSource::Interval() const {
    return FTimer ? FTimer->interval() : kDefaultInterval;
}

void TkdDataSource::SetInterval(int interval) {
    if (FTimer)
        FTimer->setInterval(interval);
}

bool TkdDataSource::GetEnabled() const {
    return Started();
}

void TkdDataSource::SetEnabled(bool value) {
    // While initialising, the timer is held off and the wish is kept. InitFinished starts the
    // timer only if the last value given was true.
    if (IsIniting) {
        SetStarted(false);
        Enabled_cache = value;
        return;
    }
    SetStarted(value);
}

void TkdDataSource::DoOnTimer() {
    if (!isFreeing)
        Refresh();
}

// The configuration is applied while still initialising, so a configured "enabled=0" lands in
// Enabled_cache and keeps the timer off.
void TkdDataSource::InitFinished() {
    // In edit mode the saved configuration is not applied, but an Enabled value given earlier
    // still takes effect.
    if (!IsEditMode)
        LoadConfig();
    IsIniting = false;
    if (Enabled_cache)
        SetStarted(true);
}

void TkdDataSource::Refresh() {
    // A refresh that arrives while one runs is dropped unless ForceRefresh set the flag, which
    // lets a handler force a nested refresh.
    if (isFreeing || (isRefreshing && !isForceRefresh))
        return;
    if (BeginRefresh())
        FinishRefresh();
}

bool TkdDataSource::BeginRefresh() {
    isRefreshing = true;
    // Clearing the flag here makes a force cover one refresh only. A false return means the
    // handler destroyed the source, and the caller must touch nothing more.
    isForceRefresh = false;
    const kit::AliveToken alive = token();
    try {
        if (OnBeforeDataUpdate)
            OnBeforeDataUpdate(*this);
    } catch (...) {
    }
    return alive.isAlive();
}

void TkdDataSource::FinishRefresh() {
    // isUpdateing is reset even when UpdateLabels throws. isRefreshing is cleared only while the
    // source lives, so the next refresh can run.
    const kit::AliveToken alive = token();
    try {
        UpdateLabels();
    } catch (...) {
    }
    if (!alive.isAlive())
        return;
    isUpdateing = false;
    try {
        UpdateFinished();
    } catch (...) {
    }
    if (alive.isAlive())
        isRefreshing = false;
}

void TkdDataSource::UpdateLabels() {
    if (isFreeing)
        return;
    // The base only marks the update as under way and stamps lastRefreshTime.
    isUpdateing = true;
    lastRefreshTime = std::chrono::system_clock::now();
}

void TkdDataSource::UpdateFinished() {
    const kit::AliveToken alive = token();
    // OnDataUpdated may destroy the source, and the bindings are then not notified.
    if (OnDataUpdated)
        OnDataUpdated(*this);
    if (alive.isAlive())
        NotifyBindings();
}

void TkdDataSource::ForceRefresh() {
    isForceRefresh = true;
    Refresh();
}

void TkdDataSource::DoOnMinuteChanged() {
    if (OnMinuteChanged)
        OnMinuteChanged(*this);
}

bool TkdDataSource::Cmd(std::string_view aCmd, const TCmdParams&) {
    // The base ignores the parameters.
    return Cmd(aCmd);
}

bool TkdDataSource::Cmd(std::string_view aCmd) {
    // Returns false for a name it does not know, so the caller can tell that the command went
    // unhandled.
    if (SameName(aCmd, "Enable"))
        SetEnabled(true);
    else if (SameName(aCmd, "Disable"))
        SetEnabled(false);
    else if (SameName(aCmd, "UpdateData"))
        ForceRefresh();
    else if (SameName(aCmd, "ShowSetting"))
        ShowSetting();
    else
        return false;
    return true;
}

// --- Configuration

void TkdDataSource::LoadConfig() {
    // Each value of the ini section named after the source is set on the property of the same
    // name; a blank name reads nothing.
    if (kStrings::Trim(m_name).empty() || IsEditMode)
        return;
    for (const auto& [name, value] : KConfigIni::getConfigSecValues(m_name))
        KRtti::KSetPropValue(this, name, kit::meta::Value(value));
}

void TkdDataSource::SaveConfig() {
    setcfg("enabled", GetEnabled(), true);
    setcfg("interval", Interval(), kDefaultInterval);
}

bool TkdDataSource::getcfg(std::string_view ident, bool def) const {
    return KConfigIni::getconfig(m_name, ident, def);
}

float TkdDataSource::getcfg(std::string_view ident, float def) const {
    return KConfigIni::getconfig(m_name, ident, def);
}

std::string TkdDataSource::getcfg(std::string_view ident, std::string_view def) const {
    return KConfigIni::getconfig(m_name, ident, def);
}

std::string TkdDataSource::getcfg(std::string_view ident, const char* def) const {
    // Without this overload a string literal would pick the bool overload, because the
    // pointer-to-bool conversion ranks above the user-defined conversion to string_view. The const
    // char* overload of setcfg exists for the same reason.
    return getcfg(ident, std::string_view(def));
}

int TkdDataSource::getcfg(std::string_view ident, int def) const {
    return KConfigIni::getconfig(m_name, ident, def);
}

void TkdDataSource::setcfg(std::string_view ident, int value, int def) {
    // Nothing is written for a blank name or in edit mode, just as LoadConfig reads nothing then.
    if (!kStrings::Trim(m_name).empty() && !IsEditMode)
        KConfigIni::setconfig(m_name, ident, value, def);
}

void TkdDataSource::setcfg(std::string_view ident, float value, float def) {
    if (!kStrings::Trim(m_name).empty() && !IsEditMode)
        KConfigIni::setconfig(m_name, ident, value, def);
}

void TkdDataSource::setcfg(std::string_view ident, std::string_view value, std::string_view def) {
    if (!kStrings::Trim(m_name).empty() && !IsEditMode)
        KConfigIni::setconfig(m_name, ident, value, def);
}

void TkdDataSource::setcfg(std::string_view ident, const char* value, const char* def) {
    setcfg(ident, std::string_view(value), std::string_view(def));
}

void TkdDataSource::setcfg(std::string_view ident, bool value, bool def) {
    if (!kStrings::Trim(m_name).empty() && !IsEditMode)
        KConfigIni::setconfig(m_name, ident, value, def);
}

// --- Labels

std::string TkdDataSource::KeyOf(std::string_view label) const {
    // KeyOf("") gives the "name." prefix that covers all of this source's labels at the host.
    return m_name + "." + std::string(label);
}

std::string TkdDataSource::GetCachePath() const {
    std::string folder;
    try {
        folder = ia ? ia->GetCachePath() : uCfg::CachePath;
    } catch (...) {
        // A host whose call throws gives no cache path, and so no cache file.
        return {};
    }
    // A relative folder would name the cache after wherever the process was started.
    if (!FileIO::IsAbsolutePath(folder))
        return {};
    return FileIO::WithTrailingDelimiter(folder);
}

std::string TkdDataSource::CacheFileName() const {
    const std::string folder = GetCachePath();
    // A source named N in folder F gives F, its delimiter, then "N.~tmp". A missing folder or a
    // blank name gives an empty path, which InitLabels and SaveLabels treat as no file.
    return folder.empty() || kStrings::Trim(m_name).empty() ? std::string() : folder + m_name + ".~tmp";
}

std::string TkdDataSource::GetLabel(std::string_view key) {
    if (ids)
        return ids->GetLabel(KeyOf(key));
    // SetLabel stores local keys in ASCII lower case, so a lookup in any ASCII case finds them. A
    // missing key gives an empty string.
    const auto found = labelMap.find(TextCase::AsciiLower(key));
    return found == labelMap.end() ? std::string() : found->second;
}

void TkdDataSource::SetLabel(std::string_view key, std::string_view value) {
    try {
        if (ids)
            ids->SetLabel(KeyOf(key), value);
        else
            labelMap[TextCase::AsciiLower(key)] = std::string(value);
    } catch (...) {
    }
}

void TkdDataSource::ClearLabels(std::string_view) {
    // The argument is ignored; all of the source's labels go.
    if (ids)
        ids->ClearLabels(KeyOf(""));
    else
        labelMap.clear();
}

// A blank file name stands for the source's own cache file, so that a source reads and writes
// the same file whether the host or the source keeps its labels.
void TkdDataSource::InitLabels(std::string_view, std::string_view fileName) {
    try {
        // The first argument is ignored. A host gets the file name even when it is empty. Locally,
        // a file that cannot be read leaves labelMap as it was.
        const std::string file = kStrings::Trim(fileName).empty() ? CacheFileName() : std::string(fileName);
        if (ids) {
            ids->InitLabels(KeyOf(""), file);
            return;
        }
        if (file.empty())
            return;
        if (auto labels = LabelCacheFile::Read(file))
            labelMap = std::move(*labels);
    } catch (...) {
    }
}

void TkdDataSource::SaveLabels(std::string_view, std::string_view fileName) {
    try {
        const std::string file = kStrings::Trim(fileName).empty() ? CacheFileName() : std::string(fileName);
        if (ids)
            ids->SaveLabels(KeyOf(""), file);
        else if (!file.empty())
            LabelCacheFile::Write(file, labelMap);
    } catch (...) {
    }
}

// --- Bindings

void TkdDataSource::AddBinding(UKIntf::IKBindingIntf* aIB, std::string_view aPropertyName,
                               std::string_view aValueWithTags) {
    if (!aIB)
        return;
    // Drops this object's earlier binding of the same property first, so each pair has one entry
    // and the count per object stays exact.
    RemoveBinding(aIB, aPropertyName);
    m_bindList.push_back({aIB, std::string(aPropertyName), std::string(aValueWithTags)});
    ++m_bindCounts[aIB];
}

void TkdDataSource::RemoveBinding(UKIntf::IKBindingIntf* aIB) {
    RemoveBindingsWhere(aIB, [](const RBindData&) { return true; });
}

void TkdDataSource::RemoveBinding(UKIntf::IKBindingIntf* aIB, std::string_view aPropertyName) {
    RemoveBindingsWhere(aIB, [&](const RBindData& b) { return SameName(b.PropertyName, aPropertyName); });
}

void TkdDataSource::RemoveObjectBinding(kit::meta::Object* obj) {
    if (auto* bound = dynamic_cast<UKIntf::IKBindingIntf*>(obj))
        RemoveBinding(bound);
}

void TkdDataSource::RemoveObjectBinding(kit::meta::Object* obj, std::string_view aPropertyName) {
    auto* bound = dynamic_cast<UKIntf::IKBindingIntf*>(obj);
    if (!bound)
        return;
    // A blank property name removes all of the object's bindings.
    if (kStrings::Trim(aPropertyName).empty())
        RemoveBinding(bound);
    else
        RemoveBinding(bound, aPropertyName);
}

// An object without entries is not searched for, so binding many objects costs each one entry.
void TkdDataSource::RemoveBindingsWhere(UKIntf::IKBindingIntf* bound,
                                        const std::function<bool(const RBindData&)>& matches) {
    const auto counted = m_bindCounts.find(bound);
    if (isFreeing || counted == m_bindCounts.end())
        return;
    IsRemoveBinding = true;
    // Walks backwards so that an erase never shifts an entry not yet visited, and stops once the
    // object's count reaches zero. Each erase bumps m_bindGeneration, which stops a notification
    // walk under way. IsRemoveBinding keeps NotifyBindings from starting meanwhile.
    for (std::size_t i = m_bindList.size(); i-- > 0 && counted->second > 0;) {
        if (m_bindList[i].BindIntf == bound && matches(m_bindList[i])) {
            m_bindList.erase(m_bindList.begin() + static_cast<std::ptrdiff_t>(i));
            ++m_bindGeneration;
            --counted->second;
        }
    }
    if (counted->second == 0)
        m_bindCounts.erase(counted);
    IsRemoveBinding = false;
}

void TkdDataSource::NotifyBindings() {
    if (IsRemoveBinding)
        return;
    const kit::AliveToken alive = token();
    // The generation and the count are taken once. An object bound during the walk is not visited,
    // and any removal ends the walk, as do an exception and the source's destruction. Each entry
    // is copied because the call may change the list.
    const std::uint64_t generation = m_bindGeneration;
    const std::size_t count = m_bindList.size();
    for (std::size_t i = 0; i < count && i < m_bindList.size(); ++i) {
        const RBindData binding = m_bindList[i];
        try {
            binding.BindIntf->UpdateBindingValue(this, kStrings::Trim(binding.PropertyName), binding.ValueWithTags);
        } catch (...) {
            return;
        }
        if (!alive.isAlive() || generation != m_bindGeneration)
            return;
    }
}

// --- The setting window

std::unique_ptr<TFmSettingPageBase> TkdDataSource::InitSettingPage(bool) {
    // The base has no page, so ShowSetting opens nothing unless a subclass supplies one.
    return nullptr;
}

void TkdDataSource::ShowSetting() {
    // The window is built once and reused. Without setting-window services or a page, nothing
    // opens and nothing is kept.
    if (!m_frmSetting) {
        const SettingWindowServices* services = m_runtime.settingWindows;
        if (!services)
            return;
        std::unique_ptr<TFmSettingPageBase> page = InitSettingPage(true);
        if (!page)
            return;
        m_frmSetting = std::make_unique<TFrmMeasureShowSetting>(*services, *this);
        m_frmSetting->InitFramePage(std::move(page));
    }
    m_frmSetting->Show();
}

// A window shown again since it closed stays.
void TkdDataSource::SettingWindowClosed() {
    if (m_frmSetting && !m_frmSetting->form().isVisible())
        m_frmSetting.reset();
}

// --- The threaded variant

TkdAsynDataSource::~TkdAsynDataSource() = default;

const kit::meta::ClassInfo& TkdAsynDataSource::staticClass() noexcept {
    // Names the base's class as parent and adds no properties of its own.
    static constexpr kit::meta::ClassInfo info{"TkdAsynDataSource", &TkdDataSource::staticClass, {}};
    return info;
}

void TkdAsynDataSource::Refresh() {
    if (isFreeing)
        return;
    // Stamped even when the call is queued or dropped; an unforced call during a gathering is
    // dropped.
    lastRefreshTime = std::chrono::system_clock::now();
    if (isRefreshing) {
        // One gathering at a time: a forced refresh follows the running one.
        m_refreshAgain = m_refreshAgain || isForceRefresh;
        isForceRefresh = false;
        return;
    }
    if (BeginRefresh())
        StartFetch();
}

void TkdAsynDataSource::StartFetch() {
    std::shared_ptr<TAsynFetch> fetch;
    try {
        fetch = NewFetch();
    } catch (...) {
    }
    // A throwing or null NewFetch finishes the refresh at once with the labels already held, so
    // isRefreshing does not stay set.
    if (!fetch) {
        FinishRefresh();
        return;
    }
    // The source, or the whole runtime, may be gone when the fetch ends: its result is then
    // dropped.
    Runtime().workers.run(
        token(), [fetch] { fetch->DoGetData(); }, [fetch, this] { FetchDone(*fetch); });
}

void TkdAsynDataSource::FetchDone(TAsynFetch& fetch) {
    const kit::AliveToken alive = token();
    try {
        ApplyData(fetch);
    } catch (...) {
    }
    if (!alive.isAlive())
        return;
    FinishRefresh();
    // A forced refresh asked for during the gathering starts a new one now that isRefreshing is
    // clear; m_refreshAgain is cleared first so it runs once.
    if (alive.isAlive() && m_refreshAgain && !isFreeing) {
        m_refreshAgain = false;
        ForceRefresh();
    }
}

void TkdAsynDataSource::LoadCache() {
    // A gathering that is under way still counts as the running refresh.
    const bool gathering = isRefreshing;
    const kit::AliveToken alive = token();
    // FinishRefresh publishes the labels already held and clears isRefreshing. Restoring the flag
    // keeps a timer tick from starting a second gathering beside the running one.
    FinishRefresh();
    if (alive.isAlive())
        isRefreshing = gathering;
}

} // namespace uKdDataSource
