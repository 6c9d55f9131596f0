// The designer's property panels under Wine (run by hand: bench/props-bench): 20 effect
// instances of 100 properties each on a real window. Measures building one instance's panel
// (rows, their native edits, layout and the first paint), and switching the shown instance:
// with every panel built once and only the chosen one visible, and with the shown panel built
// anew at each switch. A switch ends once the window has painted and its edits are placed.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "bench/QpcTiming.h"
#include "designer/props/FmAssetItem.h"
#include "designer/props/win/PropShellWin.h"
#include "kit/widgets/Layout.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Json = KJson::Json;

constexpr int kInstances = 20;
constexpr int kProperties = 100;
constexpr int kRounds = 5; // each round switches through every instance

struct NoRenderer : Tessary::PropCommandSink {
    void SendCmdToDesignCore(std::string) override {}
};

using QpcTiming::Milliseconds;
using QpcTiming::Now;
using QpcTiming::Percentile;

void Report(const char* what, const std::vector<double>& ms) {
    std::printf("%-44s median %7.1f ms   p90 %7.1f ms   max %7.1f ms   (%zu)\n", what, Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 1.0), ms.size());
}

// 100 properties cycling through the row kinds an effect uses most.
Json Instance(int n) {
    static const std::array<const char*, 10> kinds = {R"({"kind":"number","value":"2.5","rang":"0,10"})",
                                                      R"({"kind":"percent","rang":"0,1","value":"0.5"})",
                                                      R"({"kind":"vector3","value":"1,2,3"})",
                                                      R"({"kind":"color","value":"10,20,30,255"})",
                                                      R"({"kind":"checkbox","value":"True"})",
                                                      R"({"kind":"string","value":"text"})",
                                                      R"({"kind":"combobox","items":"A,B,C","value":"B"})",
                                                      R"({"kind":"MinMax","value":"1,4"})",
                                                      R"({"kind":"vector2","value":"(Vector2)1,2"})",
                                                      R"({"kind":"xyz","value":"0,0,1"})"};
    Json properties = Json::array();
    for (int i = 0; i < kProperties; ++i) {
        Json p = Json::parse(kinds[static_cast<std::size_t>(i) % kinds.size()]);
        p["name"] = "prop" + std::to_string(i);
        p["title"] = "Property " + std::to_string(i);
        properties.push_back(std::move(p));
    }
    return {{"name", "Effect " + std::to_string(n)}, {"kind", "particle"}, {"properties", properties}};
}

class Bench {
public:
    Bench() {
        for (int i = 0; i < kInstances; ++i)
            instances.push_back(Instance(i));
        form.setBounds({0, 0, 420, 700});
        kit::win32::FormWindow::of(form).centreOnScreen();
        form.show();
        program->dispatcher().waitPumping(300);
    }

    Tessary::TFmAssetItem& Build(int i) {
        auto& panel = area.addPlaced<Tessary::TFmAssetItem>(
            {.align = kit::Align::Top}, services, "C:\\Themes\\Bench\\", "particle" + std::to_string(i + 1),
            [this, i] { return &instances[static_cast<std::size_t>(i)]; });
        kit::win32::attachNativeViews(form);
        return panel;
    }
    // Until the window has painted what changed and its edits are placed.
    void Settle() {
        kit::win32::FormWindow::of(form).paintNow();
        program->dispatcher().processPending();
    }

    std::unique_ptr<kit::win32::Program> program = kit::win32::Program::create(kit::win32::Ole::Off);
    std::vector<Json> instances;
    NoRenderer renderer;
    kit::Form form{program->services()};
    kit::Layout& area = form.root().addPlaced<kit::Layout>({.align = kit::Align::Client});
    Tessary::PropShellWin shell{form, {program->dialogs(), program->codec(), program->timers()}};
    Tessary::PropServices services{
        renderer, shell, program->dialogs(), &program->codec(), program->timers(), program->dispatcher(), [] {
            return Tessary::BackgroundState{};
        }};
};

} // namespace

int wmain() {
    Bench bench;
    if (!bench.program)
        return 1;
    std::printf("%d instances of %d properties\n", kInstances, kProperties);

    // Every panel built once; a switch shows the chosen one and hides the one before.
    std::vector<Tessary::TFmAssetItem*> panels;
    std::vector<double> builds;
    for (int i = 0; i < kInstances; ++i) {
        const LONGLONG start = Now();
        Tessary::TFmAssetItem& panel = bench.Build(i);
        for (Tessary::TFmAssetItem* other : panels)
            other->setVisible(false);
        bench.Settle();
        builds.push_back(Milliseconds(Now() - start));
        panels.push_back(&panel);
    }
    Report("build a panel (rows, edits, first paint)", builds);

    std::vector<double> switches;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kInstances; ++i) {
            const LONGLONG start = Now();
            for (int j = 0; j < kInstances; ++j)
                panels[static_cast<std::size_t>(j)]->setVisible(j == i);
            bench.Settle();
            switches.push_back(Milliseconds(Now() - start));
        }
    }
    Report("switch: show a built panel", switches);

    // The shown panel made anew at each switch, the one before freed.
    for (Tessary::TFmAssetItem* panel : panels)
        bench.area.remove(*panel);
    std::vector<double> rebuilds;
    Tessary::TFmAssetItem* shown = nullptr;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kInstances; ++i) {
            const LONGLONG start = Now();
            if (shown)
                bench.area.remove(*shown);
            shown = &bench.Build(i);
            bench.Settle();
            rebuilds.push_back(Milliseconds(Now() - start));
        }
    }
    Report("switch: free the shown panel, build the next", rebuilds);
    return 0;
}
