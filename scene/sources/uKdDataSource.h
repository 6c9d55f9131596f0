// The data-source base: a non-visual component that gathers values on a timer and publishes them
// as labels (named texts) that scene objects bind element properties to.
//
// A concrete source derives from TkdDataSource (or TkdAsynDataSource when gathering may block),
// sets its defaults and interval in its constructor, and overrides:
// - UpdateLabels: calls the base first, then publishes with SetLabel("Hour", "09"); runs on the
//   main thread;
// - SaveConfig: calls the base, then writes its own keys with setcfg; LoadConfig needs no
//   override (every published property can be configured by name);
// - InitSettingPage: its page (a TFmSettingPageBase), or nothing;
// - Cmd (one argument): its own commands first, then the base's.
// A TkdAsynDataSource gathers in NewFetch (a TAsynFetch whose DoGetData runs on a worker thread)
// and takes the results back in ApplyData, on the main thread, before UpdateLabels.
// The host makes it with the scene's runtime and its owner, sets its Name and properties, then
// calls InitFinished, which reads the configuration and starts the timer.
#pragma once

#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/UKIntf.h"

#include "kit/base/Liveness.h"
#include "kit/meta/Object.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace uKdDataSource {

class TFmSettingPageBase;
class TFrmMeasureShowSetting;

using UKIntf::RBindData;
using UKIntf::TCmdParams;

class TkdDataSource;

// The source's timer as reached by name ("Timer.Enabled", "Timer.Interval").
class TTimerValues final : public kit::meta::Object {
public:
    explicit TTimerValues(TkdDataSource& source) : m_source(source) {}
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Interval() const;
    void SetInterval(int interval);

private:
    TkdDataSource& m_source;
};

// Main thread only, unless said otherwise.
class TkdDataSource : public kit::meta::Object, public UKIntf::IKDataSourceIntf {
public:
    using TNotifyEvent = std::function<void(TkdDataSource& sender)>;
    static constexpr int kDefaultInterval = 1000;

    // The owner (the scene's container, or nullptr) outlives the source; it is asked for IKAppIntf
    // and IKDataSourceIntf here. The runtime outlives it too.
    TkdDataSource(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    ~TkdDataSource() override;
    TkdDataSource(const TkdDataSource&) = delete;
    TkdDataSource& operator=(const TkdDataSource&) = delete;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string_view objectName() const noexcept override { return m_name; }

    // The component name: the configuration section, the key prefix in the host's label store
    // and the label cache file's name. Read-only by name, so a configuration cannot cut the
    // source off from its section and its bindings.
    const std::string& Name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    scene::SceneRuntime& Runtime() const { return m_runtime; }
    KTimer::TKTimer& Timer() { return *FTimer; }
    TTimerValues& TimerValues() { return m_timerValues; }
    // The timer's enabled state, read and set directly (also while initialising).
    bool Started() const;
    void SetStarted(bool started);
    // The timer's interval in milliseconds.
    int Interval() const;
    void SetInterval(int interval);
    bool autoCreateSettingPage() const { return FautoCreateSettingPage; }
    void SetautoCreateSettingPage(bool value) { FautoCreateSettingPage = value; }
    const std::string& SettingPageTitle() const { return FSettingPageTitle; }
    void SetSettingPageTitle(std::string_view title) { FSettingPageTitle = title; }

    // The timer's state; while initialising, SetEnabled only records what is asked for
    // (Enabled_cache) and keeps the timer off until InitFinished.
    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool value);
    // A timer tick: Refresh, unless the source is going.
    virtual void DoOnTimer();
    // The properties are set: reads the configuration (unless in edit mode), then starts the
    // timer when enabled; its first tick refreshes.
    virtual void InitFinished();
    // OnBeforeDataUpdate, UpdateLabels, UpdateFinished; a refresh started from inside another
    // returns at once unless forced.
    virtual void Refresh();
    // Concrete sources call the base first, then publish their labels.
    virtual void UpdateLabels();
    // OnDataUpdated, then every binding is told.
    virtual void UpdateFinished();
    // Every "name=value" line of the source's section set as a property by name.
    virtual void LoadConfig();
    // "enabled" and "interval" into the source's section (defaults left out); concrete sources
    // add their keys. Neither reads nor writes with a blank name or in edit mode.
    virtual void SaveConfig();
    // Opens the setting window with the source's page, or brings the open one to the front.
    virtual void ShowSetting();
    // The source's setting page, or nothing when it has none.
    virtual std::unique_ptr<TFmSettingPageBase> InitSettingPage(bool isShowSetting);
    virtual void DoOnMinuteChanged();
    // True for a recognised command (names trimmed, any case): "Enable", "Disable",
    // "UpdateData", "ShowSetting". The form with parameters ignores them here.
    virtual bool Cmd(std::string_view aCmd, const TCmdParams& pms);
    virtual bool Cmd(std::string_view aCmd);

    void ForceRefresh();
    // The folder of the label cache, ending in a delimiter: the host's cache folder, or without
    // a host the program's per-user one (uCfg::CachePath); empty when neither is an absolute
    // path, and then no cache file is read or written.
    std::string GetCachePath() const;
    // The label cache file: cache folder + Name + ".~tmp"; empty when there is none.
    std::string CacheFileName() const;

