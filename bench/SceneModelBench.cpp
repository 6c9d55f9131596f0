// A scene of objects of mixed types through their scene objects: loaded from its file text (read,
// each object made and loaded through its model, bound to the scene's clock, put in place) and
// shown (laid out and painted once into a 1280x720 frame), then saved back (the scene file's tree
// from every model, and its text) and exported (the web page gathered from every model and
// composed, in memory). The goals: load to first frame under 100 ms and save under 20 ms for 500
// objects.
//
// Counts are 500 and 5,000 unless given on the command line (scene_model_bench 500 2000); the time
// per object shows whether a cost grows faster than the scene. Each scene runs several rounds and
// the best time of each step is printed, which a busy machine disturbs least. Run from an
// optimised build without the sanitizers (build/release), or under Wine.
#include "kit/gfx/FakeGlyphs.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/host/SceneWebExport.h"
#include "scene/host/WebExport.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using KJson::Json;

constexpr int kWidth = 1280, kHeight = 720;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// prefix + the number (GCC 12 warns wrongly of "o" + std::to_string(i) inlined).
std::string numbered(const char* prefix, int number) {
    std::string text(prefix);
    return text.append(std::to_string(number));
}

// One object of the mix at grid cell i: texts (every other one bound to the clock), pictures,
// gauges, buttons, and a layer or a turned 3D layer holding a text.
Json mixedObject(int i) {
    static const char* const kTypes[] = {"Text", "Image", "ProgressBar", "Circle", "Pie", "Button", "Layer", "Layer3D"};
    const std::string type = kTypes[i % 8];
    Json node = {{"type", type},
                 {"name", numbered("o", i)},
                 {"x", i % 40 * 32},
                 {"y", i / 40 % 20 * 36},
                 {"width", 30},
                 {"height", 34},
                 {"onClick", "bump"}};
    if (type == "Text")
        node["text"] = i % 16 == 0 ? "${clock.Hour}:${clock.Minute}" : numbered("T", i);
    else if (type == "ProgressBar" || type == "Circle" || type == "Pie")
        node["percent"] = i % 100;
    else if (type == "Layer" || type == "Layer3D")
        node["children"] = {{{"type", "Text"}, {"name", numbered("c", i)}, {"text", "inner"}}};
    if (type == "Layer3D")
        node["RotationAngleY"] = 20;
    return node;
}

// count objects (a layer's text counts with its layer) and the clock they bind to.
std::string sceneText(int count) {
    Json children = {{{"type", "Time"}, {"name", "clock"}}};
    for (int i = 0; i < count; ++i)
        children.push_back(mixedObject(i));
    const Json scene = {
        {"width", kWidth},
        {"height", kHeight},
        {"background", "16,24,40,255"},
        {"actions", {{"bump", {{"commands", {{{"cmd", "move"}, {"target", "o1"}, {"x", "4"}}}}}}}},
        {"children", children}};
    return scene.dump();
}

struct StepTimes {
    double load = 0, show = 0, save = 0, exportPage = 0; // milliseconds
};

bool timeScene(const std::string& text, const scene::SceneTypeRegistry& types, StepTimes& times) {
    scene::ManualSceneRuntime rt;
    const kit::FakeTextMetrics metrics;
    const kit::FakeGlyphs glyphs;
    kit::Bitmap frame(kWidth, kHeight);
    kit::RasterCanvas canvas(frame, metrics, &glyphs);
    scene::SceneContainer container(rt.runtime());
    container.setBounds(0, 0, kWidth, kHeight);

    Clock::time_point start = Clock::now();
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, text);
    times.load = millisecondsSince(start);
    if (!loaded) {
        std::printf("  the scene did not load: %s\n", loaded.error.c_str());
        return false;
    }
    start = Clock::now();
    container.realign();
    container.paintTree(canvas, &glyphs);
    times.show = millisecondsSince(start);

    start = Clock::now();
    const std::string saved = KJson::FileText(SceneFile::SaveTree(container));
    times.save = millisecondsSince(start);

    start = Clock::now();
    const WebExport::WebPage page = WebExport::Compose(SceneWebExport::Gather(container, "bench"));
    times.exportPage = millisecondsSince(start);
    return !saved.empty() && !page.html.empty();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = std::atoi(argv[i]); count > 0)
            counts.push_back(count);
    if (counts.empty())
        counts = {500, 5000};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);

    std::printf("scenes of mixed objects through their models (ms, best of the rounds; us per object)\n");
    std::printf("  %8s %6s %9s %9s %11s %9s %9s %9s %9s\n", "objects", "rounds", "load", "show", "first frame",
                "save", "export", "us/load", "us/save");
    for (const int count : counts) {
        const std::string text = sceneText(count);
        const int rounds = std::clamp(20000 / count, 3, 20);
        StepTimes best{1e300, 1e300, 1e300, 1e300};
        double bestFirstFrame = 1e300;
        for (int round = 0; round < rounds; ++round) {
            StepTimes times;
            if (!timeScene(text, types, times))
                return 1;
            best = {std::min(best.load, times.load), std::min(best.show, times.show), std::min(best.save, times.save),
                    std::min(best.exportPage, times.exportPage)};
            bestFirstFrame = std::min(bestFirstFrame, times.load + times.show);
        }
        std::printf("  %8d %6d %9.2f %9.2f %11.2f %9.2f %9.2f %9.2f %9.2f\n", count, rounds, best.load, best.show,
                    bestFirstFrame, best.save, best.exportPage, best.load * 1000 / count, best.save * 1000 / count);
        std::fflush(stdout);
    }
    return 0;
}
