// Times the theme manager on 1000 staged themes (theme.json and a 640 x 360 preview.jpg each) on
// the real Windows backend: from the request (the form made and opened, as the tray does) to the
// list laid out, to its first paint, and to the first paint after every card on the first screen
// got its thumbnail; cold (thumbnails still to be made) and warm (thumbnails present). Prints
// where the time went beside the totals. Run under Wine by hand:
// tools/wine-run build/win/bench/manager_bench.exe [themes]
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "bench/QuietManagerHost.h"
#include "shared/FileIO.h"
#include "engine/manager/FrmManageThemes.h"
#include "workshop/ThemeItems.h"
#include "workshop/win/ThumbnailLoader.h"
#include "kit/widgets/ListBox.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/Program.h"
#include "shared/uCfg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- staging

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
constexpr int kDistinctPictures = 24;

// Gradients of different hues, so the JPEGs are of a realistic size and no two neighbours match.
std::vector<std::string> MakePictures(const kit::win32::GdiplusCodec& codec) {
    std::vector<std::string> pictures;
    for (int i = 0; i < kDistinctPictures; ++i) {
        kit::Bitmap bitmap(kPictureWidth, kPictureHeight);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                bitmap.setStraightPixel(x, y,
                                        kit::MakeColor((x + i * 37) % 256,
                                                       (y * 255 / kPictureHeight + i * 53) % 256,
                                                       ((x ^ y) + i * 11) % 256));
        const kit::EncodedImage encoded = codec.encode(bitmap, kit::ImageFormat::Jpeg, 85);
        if (encoded.bytes)
            pictures.emplace_back(encoded.bytes->begin(), encoded.bytes->end());
    }
    return pictures;
}

std::string ThemeJson(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Theme %04d", index);
    return std::string(R"({"information": {"name": ")") + name +
           R"(", "author": "Bench", "ver": "1.0", "tag": "bench, colour"}})";
}

// Themes\Theme0000\ ... with theme.json and preview.jpg each; false when a file could not be written.
bool StageThemes(const std::string& themes, int count, const std::vector<std::string>& pictures) {
    for (int i = 0; i < count; ++i) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "Theme%04d\\", i);
        const std::string path = themes + folder;
        if (!FileIO::WriteBytesAtomic(path + "theme.json", ThemeJson(i)) ||
            !FileIO::WriteBytesAtomic(path + "preview.jpg",
                                      pictures[static_cast<std::size_t>(i) % pictures.size()]))
            return false;
    }
    return true;
}

// ---- the host: the real thumbnail loader, the scan on a thread, everything else doing nothing

// Written on the main thread, except the scan's moments (its worker; read after joining it).
struct Timings {
    Clock::time_point scanStart, scanEnd;
    std::optional<Clock::time_point> firstRequest;
    std::map<std::string, Clock::time_point> delivered; // folder -> when its thumbnail was handed over
};

class BenchHost final : public bench::QuietManagerHost {
public:
    BenchHost(kit::Dispatcher& dispatcher, std::string workshopCache, Timings& timings)
        : m_loader(dispatcher, std::move(workshopCache)), m_timings(timings) {}
    ~BenchHost() override { JoinWorkers(); }

    // Before the timings of the scan are read.
    void JoinWorkers() {
        for (std::thread& worker : m_workers)
            if (worker.joinable())
                worker.join();
    }

    void RunInBackground(std::function<void()> work) override {
        m_workers.emplace_back([this, work = std::move(work)] {
            m_timings.scanStart = Clock::now();
            work();
            m_timings.scanEnd = Clock::now();
        });
    }
    void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) override {
        if (!m_timings.firstRequest)
            m_timings.firstRequest = Clock::now();
        m_loader.Load(item, [this, folder = item.folderPath, done = std::move(done)](kit::Bitmap bitmap) {
            done(std::move(bitmap));
            m_timings.delivered.emplace(folder, Clock::now());
        });
    }
    void LoadThumbnailFile(const ThemeItems::ThumbnailFiles&, std::function<void(kit::Bitmap)> done) override {
        done({});
    }
    void InitSteam(SteamEvents events) override {
        if (events.inited)
            events.inited();
    }

