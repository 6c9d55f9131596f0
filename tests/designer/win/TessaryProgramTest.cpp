// Tessary.exe as a user starts it, on a project in a folder with blanks, with the renderer
// stand-in in its program folder: the main window by its class, the renderer started with the
// user-data folder and the project and found inside the designer's renderer host, and the
// renderer ending with the designer.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "designer/DesignerStart.h"
#include "shared/FileIO.h"
#include "tests/designer/win/WindowTree.h"
#include "tests/shared/win/RecorderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// Ends the renderer when a test failed before the designer took it along.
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

// Tessary.exe and the renderer stand-in staged in a program folder with an "AppData" folder, which
// makes the designer keep its user data there, and a project in a folder with blanks.
struct StagedDesigner {
    RecorderFolder folder;
    std::string designer = folder / "Tessary.exe";
    std::string appData = folder / "AppData\\";
    std::string project = folder / "My Themes\\Blue Sea\\";
    std::string rendererLogs = folder / "Quellon\\fixture-log";

    StagedDesigner() {
        CopyBuilt(L"designer\\Tessary.exe", designer);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(appData));
        CopyBuilt(L"fixtures\\quellon\\Quellon.exe", folder / "Quellon\\Quellon.exe");
        EXPECT_TRUE(
            FileIO::WriteBytesAtomic(folder / "Quellon\\Quellon.fixture.json", R"({"coreHandleDelayMs": 200})"));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    }
    // The renderer's start as it logged it; empty when none started in time.
    std::vector<RecorderFixture::Json> waitForRenderer() const {
        return RecorderFixture::WaitForEvents({rendererLogs}, Event("args"), 1, kWaitMs);
    }
};

TEST(TessaryProgram, OpensTheProjectAndEmbedsTheRenderer) {
    const StagedDesigner staged;
    ChildProcess process(staged.designer, DesignerStart::EditArgument(staged.project));
    ASSERT_TRUE(process.started());
    const HWND main = WaitForWindowOf(L"FMTFrmTessary", process.pid());
    ASSERT_TRUE(main);

    const auto args = staged.waitForRenderer();
    ASSERT_EQ(args.size(), 1u);
    const DWORD renderer = args[0].value("pid", 0u);
    const EndsAtTheEnd rendererProcess(renderer);
    // The user-data folder itself, as the engine gives it, not the "Data" folder below it.
    EXPECT_EQ(args[0].value("dataFolder", ""), staged.folder / "AppData\\");
    EXPECT_EQ(args[0].value("themeFolder", ""), staged.project);

    // The renderer host is the main window's child of its own class, the renderer inside it.
    const HWND host = FindWindowExW(main, nullptr, L"FMTFrmQuellonHost", nullptr);
    ASSERT_TRUE(host);
    EXPECT_EQ(std::to_string(args[0].value("target", std::uintptr_t{0})),
              std::to_string(reinterpret_cast<std::uintptr_t>(host)));
    bool embedded = false;
    for (int waited = 0; waited < kWaitMs && !embedded; waited += 100) {
        embedded = HasDescendantOf(host, renderer);
        if (!embedded)
            Sleep(100);
    }
    EXPECT_TRUE(embedded);
    wchar_t caption[256] = {};
    GetWindowTextW(main, caption, 256);
    EXPECT_EQ(Win::fromWide(caption), "Tessary - Blue Sea");
}

// Killed, the designer cannot end its renderer itself: the system must, or the renderer's window
// would stay on without a host.
TEST(TessaryProgram, TheRendererEndsWhenTheDesignerIsKilled) {
    const StagedDesigner staged;
    ChildProcess process(staged.designer, DesignerStart::EditArgument(staged.project));
    ASSERT_TRUE(process.started());
    const auto args = staged.waitForRenderer();
    ASSERT_EQ(args.size(), 1u);
    const EndsAtTheEnd renderer(args[0].value("pid", 0u));
    ASSERT_TRUE(renderer.process);
    ASSERT_EQ(WaitForSingleObject(renderer.process.get(), 0), WAIT_TIMEOUT) << "the renderer did not stay";

    ASSERT_TRUE(TerminateProcess(process.handle(), 1));
    ASSERT_TRUE(process.waitExit());
    EXPECT_EQ(WaitForSingleObject(renderer.process.get(), kWaitMs), WAIT_OBJECT_0)
        << "the renderer outlived the designer";
}

} // namespace
