// Tessary.exe as a user starts it, on a project in a folder with blanks, with the renderer
// stand-in in its program folder: the main window by its class, the renderer started with the
// user-data folder and the project and found inside the designer's renderer host, the renderer
// ending with the designer, a recent list far too large, and a flood of messages from another
// program.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "designer/DesignerStart.h"
#include "designer/RecentProjects.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/win/KSystem.h"
#include "tests/designer/win/WindowTree.h"
#include "tests/shared/win/RecorderFixture.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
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

// The process's visible message boxes.
std::vector<HWND> MessageBoxesOf(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> boxes;
    } search{pid, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t windowClass[16] = {};
            if (owner == s.pid && IsWindowVisible(w) && GetClassNameW(w, windowClass, 16) &&
                std::wcscmp(windowClass, L"#32770") == 0)
                s.boxes.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

std::string MessageBoxText(HWND box) {
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096); // the box's static text
    return Win::fromWide(text);
}

// The window answers a message within the time.
bool Answers(HWND window, UINT timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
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
    // The data folder beside the program (a portable installation), so each test has its own.
    std::string recentFile = RecentProjects::RecentFile(folder / "AppData\\Data");

    StagedDesigner() {
        CopyBuilt(L"designer\\Tessary.exe", designer);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(appData));
        CopyBuilt(L"fixtures\\quellon\\Quellon.exe", folder / "Quellon\\Quellon.exe");
        EXPECT_TRUE(
            FileIO::WriteBytesAtomic(folder / "Quellon\\Quellon.fixture.json", R"({"coreHandleDelayMs": 200})"));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder / "AppData\\Data"));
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

// A list of a million entries (51 MB) held the designer for good while it was read. It is not
// read: the window answers, the user is told, and the list is kept beside for a new one.
TEST(TessaryProgram, ARecentListFarTooLargeIsKeptBesideAndTheWindowAnswers) {
    const StagedDesigner staged;
    std::string huge = "{\"recent\": {";
    for (int i = 0; i < 1000000; ++i)
        huge += "\"C:\\\\Themes\\\\Theme " + std::to_string(i) + "\\\\\": null,";
    huge.back() = '}';
    huge += "}";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(staged.recentFile, huge));
    ChildProcess process(staged.designer, DesignerStart::EditArgument(staged.project));
    ASSERT_TRUE(process.started());
    const HWND main = WaitForWindowOf(L"FMTFrmTessary", process.pid());
    ASSERT_TRUE(main);

    std::vector<HWND> boxes;
    for (int waited = 0; waited < kWaitMs && boxes.empty(); waited += 50) {
        boxes = MessageBoxesOf(process.pid());
        if (boxes.empty())
            Sleep(50);
    }
    ASSERT_EQ(boxes.size(), 1u) << "the user is told once";
    EXPECT_NE(MessageBoxText(boxes[0]).find(staged.recentFile + ".bad"), std::string::npos)
        << MessageBoxText(boxes[0]);
    EXPECT_TRUE(Answers(main, 2000)) << "the window answers while the box is open";
    PostMessageW(boxes[0], WM_COMMAND, IDOK, 0);

    const auto args = staged.waitForRenderer();
    ASSERT_EQ(args.size(), 1u) << "the project loaded";
    const EndsAtTheEnd renderer(args[0].value("pid", 0u));
    EXPECT_TRUE(Answers(main, 2000));
    EXPECT_TRUE(FileIO::ReadBytes(staged.recentFile + ".bad") == huge) << "nothing of the list is lost";
    EXPECT_EQ(RecentProjects::RecentFolders(staged.recentFile), std::vector<std::string>{staged.project});
}

// Another program sends a burst of "showMsg": boxes never stack, each opens after the one before
// it closed, and the window answers every message meanwhile.
TEST(TessaryProgram, ABurstOfMessagesOpensOneBoxAtATime) {
    const StagedDesigner staged;
    ChildProcess process(staged.designer, DesignerStart::EditArgument(staged.project));
    ASSERT_TRUE(process.started());
    const HWND main = WaitForWindowOf(L"FMTFrmTessary", process.pid());
    ASSERT_TRUE(main);
    const auto args = staged.waitForRenderer();
    ASSERT_EQ(args.size(), 1u);
    const EndsAtTheEnd renderer(args[0].value("pid", 0u));
    ASSERT_TRUE(MessageBoxesOf(process.pid()).empty());

    constexpr int kMessages = 200;
    std::atomic<int> answered = 0;
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        for (int i = 0; i < kMessages; ++i)
            if (Win::KSystem::SendCopyDataMsgByHWNDWithin(main, "showMsg:message " + std::to_string(i), 5000))
                ++answered;
        sent = true;
    });
    std::size_t mostOpen = 0;
    std::vector<std::string> shown;
    int quietMs = 0;
    for (int waited = 0; waited < 60000 && (!sent || quietMs < 1500); waited += 100) {
        Sleep(100); // long enough for stacked boxes to show
        const std::vector<HWND> boxes = MessageBoxesOf(process.pid());
        mostOpen = std::max(mostOpen, boxes.size());
        quietMs = boxes.empty() ? quietMs + 100 : 0;
        for (HWND box : boxes) {
            shown.push_back(MessageBoxText(box));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    sender.join();

    EXPECT_EQ(answered, kMessages);
    EXPECT_EQ(mostOpen, 1u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().rfind("message 0", 0), 0u) << shown.front();
    EXPECT_TRUE(MessageBoxesOf(process.pid()).empty());
    EXPECT_TRUE(Answers(main, 2000));
}

} // namespace