private:
    Lumivo::ThumbnailLoader m_loader;
    Timings& m_timings;
    std::vector<std::thread> m_workers;
};

// ---- one opening of the manager

struct Figures {
    double construct = 0;     // the form made
    double scan = 0;          // the scan's work on its worker, its hand-over posted
    double build = 0;         // the scan's end -> the list laid out (the list built on the main thread)
    double laidOut = 0;       // request -> the list built and laid out
    double listPainted = 0;   // request -> the end of the first paint with the list
    double thumbsPainted = 0; // request -> the end of the first paint with every first-screen picture
    double thumbsLoaded = 0;  // first request -> the last first-screen thumbnail handed over
    double paintFrame = 0;    // the paint that showed them
    int firstScreen = 0;      // cards on the first screen
    int paints = 0;
    bool complete = false;
};

kit::Control* FindByName(kit::Control& control, std::string_view name) {
    if (control.name() == name)
        return &control;
    for (kit::Control* child : control.children())
        if (kit::Control* found = FindByName(*child, name))
            return found;
    return nullptr;
}

// The folders of the cards in the list's view, as the list lies now.
std::set<std::string> FirstScreen(const kit::ListBox& list) {
    std::set<std::string> folders;
    const float top = list.scrollOffset();
    const float bottom = top + list.height();
    for (const kit::ListBoxItem* item : list.items()) {
        const kit::RectF r = item->boundsRect();
        if (item->isVisible() && r.bottom > top && r.top < bottom)
            folders.insert(item->tagString());
    }
    return folders;
}

// What the message loop saw of one opening.
struct Moments {
    std::optional<Clock::time_point> laidOut, listPainted, thumbsPainted;
    std::set<std::string> firstScreen;
    double paintFrame = 0;
    int paints = 0;
};

bool AllDelivered(const std::set<std::string>& folders, const Timings& timings) {
    return !folders.empty() && std::all_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return timings.delivered.contains(folder);
    });
}

// Runs the thread's messages until the first screen of pictures was painted or 30 s passed,
// noting when the list was laid out and when the form's window painted.
Moments WatchOpening(const Lumivo::TFrmManageThemes& manager, const kit::ListBox& list, HWND window,
                     const Timings& timings, std::size_t themeCount, Clock::time_point deadline) {
    Moments moments;
    MSG msg;
    while (!moments.thumbsPainted && Clock::now() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (!moments.thumbsPainted && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool paint = msg.message == WM_PAINT && msg.hwnd == window;
            const bool picturesIn = AllDelivered(moments.firstScreen, timings);
            const Clock::time_point start = Clock::now();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            const Clock::time_point now = Clock::now();
            if (!moments.laidOut && manager.items().size() == themeCount &&
                list.count() == static_cast<int>(themeCount)) {
                moments.laidOut = now;
                moments.firstScreen = FirstScreen(list);
            }
            if (!paint)
                continue;
            ++moments.paints;
            if (moments.laidOut && !moments.listPainted)
                moments.listPainted = now;
            if (picturesIn) {
                moments.thumbsPainted = now;
                moments.paintFrame = msBetween(start, now);
            }
        }
    }
    return moments;
}

Figures FiguresOf(Clock::time_point request, const Moments& moments, const Timings& timings) {
    Figures figures;
    figures.firstScreen = static_cast<int>(moments.firstScreen.size());
    figures.paints = moments.paints;
    figures.paintFrame = moments.paintFrame;
    figures.scan = msBetween(timings.scanStart, timings.scanEnd);
    figures.complete = moments.laidOut && moments.listPainted && moments.thumbsPainted;
    if (!figures.complete)
        return figures;
    figures.laidOut = msBetween(request, *moments.laidOut);
    figures.build = msBetween(timings.scanEnd, *moments.laidOut);
    figures.listPainted = msBetween(request, *moments.listPainted);
    figures.thumbsPainted = msBetween(request, *moments.thumbsPainted);
    Clock::time_point lastDelivered = *timings.firstRequest;
    for (const std::string& folder : moments.firstScreen)
        lastDelivered = std::max(lastDelivered, timings.delivered.at(folder));
    figures.thumbsLoaded = msBetween(*timings.firstRequest, lastDelivered);
    return figures;
}

