// The scene host program, started as people start it: it shows a scene file on a window of the
// scene's size, saves its picture (kept in test-output/scene-host.png for people to look at), and
// refuses a bad scene file with its reason and no picture.
#include <windows.h>

#include "kit/win32/GdiplusCodec.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The program shows its window and saves within a few seconds; a minute means it hangs.
constexpr DWORD kRunTimeoutMs = 60000;

std::string fullPath(const std::wstring& relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

// A scene of a given size and background; no element types are needed for it.
std::string sceneText(int width, int height, const std::string& background) {
    return R"({"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "background": ")" + background + R"("})";
}

struct HostRun {
    Win::UniqueKernelHandle process;
    DWORD id = 0;
};

// Starts SceneHost.exe with the arguments, its output and errors going to outputFile.
std::optional<HostRun> startHost(const std::string& arguments, const std::string& outputFile) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const Win::UniqueFile output(CreateFileW(Win::toWide(outputFile).c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output)
        return std::nullopt;
    std::wstring command = L"\"" + Win::toWide(fullPath(L"fixtures\\scenehost\\SceneHost.exe")) + L"\" " +
                           Win::toWide(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info))
        return std::nullopt;
    CloseHandle(info.hThread);
    return HostRun{Win::UniqueKernelHandle(info.hProcess), info.dwProcessId};
}

// Its exit code, or nothing when it had to be stopped.
std::optional<DWORD> waitForExit(HostRun& run) {
    if (WaitForSingleObject(run.process.get(), kRunTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(run.process.get(), 1);
        WaitForSingleObject(run.process.get(), 5000);
        return std::nullopt;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(run.process.get(), &exitCode);
    return exitCode;
}

std::optional<DWORD> runHost(const std::string& arguments, const std::string& outputFile) {
    std::optional<HostRun> run = startHost(arguments, outputFile);
    return run ? waitForExit(*run) : std::nullopt;
}

std::string quotedArg(const std::string& path) {
    return "\"" + path + "\"";
}

// The visible scene window of the process, once it shows.
HWND waitForWindow(DWORD processId) {
    for (int i = 0; i < 200; ++i) {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"FMTFrmSceneHost", nullptr); w;
             w = FindWindowExW(nullptr, w, L"FMTFrmSceneHost", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == processId && IsWindowVisible(w))
                return w;
        }
        Sleep(50);
    }
    return nullptr;
}

TEST(SceneHostTest, TheSceneIsShownAndItsPictureSaved) {
    TempFolder folder;
    const std::string scene = folder / "scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, sceneText(480, 270, "32,96,160,255")));
    std::filesystem::create_directories("test-output");
    const std::string picturePath = fullPath(L"test-output\\scene-host.png");
    DeleteFileW(Win::toWide(picturePath).c_str());

    const std::optional<DWORD> exitCode =
        runHost(quotedArg(scene) + " /save " + quotedArg(picturePath), folder / "output.txt");
    ASSERT_TRUE(exitCode) << "the scene host did not start, or did not end within " << kRunTimeoutMs << " ms";
    ASSERT_EQ(*exitCode, 0u) << FileIO::ReadBytes(folder / "output.txt").value_or("");

    const auto bytes = FileIO::ReadBytes(picturePath);
    ASSERT_TRUE(bytes) << picturePath << " was not written";
    const Win::GdiplusSession gdiplus;
    const kit::DecodedImage picture = kit::win32::GdiplusCodec().decode(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(picture.bitmap) << picture.error;
    EXPECT_EQ(picture.bitmap->width(), 480);
    EXPECT_EQ(picture.bitmap->height(), 270);
    EXPECT_EQ(picture.bitmap->straightPixel(2, 2), kit::MakeColor(32, 96, 160));
    EXPECT_EQ(picture.bitmap->straightPixel(477, 267), kit::MakeColor(32, 96, 160));
}

TEST(SceneHostTest, TheWindowTakesTheScenesSizeAndClosingItEndsTheProgram) {
    TempFolder folder;
    const std::string scene = folder / "small scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, sceneText(320, 200, "0,0,0,255")));
    std::optional<HostRun> run = startHost(quotedArg(scene), folder / "output.txt");
    ASSERT_TRUE(run);
    const HWND window = waitForWindow(run->id);
    ASSERT_TRUE(window) << "no scene window showed";
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 200);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    EXPECT_EQ(Win::fromWide(caption), "Scene host - small scene.json");

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*run), std::optional<DWORD>(0));
}

TEST(SceneHostTest, ABadSceneFileIsRefusedWithItsReasonAndNoPicture) {
    TempFolder folder;
    const std::string picturePath = folder / "picture.png";
    const struct {
        std::string file;
        std::string text; // empty: the file is not there
        std::string reason;
    } cases[] = {
        {"broken.json", R"({"width": 100, "height": )", "is not JSON"},
        {"unknown.json", R"({"width": 100, "height": 100, "elements": [{"type": "NoSuchType"}]})",
         "no scene type is called \"NoSuchType\""},
        {"missing.json", "", "does not exist"},
    };
    for (const auto& c : cases) {
        const std::string scene = folder / c.file;
        if (!c.text.empty()) {
            ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, c.text));
        }
        const std::string outputFile = folder / (c.file + ".out");
        const std::optional<DWORD> exitCode =
            runHost(quotedArg(scene) + " /save " + quotedArg(picturePath), outputFile);
        ASSERT_TRUE(exitCode) << c.file;
        EXPECT_EQ(*exitCode, 1u) << c.file;
        const std::string output = FileIO::ReadBytes(outputFile).value_or("");
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.file << ": " << output;
        EXPECT_NE(output.find(c.file), std::string::npos) << "the message names the file: " << output;
        EXPECT_FALSE(FileIO::FileExists(picturePath)) << c.file;
    }
    EXPECT_EQ(runHost("", folder / "usage1.out"), std::optional<DWORD>(2));
    EXPECT_EQ(runHost(quotedArg(folder / "a.json") + " /save", folder / "usage2.out"), std::optional<DWORD>(2));
}

} // namespace
