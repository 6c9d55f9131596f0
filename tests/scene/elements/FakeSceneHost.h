// A scene container for the element tests: offers the application and container services, maps
// paths below a theme folder and records what the elements ask of it.
#pragma once

#include "scene/runtime/UKIntf.h"

#include "kit/meta/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace scenetest {

class FakeSceneHost final : public kit::meta::Object, public UKIntf::IKAppIntf, public UKIntf::IKContainerIntf {
public:
    explicit FakeSceneHost(std::string themeFolder) : m_theme(std::move(themeFolder)) {}

    static const kit::meta::ClassInfo& staticClass() noexcept {
        static constexpr kit::meta::ClassInfo info{"FakeSceneHost", nullptr, {}};
        return info;
    }
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The theme folder put before a relative path as it was given (untrimmed); a path in the
    // theme folder stays as it is.
    std::string FullPath(std::string_view path) override {
        fullPathCalls.emplace_back(path);
        return path.starts_with(m_theme) ? std::string(path) : m_theme + std::string(path);
    }
    std::string ShortPath(std::string_view path) override {
        shortPathCalls.emplace_back(path);
        return path.starts_with(m_theme) ? std::string(path.substr(m_theme.size())) : std::string(path);
    }

    std::string GetLang(std::string_view text) override { return std::string(text); }
    std::string GetRootPath() override { return {}; }
    std::string GetAppPath() override { return {}; }
    std::string GetResPath() override { return {}; }
    std::string GetCachePath() override { return {}; }
    std::string GetAppDataPath() override { return {}; }
    std::string GetDataPath() override { return {}; }
    std::string GetThemeDataPath() override { return {}; }

    std::uintptr_t GetHandle() override { return window; }
    std::uintptr_t GetAppHandle() override { return 0; }
    void SetWinBounds(int, int, int, int) override {}
    void DoAction(kit::meta::Object*, std::string_view) override {}
    void Call(std::string_view, kit::meta::Object*) override {}
    UKIntf::IKCMDIntf* GetCmdIntfByName(std::string_view) override { return nullptr; }
    kit::meta::Object* GetDSbyName(std::string_view) override { return nullptr; }
    kit::Control* StartDragSkin() override { return nullptr; }
    void StopDragSkin() override {}
    void DoContainerClick(kit::meta::Object*) override {}
    void DoContainerDblClick(kit::meta::Object*) override {}

    std::vector<std::string> fullPathCalls;
    std::vector<std::string> shortPathCalls;
    std::uintptr_t window = 0; // the container's window

private:
    std::string m_theme;
};

// An owner that offers nothing.
class PlainOwner final : public kit::meta::Object {
public:
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"PlainOwner", nullptr, {}};
        return info;
    }
};

} // namespace scenetest
