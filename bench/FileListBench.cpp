// Times a file list box over a folder of many entries (10,000 by default) on the real Windows
// backend and shell, as the scene host shows it: from setting the folder to the list laid out and
// its first screen on the window, then, with the message loop running, to the icons of the
// entries in view, and how long the main thread was kept from its messages meanwhile (how usable
// the list is while icons load). The first round meets the folder new; the others refill it, as a
// folder change does. The icons load in the program's own main loop, which serves posted messages
// and input before the timer that loads them. Run under Wine by hand:
// tools/wine-run build/win/bench/file_list_bench.exe [entries]
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/anim/AnimationDriver.h"
#include "kit/time/Timer.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/Program.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/win/FileShellWin.h"
#include "scene/win/MachineSystem.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultEntries = 10000;
constexpr int kRounds = 5;
constexpr std::int64_t kIconWaitMs = 60000;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Empty files of a few kinds, so the shell has several icons to find.
bool StageFolder(const std::string& folder, int entries) {
    static const char* const kinds[] = {".txt", ".png", ".exe", ".ini", ".zip"};
    for (int i = 0; i < entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "entry%05d%s", i, kinds[i % 5]);
        if (!FileIO::WriteBytesAtomic(folder + name, ""))
            return false;
    }
    return true;
}

struct Round {
    double listing = 0;     // the folder read alone
    double listed = 0;      // the folder set: read, items made and laid out
    double firstScreen = 0; // ... and painted onto the window
    double icons = 0;       // from the first screen to the icons in view
    double longestWait = 0; // the longest the main thread kept a posted task waiting meanwhile
};

// A thread posts a task to the main thread every few milliseconds, as input would arrive, and the
// longest any of them waited to run is noted: how long input waits while the icons load.
class Responsiveness {
public:
    static constexpr auto kEvery = std::chrono::milliseconds(5);

    explicit Responsiveness(kit::Dispatcher& dispatcher) : m_dispatcher(dispatcher) {}
    ~Responsiveness() { Stop(); }
    void Start() {
        m_longest = 0;
        m_running = true;
        m_poster = std::thread([this] {
            while (m_running) {
                const Clock::time_point posted = Clock::now();
                m_dispatcher.post([this, posted] { m_longest = std::max(m_longest, msBetween(posted, Clock::now())); });
                std::this_thread::sleep_for(kEvery);
            }
        });
    }
    // Main thread: once the posts still queued have run.
    double Stop() {
        if (!m_poster.joinable())
            return m_longest;
        m_running = false;
        m_poster.join();
        m_dispatcher.processPending();
        return m_longest;
    }

private:
    kit::Dispatcher& m_dispatcher;
    std::atomic<bool> m_running{false};
    std::thread m_poster;
    double m_longest = 0; // main thread only
};

// The program's own main loop, as the scene host runs it, until done holds (checked every 10 ms)
// or kIconWaitMs pass; whether done held.
bool RunUntil(kit::win32::Program& program, const std::function<bool()>& done) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kIconWaitMs);
    kit::Timer check(program.timers());
    check.setInterval(10);
    check.onTimer = [&] {
        if (done() || Clock::now() > end)
            kit::win32::quitMainLoop(0);
    };
    check.start();
    kit::win32::runMainLoop();
    return done();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultEntries;
    KPath::InitSysPath();
    const std::string folder = KPath::TempPath + "lumivo-file-list-bench\\";
    FileIO::RemoveTree(folder);
    if (!FileIO::CreateDirectoryTree(folder) || !StageFolder(folder, entries)) {
        std::fprintf(stderr, "could not stage %d entries in %s\n", entries, folder.c_str());
        return 1;
    }
    const auto program = kit::win32::Program::create(kit::win32::Ole::On);
    if (!program || !program->hasPictureCodecs())
        return 1;
    kit::AnimationDriver animations(program->timers(), program->clock());
    scene::SceneRuntimeOwner runtime(program->clock(), program->timers(), program->dispatcher(), animations);
    runtime.runtime().system = &scene::win::MachineSystem();
    scene::win::WindowsFileShell shell(program->text(), program->codec());
    runtime.runtime().fileShell = &shell;
    {
        kit::Form form(program->services(), kit::formWindowClass("TFrmSceneHost"));
        form.setKind(kit::FormKind::Borderless);
        form.setBounds({0, 0, 1280, 720});
        auto& container = form.root().add(std::make_unique<scene::SceneContainer>(runtime.runtime()));
        container.setForm(&form);
        container.setBounds(0, 0, 1280, 720);
        auto& list = container.add(std::make_unique<uKDControls::TKdFileListbox>(runtime.runtime(), &container));
        list.setBounds(0, 0, 1280, 720);
        form.show();
        kit::win32::FormWindow& window = kit::win32::FormWindow::of(form);
        window.paintNow();
        program->dispatcher().waitPumping(200);
        Responsiveness responsiveness(program->dispatcher());

        std::vector<Round> rounds;
        for (int i = 0; i < kRounds; ++i) {
            Round round;
            Clock::time_point start = Clock::now();
            const auto listing = shell.ListFolder(folder);
            round.listing = msBetween(start, Clock::now());
            if (!listing || static_cast<int>(listing->size()) != entries) {
                std::fprintf(stderr, "the folder lists %zu entries\n", listing ? listing->size() : 0);
                return 1;
            }
            start = Clock::now();
            if (i == 0)
                list.SetFolderPath(folder);
            else
                list.RefreshIcons();
            round.listed = msBetween(start, Clock::now());
            window.paintNow();
            const Clock::time_point shown = Clock::now();
            round.firstScreen = msBetween(start, shown);
            responsiveness.Start();
            if (!RunUntil(*program, [&] { return list.PendingIcons() == 0; }))
                std::fprintf(stderr, "round %d: icons still loading after %lld ms\n", i + 1,
                             static_cast<long long>(kIconWaitMs));
            round.icons = msBetween(shown, Clock::now());
            round.longestWait = responsiveness.Stop();
            program->dispatcher().waitPumping(50);
            if (list.count() != entries + 1) {
                std::fprintf(stderr, "the list shows %d items\n", list.count());
                return 1;
            }
            rounds.push_back(round);
        }

        std::printf("A file list box over %d entries at 1280 x 720 (items of 90 x 100)\n", entries);
        std::printf("%-8s %10s %10s %14s %12s %14s\n", "round", "listing", "listed", "first screen", "icons after",
                    "longest wait");
        for (std::size_t i = 0; i < rounds.size(); ++i)
            std::printf("%-8s %8.1f ms %8.1f ms %12.1f ms %10.1f ms %12.1f ms\n",
                        i == 0 ? "new" : ("again " + std::to_string(i)).c_str(), rounds[i].listing,
                        rounds[i].listed, rounds[i].firstScreen, rounds[i].icons, rounds[i].longestWait);
        std::vector<double> again;
        for (std::size_t i = 1; i < rounds.size(); ++i)
            again.push_back(rounds[i].firstScreen);
        std::printf("list and first screen: %.1f ms new, %.1f ms median again (goal: under 200 ms)\n",
                    rounds[0].firstScreen, Median(again));
        container.setForm(nullptr);
    }
    FileIO::RemoveTree(folder);
    return 0;
}
