// Scenes of many elements through the scene host's container and scene file: each scene is made
// from its file text (read, built, put in the container), shown (laid out and painted once into a
// 1280x720 frame) and freed, and the time of each step is printed per element. A cost that grows
// with the scene's size shows as a time per element that grows with the count.
//
// Three scenes: text elements side by side on the scene, the same texts as the children of one
// layer, and texts bound to a data source's labels. Counts are 1,000, 10,000 and 100,000 unless
// given on the command line (scene_scale_bench 1000 20000). Each scene is made, shown and freed
// several times, and the best time of each step is printed, which a busy machine disturbs least.
// Run from an optimised build without the sanitizers, or under Wine.
#include "kit/gfx/FakeGlyphs.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One named text element in a grid of 40 x 20 cells over the scene; more elements overlap.
std::string textElement(int i, const std::string& text) {
    std::string element = R"({"type":"Text","name":"t)";
    element.append(std::to_string(i)).append(R"(","x":)").append(std::to_string(i % 40 * 32));
    element.append(R"(,"y":)").append(std::to_string(i / 40 % 20 * 36));
    element.append(R"(,"Width":30,"Height":34,"Text":")").append(text).append(R"("})");
    return element;
}

std::string elementList(int count, const std::function<std::string(int)>& element) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list.append(",\n");
        list.append(element(i));
    }
    return list;
}

std::string sceneText(const std::string& elements) {
    std::string scene = R"({"width":)";
    scene.append(std::to_string(kWidth)).append(R"(,"height":)").append(std::to_string(kHeight));
    scene.append(R"(,"background":"16,24,40,255","children":[)").append(elements).append("]}");
    return scene;
}

std::string numberedText(int i) {
    return textElement(i, std::string("T").append(std::to_string(i)));
}

std::string flatTexts(int count) {
    return sceneText(elementList(count, numberedText));
}

std::string textsOnOneLayer(int count) {
    std::string layer =
        R"({"type":"Layer","name":"layer","Width":1280,"Height":720,"children":[)";
    layer.append(elementList(count, numberedText)).append("]}");
    return sceneText(layer);
}

std::string boundTexts(int count) {
    std::string elements = R"({"type":"Time","name":"clock"},)";
    elements.append(
        elementList(count, [](int i) { return textElement(i, "${clock.Hour}:${clock.Minute}"); }));
    return sceneText(elements);
}

struct StepTimes {
    double make = 0, show = 0, free = 0; // microseconds
};

// Makes, shows and frees the scene once; nothing when it did not load.
bool timeScene(const std::string& text, const scene::SceneTypeRegistry& types, StepTimes& times) {
    scene::ManualSceneRuntime rt;
    const kit::FakeTextMetrics metrics;
    const kit::FakeGlyphs glyphs;
    kit::Bitmap frame(kWidth, kHeight);
    kit::RasterCanvas canvas(frame, metrics, &glyphs);
    auto container = std::make_unique<scene::SceneContainer>(rt.runtime());

    Clock::time_point start = Clock::now();
    const SceneFile::LoadResult loaded = SceneFile::LoadText(*container, types, text);
    times.make = microsecondsSince(start);
    if (!loaded) {
        std::printf("  the scene did not load: %s\n", loaded.error.c_str());
        return false;
    }
    start = Clock::now();
    container->realign();
    container->paintTree(canvas, &glyphs);
    times.show = microsecondsSince(start);

    start = Clock::now();
    container.reset();
    times.free = microsecondsSince(start);
    return true;
}

// Small scenes run more often: 200,000 elements in all, from 3 to 20 rounds.
int roundsFor(int count) {
    return std::clamp(200000 / count, 3, 20);
}

void report(const char* what, const std::function<std::string(int)>& makeText, const std::vector<int>& counts,
            const scene::SceneTypeRegistry& types) {
    std::printf("%s (us per element, best of the rounds):\n", what);
    std::printf("  %9s %7s %10s %10s %10s\n", "children", "rounds", "make", "show", "free");
    for (const int count : counts) {
        const std::string text = makeText(count);
        const int rounds = roundsFor(count);
        StepTimes best{1e300, 1e300, 1e300};
        for (int round = 0; round < rounds; ++round) {
            StepTimes times;
            if (!timeScene(text, types, times))
                return;
            best = {std::min(best.make, times.make), std::min(best.show, times.show),
                    std::min(best.free, times.free)};
        }
        const double n = count;
        std::printf("  %9d %7d %10.2f %10.2f %10.2f\n", count, rounds, best.make / n, best.show / n,
                    best.free / n);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = std::atoi(argv[i]); count > 0)
            counts.push_back(count);
    if (counts.empty())
        counts = {1000, 10000, 100000};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);

    report("text elements on the scene", flatTexts, counts, types);
    report("text elements on one layer", textsOnOneLayer, counts, types);
    report("text elements bound to a source", boundTexts, counts, types);
    return 0;
}