// The manager made and opened on the Installed tab, as the tray does, and watched until its
// first screen of pictures was painted.
Figures OpenManager(kit::win32::Program& program, const std::string& cache, std::size_t themeCount) {
    Timings timings;
    BenchHost host(program.dispatcher(), cache, timings);
    const Clock::time_point request = Clock::now();
    Lumivo::TFrmManageThemes manager(program.services(), program.timers(), host, program.dialogs());
    const double construct = msBetween(request, Clock::now());
    manager.Open(Lumivo::ManagerTab::Installed);
    const auto* list = static_cast<const kit::ListBox*>(FindByName(manager.form().root(), "lbox"));
    if (!list) {
        std::printf("no list named lbox on the form\n");
        return {};
    }
    const HWND window = kit::win32::FormWindow::of(manager.form()).hwnd();
    const Moments moments =
        WatchOpening(manager, *list, window, timings, themeCount, request + std::chrono::seconds(30));
    host.JoinWorkers();
    Figures figures = FiguresOf(request, moments, timings);
    figures.construct = construct;
    return figures;
}

void Print(const char* run, const Figures& f) {
    std::printf("%s:%s\n", run, f.complete ? "" : " INCOMPLETE (30 s passed)");
    std::printf("  request -> list laid out            %8.1f ms   (goal 300 ms)\n", f.laidOut);
    std::printf("  request -> list painted             %8.1f ms\n", f.listPainted);
    std::printf("  request -> first screen of pictures %8.1f ms   (goal 500 ms)\n", f.thumbsPainted);
    std::printf("    form made                         %8.1f ms\n", f.construct);
    std::printf("    scan on the worker                %8.1f ms\n", f.scan);
    std::printf("    list handed over and built        %8.1f ms\n", f.build);
    std::printf("    %2d thumbnails: first request -> handed over %6.1f ms\n", f.firstScreen, f.thumbsLoaded);
    std::printf("    the paint that showed them        %8.1f ms   (%d paints in all)\n", f.paintFrame,
                f.paints);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const auto program = kit::win32::Program::create(kit::win32::Ole::On);
    if (!program)
        return 1;

    const std::filesystem::path base = std::filesystem::temp_directory_path() / "lumivo-manager-bench";
    std::filesystem::remove_all(base);
    const std::u8string baseText = base.u8string();
    const std::string folder = FileIO::WithTrailingDelimiter(std::string(baseText.begin(), baseText.end()));
    uCfg::ThemesPath = folder + "Themes\\";
    const std::string cache = folder + "Cache\\";

    const Clock::time_point stageStart = Clock::now();
    const std::vector<std::string> pictures = MakePictures(program->codec());
    if (pictures.size() != kDistinctPictures || !StageThemes(uCfg::ThemesPath, count, pictures)) {
        std::printf("staging failed in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%d themes staged in %.0f ms (%d distinct %dx%d pictures)\n", count,
                msBetween(stageStart, Clock::now()), kDistinctPictures, kPictureWidth, kPictureHeight);

    for (int round = 0; round < 2; ++round) {
        const Clock::time_point scanStart = Clock::now();
        ThemeItems::ScanInputs inputs;
        inputs.themesPath = uCfg::ThemesPath;
        const std::size_t scanned = ThemeItems::ScanThemes(inputs).size();
        std::printf("ScanThemes alone: %zu entries in %.1f ms\n", scanned,
                    msBetween(scanStart, Clock::now()));
    }
    Print("cold (thumbnails to be made)", OpenManager(*program, cache, static_cast<std::size_t>(count)));
    Print("warm (thumbnails present)", OpenManager(*program, cache, static_cast<std::size_t>(count)));

    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return 0;
}
