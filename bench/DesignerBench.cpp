// The designer under Wine (run by hand: bench/designer-bench): start to a usable main window on a
// project of 200 effect instances, through the real Tessary.exe; an edit to the renderer's
// receipt of its command, the designer's window made in this process with the renderer stand-in
// embedded, over 1000 edits paced as typing; and that window's page of the 200 instances shown
// the first time (their panels and property rows built). Figures from the performance counter, which is one
// clock for every process.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "bench/QpcTiming.h"
#include "designer/win/TessaryShellWin.h"
#include "kit/widgets/Edit.h"
#include "kit/win32/FormWindow.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "tests/shared/win/RecorderFixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using RecorderFixture::Event;
using RecorderFixture::RecorderFolder;

constexpr int kStarts = 5;
constexpr int kEdits = 1000;
constexpr int kEffectInstances = 200;

using QpcTiming::Milliseconds;
using QpcTiming::Now;
using QpcTiming::Percentile;

bool Copy(const wchar_t* built, const std::string& target) {
    wchar_t source[MAX_PATH] = {};
    GetFullPathNameW(built, MAX_PATH, source, nullptr);
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(target)).parent_path());
    return CopyFileW(source, Win::toWide(target).c_str(), FALSE) != 0;
}

std::string BigProject(const RecorderFolder& folder) {
    const std::string project = folder / "Themes\\Two Hundred\\";
    KJson::Json particles = KJson::Json::object();
    for (int i = 1; i <= kEffectInstances; ++i) {
        const std::string n = std::to_string(i);
        particles["particle" + n] = {{"name", "Snow"},
                                     {"kind", "particle"},
                                     {"enabled", true},
                                     {"path", "Res\\particle" + n + "\\"},
                                     {"properties", {{{"name", "speed"}, {"value", 1}}}}};
    }
    KJson::Json tree = {{"information", {{"name", "Two Hundred"}}},
                        {"background", {{"kind", "Image"}}},
                        {"effects", {{"particles", particles}}}};
    FileIO::WriteBytesAtomic(project + "theme.json", tree.dump(2));
    FileIO::WriteBytesAtomic(project + "a.jpg", "a");
    FileIO::WriteBytesAtomic(project + "b.jpg", "b");
    return project;
}

HWND VisibleWindowOf(DWORD pid) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"FMTFrmTessary", nullptr); w;
         w = FindWindowExW(nullptr, w, L"FMTFrmTessary", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

// Start of Tessary.exe to its main window visible with the project's caption.
void MeasureStart(const RecorderFolder& folder, const std::string& project) {
    std::vector<double> times;
    for (int i = 0; i < kStarts; ++i) {
        const LONGLONG start = Now();
        RecorderFixture::ChildProcess designer(folder / "Tessary.exe", "\"edittheme:" + project + "\"");
        wchar_t caption[128] = {};
        for (int waited = 0; waited < 20000; ++waited) {
            if (const HWND w = VisibleWindowOf(designer.pid());
                w && GetWindowTextW(w, caption, 128) &&
                std::wstring(caption).find(L"Two Hundred") != std::wstring::npos)
                break;
            Sleep(1);
        }
        times.push_back(Milliseconds(Now() - start));
    }
    std::printf("start to usable window, %d instances: median %.0f ms (of %d starts)\n", kEffectInstances,
                Percentile(times, 0.5), kStarts);
}

void MeasureEdits(kit::win32::Program& program, const RecorderFolder& folder, const std::string& project) {
    KSettingIni::Initsetting(folder / "settings.ini");
    KPath::AppPath = folder.path() + "\\";
    auto shell = DesignerWin::TessaryShell::create(program, {folder / "Themes", ""});
    shell->open(project);
    const std::string log = folder / "Quellon\\fixture-log";
    const auto args = RecorderFixture::WaitForEvents({log}, Event("args"), 1, 15000);
    const DWORD renderer = args.empty() ? 0 : args.back().value("pid", 0u);
    program.dispatcher().waitPumping(3000); // embedded, and its first commands through
    kit::Control* src = nullptr;
    std::vector<kit::Control*> stack{&shell->form().form().root()};
    while (!stack.empty() && !src) {
        kit::Control* c = stack.back();
        stack.pop_back();
        if (c->name() == "edSrc")
            src = c;
        for (kit::Control* child : c->children())
            stack.push_back(child);
    }
    const std::size_t before =
        RecorderFixture::WaitForEvents({log}, Event("copydata", renderer), 0, 0).size();
    std::vector<LONGLONG> sentAt;
    for (int i = 0; i < kEdits; ++i) {
        sentAt.push_back(Now());
        static_cast<kit::Edit*>(src)->setText(i % 2 ? "a.jpg" : "b.jpg");
        program.dispatcher().waitPumping(5);
    }
    const auto lines =
        RecorderFixture::WaitForEvents({log}, Event("copydata", renderer), before + kEdits, 30000);
    std::vector<double> delays;
    for (std::size_t i = before; i < lines.size() && i - before < sentAt.size(); ++i)
        delays.push_back(Milliseconds(lines[i].value("qpc", LONGLONG{0}) - sentAt[i - before]));
    if (delays.empty()) {
        std::printf("edit to renderer: nothing received\n");
        return;
    }
    std::printf("edit to renderer's receipt, %zu edits: median %.2f ms, 99th percentile %.2f ms\n",
                delays.size(), Percentile(delays, 0.5), Percentile(delays, 0.99));

    const LONGLONG shown = Now();
    shell->form().SelectItem(Tessary::ThemeItem::Particles);
    kit::win32::FormWindow::of(shell->form().form()).paintNow();
    std::printf("page of %d instances shown the first time: %.0f ms\n", kEffectInstances,
                Milliseconds(Now() - shown));
}

} // namespace

int main() {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    if (!program)
        return 1;
    RecorderFolder folder;
    if (!Copy(L"designer\\Tessary.exe", folder / "Tessary.exe") ||
        !Copy(L"fixtures\\quellon\\Quellon.exe", folder / "Quellon\\Quellon.exe"))
        return 1;
    const std::string project = BigProject(folder);
    MeasureStart(folder, project);
    MeasureEdits(*program, folder, project);
    return 0;
}