    // One entry per object and property (trimmed, any case): binding again replaces the template.
    void AddBinding(UKIntf::IKBindingIntf* aIB, std::string_view aPropertyName, std::string_view aValueWithTags);
    void RemoveBinding(UKIntf::IKBindingIntf* aIB);
    void RemoveBinding(UKIntf::IKBindingIntf* aIB, std::string_view aPropertyName);
    // By the object: one that is no IKBindingIntf has no bindings; a blank name removes all of
    // the object's.
    void RemoveObjectBinding(kit::meta::Object* obj);
    void RemoveObjectBinding(kit::meta::Object* obj, std::string_view aPropertyName);
    // Tells every bound object, in binding order, to take the new values. A binding removed by
    // one of them ends the pass; bindings added meanwhile wait for the next one.
    void NotifyBindings();
    const std::vector<RBindData>& BindList() const { return m_bindList; }

    // The source's section of the configuration store (KConfigIni), values equal to the default
    // left out.
    bool getcfg(std::string_view ident, bool def) const;
    float getcfg(std::string_view ident, float def) const;
    std::string getcfg(std::string_view ident, std::string_view def) const;
    std::string getcfg(std::string_view ident, const char* def) const;
    int getcfg(std::string_view ident, int def) const;
    void setcfg(std::string_view ident, int value, int def);
    void setcfg(std::string_view ident, float value, float def);
    void setcfg(std::string_view ident, std::string_view value, std::string_view def);
    void setcfg(std::string_view ident, const char* value, const char* def);
    void setcfg(std::string_view ident, bool value, bool def);

    // IKDataSourceIntf. With the host's store (ids) keys go there as Name + "." + label (prefix
    // Name + "."); without it they stay in the source's own store, label names in any case.
    // InitLabels and SaveLabels take a blank file name for CacheFileName(), in both cases.
    std::string GetLabel(std::string_view key) override;
    void SetLabel(std::string_view key, std::string_view value) override;
    void ClearLabels(std::string_view prefix) override;
    void InitLabels(std::string_view prefix, std::string_view fileName) override;
    void SaveLabels(std::string_view prefix, std::string_view fileName) override;

    // The setting window: open (not owned here by callers) or nullptr. Closing it frees it.
    TFrmMeasureShowSetting* FrmSetting() const { return m_frmSetting.get(); }
    // From the window, once it has closed: frees it unless it has been shown again meanwhile.
    void SettingWindowClosed();

    kit::AliveToken token() const { return m_life.token(); }

    TNotifyEvent OnDataUpdated;
    TNotifyEvent OnBeforeDataUpdate;
    TNotifyEvent OnMinuteChanged;

    // Set by the designer's side: no configuration is read or written.
    bool IsEditMode = false;
    // What Enabled was set to while initialising.
    bool Enabled_cache = true;
    bool IsIniting = true;
    std::chrono::system_clock::time_point lastRefreshTime = std::chrono::system_clock::now();
    bool isForceRefresh = false;
    bool isRefreshing = false;
    bool isFreeing = false;
    bool isUpdateing = false;
    bool IsRemoveBinding = false;

protected:
    // The opening step of a refresh: marks it running, then OnBeforeDataUpdate, failures
    // ignored. False when the handler freed the source.
    bool BeginRefresh();
    // The finishing step of a refresh: UpdateLabels and UpdateFinished, failures ignored, then
    // the refresh is over.
    void FinishRefresh();

    UKIntf::IKAppIntf* const ia;       // nullptr without a host
    UKIntf::IKDataSourceIntf* const ids; // nullptr: the source keeps its labels itself

private:
    std::string KeyOf(std::string_view label) const;
    // Removes the bound object's entries that match.
    void RemoveBindingsWhere(UKIntf::IKBindingIntf* bound,
                             const std::function<bool(const RBindData&)>& matches);

    scene::SceneRuntime& m_runtime;
    std::string m_name;
    int m_tag = 0;
    bool FautoCreateSettingPage = true;
    std::string FSettingPageTitle;
    std::unique_ptr<KTimer::TKTimer> FTimer;
    TTimerValues m_timerValues{*this};
    std::vector<RBindData> m_bindList;
    std::unordered_map<UKIntf::IKBindingIntf*, std::size_t> m_bindCounts; // m_bindList's entries per object
    std::uint64_t m_bindGeneration = 0; // counts removals, so a notification pass sees them
    std::map<std::string, std::string> labelMap; // label names in lower case
    std::unique_ptr<TFrmMeasureShowSetting> m_frmSetting;
    kit::Liveness m_life;
};

// One refresh's gathering for the worker thread. Made on the main thread holding copies of what
// it reads; DoGetData runs on the worker and fills the fetch's own fields only, never the
// source's, so that the source may go while it runs. Back on the main thread the source takes
// the results in ApplyData, unless it is gone.
class TAsynFetch {
public:
    virtual ~TAsynFetch() = default;
    // Worker thread. A failure (an exception) is ignored: the finishing step still runs.
    virtual void DoGetData() = 0;
};

// A source whose gathering runs on a worker thread; labels are still published on the main
// thread. One refresh at a time: a refresh asked for while one runs is dropped, a forced one
// starts when the running one has finished. A gathering may outlive its source and its runtime
// (scene::SceneWorkers): its results are then dropped.
class TkdAsynDataSource : public TkdDataSource {
public:
    using TkdDataSource::TkdDataSource;
    ~TkdAsynDataSource() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void Refresh() override;
    // Publishes what the source holds (cached data) without gathering: the finishing step now.
    virtual void LoadCache();

protected:
    // Main thread: the gathering of one refresh; nothing runs the finishing step at once.
    virtual std::unique_ptr<TAsynFetch> NewFetch() { return nullptr; }
    // Main thread, before UpdateLabels: take the results of a fetch that has run.
    virtual void ApplyData(TAsynFetch&) {}

private:
    void StartFetch();
    void FetchDone(TAsynFetch& fetch);

    bool m_refreshAgain = false; // a forced refresh waits for the running one
};

} // namespace uKdDataSource
