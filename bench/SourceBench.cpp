// One data source with 50 labels and 200 bound text elements, refreshed: the time from the refresh
// to every element showing its new text. The scene host keeps the labels in its scene-wide store
// and binds each element's text to its template ("${bench.L7} of ${bench.L8}"), as a scene file
// does. Run from an optimised build without the sanitizers.
#include "kit/widgets/Text.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/uKdDataSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = 50;
constexpr int kObjects = 200;
constexpr int kRuns = 2000;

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
    scene::SceneContainer container(rt.runtime());
    auto& source = static_cast<BenchSource&>(
        container.addComponent("bench", std::make_unique<BenchSource>(rt.runtime(), &container)));
    source.SetName("bench");
    for (int i = 0; i < kLabels; ++i)
        source.names.push_back(std::string("L").append(std::to_string(i)));
    std::vector<kit::Text*> texts;
    for (int i = 0; i < kObjects; ++i) {
        kit::Text& text = container.add(std::make_unique<kit::Text>());
        texts.push_back(&text);
        std::string tags;
        tags.append("${bench.L").append(std::to_string(i % kLabels)).append("} of ");
        tags.append("${bench.L").append(std::to_string((i + 1) % kLabels)).append("}");
        container.Bind(text, "Text", tags);
    }

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        source.ForceRefresh();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::string expected = std::to_string(source.round * 100 + 7);
    expected.append(" of ").append(std::to_string(source.round * 100 + 8));
    if (texts[7]->text() != expected) {
        std::printf("wrong text: %s\n", texts[7]->text().c_str());
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("refresh of %d labels to %d bound text elements, %d runs: median %.1f us, 90%% %.1f us, max %.1f us\n",
                kLabels, kObjects, kRuns, times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    return 0;
}
