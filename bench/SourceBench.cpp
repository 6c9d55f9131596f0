// One data source with 50 labels and 200 bound objects, refreshed: the time from the refresh to
// every object holding its new text. The labels live in a scene-wide store as a host keeps them;
// each object expands its template ("${bench.L7} of ${bench.L8}") through that store, as scene
// objects do. Run from an optimised build without the sanitizers.
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/runtime/UKIntf.h"
#include "scene/sources/uKdDataSource.h"

#include "shared/TextCase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = 50;
constexpr int kObjects = 200;
constexpr int kRuns = 2000;

class Host final : public kit::meta::Object, public UKIntf::IKDataSourceIntf {
public:
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"Host", nullptr, {}};
        return info;
    }
    std::string GetLabel(std::string_view key) override {
        const auto found = labels.find(TextCase::AsciiLower(key));
        return found == labels.end() ? std::string() : found->second;
    }
    void SetLabel(std::string_view key, std::string_view value) override {
        labels[TextCase::AsciiLower(key)] = value;
    }
    void ClearLabels(std::string_view) override {}
    void InitLabels(std::string_view, std::string_view) override {}
    void SaveLabels(std::string_view, std::string_view) override {}

    std::map<std::string, std::string> labels;
};

class Bound final : public kit::meta::Object, public UKIntf::IKBindingIntf {
public:
    explicit Bound(UKIntf::IKDataSourceIntf& store) : m_store(store) {}
    const kit::meta::ClassInfo& classInfo() const noexcept override {
        static constexpr kit::meta::ClassInfo info{"Bound", nullptr, {}};
        return info;
    }
    void UpdateBindingValue(kit::meta::Object*, std::string_view, std::string_view tags) override {
        std::string out;
        std::size_t at = 0;
        while (true) {
            const auto open = tags.find("${", at);
            const auto close = open == std::string_view::npos ? open : tags.find('}', open);
            if (close == std::string_view::npos) {
                out.append(tags.substr(at));
                break;
            }
            out.append(tags.substr(at, open - at));
            out += m_store.GetLabel(tags.substr(open + 2, close - open - 2));
            at = close + 1;
        }
        text = std::move(out);
    }
    void RemoveBindDs(kit::meta::Object*) override {}

    std::string text;

private:
    UKIntf::IKDataSourceIntf& m_store;
};

class BenchSource final : public uKdDataSource::TkdDataSource {
public:
    using TkdDataSource::TkdDataSource;
    void UpdateLabels() override {
        TkdDataSource::UpdateLabels();
        ++round;
        for (int i = 0; i < kLabels; ++i)
            SetLabel(names[static_cast<std::size_t>(i)], std::to_string(round * 100 + i));
    }
    int round = 0;
    std::vector<std::string> names;
};

} // namespace

int main() {
    scene::ManualSceneRuntime rt;
    Host host;
    std::vector<std::unique_ptr<Bound>> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(std::make_unique<Bound>(host));
    auto source = std::make_unique<BenchSource>(rt.runtime(), &host);
    source->SetName("bench");
    for (int i = 0; i < kLabels; ++i)
        source->names.push_back(std::string("L").append(std::to_string(i)));
    for (int i = 0; i < kObjects; ++i) {
        std::string tags;
        tags.append("${bench.L").append(std::to_string(i % kLabels)).append("} of ");
        tags.append("${bench.L").append(std::to_string((i + 1) % kLabels)).append("}");
        source->AddBinding(objects[static_cast<std::size_t>(i)].get(), "Text", tags);
    }

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        source->ForceRefresh();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::string expected = std::to_string(source->round * 100 + 7);
    expected.append(" of ").append(std::to_string(source->round * 100 + 8));
    if (objects[7]->text != expected) {
        std::printf("wrong text: %s\n", objects[7]->text.c_str());
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("refresh of %d labels to %d bound objects, %d runs: median %.1f us, 90%% %.1f us, max %.1f us\n",
                kLabels, kObjects, kRuns, times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    return 0;
}
