// Runs the scene host program (fixtures/scenehost) as people start it, for the tests of tests/scene/win.
#pragma once

#include <windows.h>

#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "kit/gfx/Bitmap.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace scenetest {

// The program shows its window and saves within a few seconds; a minute means it hangs.
inline constexpr DWORD kRunTimeoutMs = 60000;

inline std::string fullPath(const std::wstring& relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

struct HostRun {
    Win::UniqueKernelHandle process;
    DWORD id = 0;
};

// The program as it was built.
inline std::string builtHost() {
    return fullPath(L"fixtures\\scenehost\\SceneHost.exe");
}

// Starts the program (SceneHost.exe, or a copy of it) with the arguments, its output and errors
// going to outputFile.
inline std::optional<HostRun> startHost(const std::string& arguments, const std::string& outputFile,
                                        const std::string& program = builtHost()) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const Win::UniqueFile output(CreateFileW(Win::toWide(outputFile).c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output)
        return std::nullopt;
    std::wstring command = L"\"" + Win::toWide(program) + L"\" " + Win::toWide(arguments);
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
inline std::optional<DWORD> waitForExit(HostRun& run) {
    if (WaitForSingleObject(run.process.get(), kRunTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(run.process.get(), 1);
        WaitForSingleObject(run.process.get(), 5000);
        return std::nullopt;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(run.process.get(), &exitCode);
    return exitCode;
}

inline std::optional<DWORD> runHost(const std::string& arguments, const std::string& outputFile,
                                    const std::string& program = builtHost()) {
    std::optional<HostRun> run = startHost(arguments, outputFile, program);
    return run ? waitForExit(*run) : std::nullopt;
}

// The visible scene window of the process once it shows (within 10 s), or null.
inline HWND waitForWindow(DWORD processId) {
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

inline std::string quotedArg(const std::string& path) {
    return "\"" + path + "\"";
}

// How many pixels of the rectangle differ from the colour.
inline int pixelsOtherThan(const kit::Bitmap& picture, kit::RectF r, kit::AlphaColor colour) {
    int count = 0;
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
            count += picture.straightPixel(x, y) != colour;
    return count;
}

// The picture the program saved, or nothing when it is missing or no picture.
inline std::optional<kit::Bitmap> savedPicture(const std::string& path) {
    const auto bytes = FileIO::ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    kit::DecodedImage decoded = kit::win32::GdiplusCodec().decode(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    return std::move(decoded.bitmap);
}

// What showing a scene with /save gave: the saved picture, or why there is none, and the program's
// output either way.
struct ShownScene {
    std::optional<kit::Bitmap> picture;
    std::string output;
    std::string failure;
};

// Shows the scene file and saves its picture to test-output/<pictureName>, where it stays for people
// to look at; more arguments follow /save.
inline ShownScene showScene(const std::string& scene, const std::wstring& pictureName, const std::string& outputFile,
                            const std::string& moreArguments = {}) {
    std::filesystem::create_directories("test-output");
    const std::string picturePath = fullPath(L"test-output\\" + pictureName);
    DeleteFileW(Win::toWide(picturePath).c_str());
    std::string arguments = quotedArg(scene) + " /save " + quotedArg(picturePath);
    if (!moreArguments.empty())
        arguments += " " + moreArguments;
    const std::optional<DWORD> exitCode = runHost(arguments, outputFile);
    ShownScene shown;
    shown.output = FileIO::ReadBytes(outputFile).value_or("");
    if (!exitCode)
        shown.failure = "the scene host did not start, or did not end within " + std::to_string(kRunTimeoutMs) + " ms";
    else if (*exitCode != 0)
        shown.failure = "the scene host ended with " + std::to_string(*exitCode) + ":\n" + shown.output;
    else if (!(shown.picture = savedPicture(picturePath)))
        shown.failure = picturePath + " was not written, or is no picture";
    return shown;
}

} // namespace scenetest
