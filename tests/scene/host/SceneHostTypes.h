// Scene types for the host's tests: kit controls made as scene types are (with their owner), and a
// small non-visual component made with the runtime and its owner, as data sources are.
#pragma once

#include "kit/meta/Reflection.h"
#include "kit/widgets/Rectangle.h"
#include "kit/widgets/Text.h"
#include "scene/host/SceneTypes.h"
#include "scene/sources/uKdDataSource.h"
#include "scene/runtime/UKIntf.h"

#include <functional>
#include <string>

namespace scenetest {

// A kit control that remembers the owner it was made with; it may run a check as it is freed.
template <class T> class Owned : public T {
public:
    explicit Owned(kit::meta::Object* owner) : owner(owner) {}
    ~Owned() override {
        if (onFree)
            onFree();
    }
    kit::meta::Object* owner;
    std::function<void()> onFree;
};

// A component with one property and a command target; it may run a check as it is freed.
class TestSource : public kit::meta::Object, public UKIntf::IKCMDIntf {
public:
    TestSource(scene::SceneRuntime& runtime, kit::meta::Object* owner) : runtime(&runtime), owner(owner) {}
    ~TestSource() override {
        if (onFree)
            onFree();
    }

    static const kit::meta::ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {
            prop<&TestSource::interval, &TestSource::setInterval>("Interval"),
        };
        static_assert(validTable(props));
        static constexpr ClassInfo info{"TestSource", nullptr, props};
        return info;
    }
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    std::int64_t interval() const { return m_interval; }
    void setInterval(std::int64_t interval) { m_interval = interval; }

    bool DoDelayCmd(kit::meta::Object*, std::string_view, const UKIntf::TCmdParams&, float) override { return false; }
    bool DoCmd(kit::meta::Object*, std::string_view, const UKIntf::TCmdParams&) override { return false; }
    std::string GetCmdList() override { return {}; }
    std::string GetPropList() override { return {}; }
    bool IsAnimationCmd(std::string_view) override { return false; }
    kit::meta::Object* GetObject() override { return nullptr; }
    kit::AliveToken CmdAliveToken() const override { return m_life.token(); }

    scene::SceneRuntime* runtime;
    kit::meta::Object* owner;
    std::function<void()> onFree;

private:
    std::int64_t m_interval = 1000;
    kit::Liveness m_life;
};

// A data source that publishes the label "Time" at each refresh.
class TestClock : public uKdDataSource::TkdDataSource {
public:
    using TkdDataSource::TkdDataSource;
    void UpdateLabels() override {
        TkdDataSource::UpdateLabels();
        SetLabel("Time", "12:00");
    }
};

// "Rectangle" and "Text" (kit controls), "Source" (the component above) and "Clock" (a data source).
inline void registerTestTypes(scene::SceneTypeRegistry& types) {
    types.add<Owned<kit::Rectangle>>("Rectangle");
    types.add<Owned<kit::Text>>("Text");
    types.add<TestSource>("Source");
    types.add<TestClock>("Clock");
}

} // namespace scenetest
