// Tessary.exe as a user starts it, on a project in a folder with blanks, with the renderer
// stand-in in its program folder: the main window by its class, the renderer started with the
// project and found inside the designer's window.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "designer/DesignerStart.h"
#include "shared/FileIO.h"
#include "tests/shared/win/RecorderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using RecorderFixture::ChildProcess;
using RecorderFixture::Event;
using RecorderFixture::RecorderFolder;

constexpr int kWaitMs = 15000;

void CopyBuilt(const wchar_t* built, const std::string& target) {
    wchar_t source[MAX_PATH] = {};
    GetFullPathNameW(built, MAX_PATH, source, nullptr);
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(target)).parent_path());
    ASSERT_TRUE(CopyFileW(source, Win::toWide(target).c_str(), FALSE)) << target;
}

// The top-level window of the class that the process owns; null until it exists.
HWND WaitForWindowOf(const wchar_t* windowClass, DWORD pid) {
    for (int waited = 0; waited < kWaitMs; waited += 50) {
        for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, nullptr); w;
             w = FindWindowExW(nullptr, w, windowClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid)
                return w;
        }
        Sleep(50);
    }
    return nullptr;
}

// A window of the process somewhere below ancestor.
bool HasDescendantOf(HWND ancestor, DWORD pid) {
    struct Search {
        DWORD pid;
        bool found;
    } search{pid, false};
    EnumChildWindows(
        ancestor,
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            s.found = owner == s.pid;
            return !s.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The renderer is started by the shell, outside the designer's process tree: the test ends it.
struct EndsAtTheEnd {
    explicit EndsAtTheEnd(DWORD pid) : process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {}
    ~EndsAtTheEnd() {
        if (process) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
        }
    }
    Win::UniqueKernelHandle process;
};

TEST(TessaryProgram, OpensTheProjectAndEmbedsTheRenderer) {
    RecorderFolder folder;
    const std::string designer = folder / "Tessary.exe";
    CopyBuilt(L"designer\\Tessary.exe", designer);
    const std::string quellon = folder / "Quellon\\Quellon.exe";
    CopyBuilt(L"fixtures\\quellon\\Quellon.exe", quellon);
    FileIO::WriteBytesAtomic(folder / "Quellon\\Quellon.fixture.json", R"({"coreHandleDelayMs": 200})");
    const std::string project = folder / "My Themes\\Blue Sea\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));

    ChildProcess process(designer, DesignerStart::EditArgument(project));
    ASSERT_TRUE(process.started());
    const HWND main = WaitForWindowOf(L"FMTFrmTessary", process.pid());
    ASSERT_TRUE(main);

    const std::string logFolder = folder / "Quellon\\fixture-log";
    const auto args = RecorderFixture::WaitForEvents({logFolder}, Event("args"), 1, kWaitMs);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].value("themeFolder", ""), project);
    const DWORD renderer = args[0].value("pid", 0u);
    const EndsAtTheEnd rendererProcess(renderer);

    bool embedded = false;
    for (int waited = 0; waited < kWaitMs && !embedded; waited += 100) {
        embedded = HasDescendantOf(main, renderer);
        if (!embedded)
            Sleep(100);
    }
    EXPECT_TRUE(embedded);
    wchar_t caption[256] = {};
    GetWindowTextW(main, caption, 256);
    EXPECT_EQ(Win::fromWide(caption), "Tessary - Blue Sea");
}

} // namespace
