// Times the designer's asset picker listing 1,000 assets against the theme manager listing 1,000
// themes, on the headless backend: from the request (the form made and shown) to its Installed list
// built, the scan included; the median of several rounds of each, and their ratio. Portable: run
// natively from an optimised build without the sanitizers (build/release/bench/asset_list_bench
// [count]) or under Wine.
#include "bench/QuietManagerHost.h"
#include "designer/FrmManageAssets.h"
#include "engine/manager/FrmManageThemes.h"
#include "shared/FileIO.h"
#include "shared/KSettingIni.h"
#include "shared/uCfg.h"

#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/ListBox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

// Asks for nothing the list needs: no Steam, no thumbnails; background work runs at once.
class QuietHost final : public bench::QuietManagerHost {
public:
    std::string GalleryUrl() const override { return "http://gallery.invalid"; }
};

struct Bench {
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    QuietHost host;
    kit::FakeDialogs dialogs;
};

void Stage(const std::string& folder, int count, const std::function<std::string(int)>& descriptor,
           const char* file) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Item %04d", i);
        FileIO::WriteBytesAtomic(FileIO::WithTrailingDelimiter(folder + name) + file, descriptor(i));
    }
}

int CountListed(kit::Form& form) {
    return static_cast<kit::ListBox*>(form.root().findDescendant("lbox"))->count();
}

// The median milliseconds of the rounds, each from the request to the list built.
double Median(const std::function<int()>& round, int expected) {
    std::vector<double> times;
    for (int r = 0; r < kRounds; ++r) {
        const auto start = Clock::now();
        const int listed = round();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (listed != expected)
            std::printf("  listed %d of %d\n", listed, expected);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "asset_list_bench";
    std::filesystem::remove_all(root);
    const std::string themes = FileIO::WithTrailingDelimiter((root / "Themes").string());
    const std::string assets = FileIO::WithTrailingDelimiter((root / "Assets").string());
    Stage(themes, count, [](int i) { return R"({"information":{"name":"Theme )" + std::to_string(i) + "\"}}"; },
          "theme.json");
    Stage(assets, count, [](int i) { return R"({"kind":"particle","name":"Asset )" + std::to_string(i) + "\"}"; },
          "item.json");
    uCfg::ThemesPath = themes;
    KSettingIni::Initsetting((root / "settings.ini").string());

    const double manager = Median(
        [] {
            Bench b;
            Lumivo::TFrmManageThemes form(b.services, b.timers, b.host, b.dialogs);
            form.Open(Lumivo::ManagerTab::Installed);
            b.dispatcher.processPending();
            return CountListed(form.form());
        },
        count);
    const double picker = Median(
        [&] {
            Bench b;
            Tessary::TFrmManageAssets form(b.services, b.timers, b.host, b.dialogs,
                                           {"particle", (root / "designer.ini").string(), &assets});
            form.Show();
            b.dispatcher.processPending();
            return CountListed(form.form());
        },
        count);
    std::printf("%d themes in the theme manager: %.1f ms\n", count, manager);
    std::printf("%d assets in the asset picker:  %.1f ms\n", count, picker);
    std::printf("picker / manager: %.2f\n", picker / manager);
    std::filesystem::remove_all(root);
    return 0;
}
