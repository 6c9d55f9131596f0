// The manual scene runtime for the data-source tests, with a label store a host
// would offer and a bound object that records what it is told.
#pragma once

#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/runtime/UKIntf.h"

#include "kit/meta/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using SourceRuntime = scene::ManualSceneRuntime;

// An owner that offers nothing: the source keeps its labels itself.
class BareOwner final : public kit::meta::Object {
public:
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"BareOwner", nullptr, {}};
        return info;
    }
};

// The application services a host offers a source: a cache folder only; texts stay untranslated
// and paths as given.
struct CacheFolderApp : UKIntf::IKAppIntf {
    std::string GetLang(std::string_view text) override { return std::string(text); }
    std::string GetRootPath() override { return {}; }
    std::string GetAppPath() override { return {}; }
    std::string GetResPath() override { return {}; }
    std::string GetCachePath() override { return cachePath; }
    std::string GetAppDataPath() override { return {}; }
    std::string GetDataPath() override { return {}; }
    std::string GetThemeDataPath() override { return {}; }
    std::string FullPath(std::string_view path) override { return std::string(path); }
    std::string ShortPath(std::string_view path) override { return std::string(path); }
    std::string cachePath;
};

// An owner that names a cache folder: the source keeps its labels itself.
class CacheOwner final : public kit::meta::Object, public CacheFolderApp {
public:
    explicit CacheOwner(std::string cache) { cachePath = std::move(cache); }
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"CacheOwner", nullptr, {}};
        return info;
    }
};

// An owner that keeps every label (the host's scene-wide store) and names a cache folder.
class StoreOwner final : public kit::meta::Object, public UKIntf::IKDataSourceIntf, public CacheFolderApp {
public:
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"StoreOwner", nullptr, {}};
        return info;
    }

    std::map<std::string, std::string> labels;
    std::vector<std::string> calls;

    std::string GetLabel(std::string_view key) override {
        const auto found = labels.find(std::string(key));
        return found == labels.end() ? std::string() : found->second;
    }
    void SetLabel(std::string_view key, std::string_view value) override { labels[std::string(key)] = value; }
    void ClearLabels(std::string_view prefix) override { calls.push_back("clear " + std::string(prefix)); }
    void InitLabels(std::string_view prefix, std::string_view file) override {
        calls.push_back("init " + std::string(prefix) + " " + std::string(file));
    }
    void SaveLabels(std::string_view prefix, std::string_view file) override {
        calls.push_back("save " + std::string(prefix) + " " + std::string(file));
    }
};

// A bound object: records each update as "name:property=template" into a shared log, and runs
// a hook first (to remove bindings or free the source mid-pass).
class BoundObject final : public kit::meta::Object, public UKIntf::IKBindingIntf {
public:
    BoundObject(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"BoundObject", nullptr, {}};
        return info;
    }

    void UpdateBindingValue(kit::meta::Object*, std::string_view property, std::string_view tags) override {
        if (onUpdate)
            onUpdate();
        m_log.push_back(m_name + ":" + std::string(property) + "=" + std::string(tags));
    }
    void RemoveBindDs(kit::meta::Object*) override { m_log.push_back(m_name + " forgets"); }

    std::function<void()> onUpdate;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};
