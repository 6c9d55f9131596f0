/*
 * Windows tests for KFiles: removing folders at once or through Win::ShellWorker, opening files
 * with the shell, moving folders, file sizes and modify times, folder listings, shell change
 * notifications tracked in SHNotifyMap, and reading shell links. Helpers write files and folders
 * through wide paths. NotifyWindow counts kDirChangeMessage arrivals while pumping the thread's
 * messages, and SaveShellLink writes a .lnk through COM for GetPathInfo to read back. Tests that
 * queue work on ShellWorker wait for it to go idle before looking at the disk. The monitor tests
 * clear SHNotifyMap first because it is shared global state.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/kStrings.h"
#include "shared/win/SerialWorker.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <wrl/client.h>

using namespace KFiles;
using Microsoft::WRL::ComPtr;

namespace {

// Opens in binary mode so the bytes land unchanged; a failed open is not reported.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(std::filesystem::path(Win::toWide(path)), std::ios::binary) << bytes;
}

void MakeFolder(const std::string& path) {
    std::filesystem::create_directories(Win::toWide(path));
}

// A hidden top-level window that counts the folder-change messages it receives.
class NotifyWindow {
public:
    // Once the class exists, a later registration fails, and that result is not checked;
    // CreateWindowExW still finds the existing class.
    NotifyWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LumivoKFilesTestWindow";
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                       nullptr, wc.hInstance, nullptr));
    }
    // The window handle as an integer, the form KRegisterDirMonitor takes.
    std::uintptr_t id() const { return reinterpret_cast<std::uintptr_t>(m_window.get()); }
    // s_changes is static and shared by every NotifyWindow, so a new window can see counts left by
    // an earlier one until this is called.
    void forgetChanges() { s_changes = 0; }

    // Pumps messages until a change arrives or the time runs out.
    bool waitForChange(DWORD ms) {
        // Returns at once if a change was already counted; otherwise it checks every 10 ms until
        // ms milliseconds have passed.
        const ULONGLONG end = GetTickCount64() + ms;
        while (s_changes == 0 && GetTickCount64() < end) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(10);
        }
        return s_changes > 0;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == kDirChangeMessage)
            ++s_changes;
        return DefWindowProcW(window, message, w, l);
    }
    static inline int s_changes = 0;
    Win::UniqueWindow m_window;
};

class ComApartment {
public:
    // Holds an apartment-threaded COM apartment on this thread for the object's lifetime.
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

void SaveShellLink(const std::string& linkFile, const std::string& target) {
    // Declared before the COM pointers so they are released before CoUninitialize runs in its
    // destructor.
    ComApartment com;
    ComPtr<IShellLinkW> link;
    // A failing ASSERT in a void helper only returns from the helper; the calling test goes on and
    // fails at its own checks.
    ASSERT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)));
    link->SetPath(Win::toWide(target).c_str());
    link->SetArguments(L"--start \"x y\"");
    link->SetDescription(L"A test link");
    link->SetWorkingDirectory(Win::toWide(KPath::ExtractFilePath(target)).c_str());
    // The key code sits in the low byte and the modifier flags in the high byte, the same value
    // ShellLinkIsReadBack expects back.
    link->SetHotkey(MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT));
    ComPtr<IPersistFile> file;
    ASSERT_HRESULT_SUCCEEDED(link.As(&file));
    ASSERT_HRESULT_SUCCEEDED(file->Save(Win::toWide(linkFile).c_str(), TRUE));
}

} // namespace

TEST(KFilesWin, RemoveDirSendsTheFolderAwayAndRefusesUnsafePaths) {
    TempFolder folder;
    const std::string victim = folder / "victim";
    MakeFolder(victim + "\\sub");
    WriteFile(victim + "\\sub\\a.txt", "a");

    // Relative to the current folder and climbing with "..": both would hit victim.
    const auto previous = std::filesystem::current_path();
    // With the temp folder current, the bare name "victim" resolves to the real folder, so leaving
    // it in place proves relative paths are refused and not merely missed.
    std::filesystem::current_path(Win::toWide(folder.path()));
    myRemoveDir("victim");
    // Restored at once so later calls and tests keep the original current folder.
    std::filesystem::current_path(previous);
    myRemoveDir(victim + "\\sub\\..");
    myRemoveDir("");
    // a.txt still existing shows that none of the three calls removed anything.
    EXPECT_TRUE(FileIO::FileExists(victim + "\\sub\\a.txt"));

    // A full path, here with a trailing backslash, is accepted: the folder and its contents go
    // while the parent stays.
    myRemoveDir(victim + "\\");
    EXPECT_FALSE(FileIO::PathExists(victim));
    EXPECT_TRUE(FileIO::DirectoryExists(folder.path()));
}

TEST(KFilesWin, RemoveDirThreadDeletesLaterAndOnlyWhatMyRemoveDirWould) {
    TempFolder folder;
    MakeFolder(folder / "copy\\sub");
    WriteFile(folder / "copy\\sub\\a.txt", "a");
    // Roots with either separator, an empty string, a bare drive and a relative name are each
    // refused.
    for (const std::string unsafe : {"\\", "/", "", "C:\\", "copy"})
        myRemoveDir_Thread(unsafe);
    // A missing folder is passed too; it must neither fail the worker nor touch anything else.
    myRemoveDir_Thread(folder / "missing");
    // Deletion happens on the shared worker, so the test waits up to 10 s for its queue to drain
    // before checking the disk.
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    EXPECT_TRUE(FileIO::FileExists(folder / "copy\\sub\\a.txt"));

    myRemoveDir_Thread(folder / "copy\\");
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    EXPECT_FALSE(FileIO::PathExists(folder / "copy"));
    EXPECT_TRUE(FileIO::DirectoryExists(folder.path()));
}

TEST(KFilesWin, OpenFileOpensWithTheShellNowOrOnTheWorker) {
    RecorderFixture::RecorderFolder folder;
    const std::string exe = folder.place("Opened.exe");
    // false opens immediately on this thread; the later true call queues the open on ShellWorker
    // instead.
    OpenFile(exe, false);
    ASSERT_TRUE(folder.waitFor(RecorderFixture::Event("start")));
    OpenFile(exe, true);
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    // Waiting for two start events covers both launches; the last recorded argument list holds
    // only the exe path.
    const auto starts = folder.waitForCount(RecorderFixture::Event("start"), 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts.back()["argv_ms"], (RecorderFixture::Json{exe}));
}

TEST(KFilesWin, MoveDirPutsTheSourceInsideTheTarget) {
    TempFolder folder;
    MakeFolder(folder / "src");
    WriteFile(folder / "src/a.txt", "moved");
    // The source keeps its name inside the target, so src ends up as dst/inner/src. The missing
    // dst/inner is created, and mixed separators and a trailing backslash are accepted.
    KMoveDir(folder / "src", folder / "dst/inner\\");
    EXPECT_FALSE(FileIO::PathExists(folder / "src"));
    EXPECT_EQ(FileIO::ReadBytes(folder / "dst/inner/src/a.txt"), "moved");

    MakeFolder(folder / "stay");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(Win::toWide(folder.path()));
    // With the temp folder current, the relative "stay" is refused and the folder stays put.
    KMoveDir("stay", folder / "dst");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(FileIO::DirectoryExists(folder / "stay"));
}

TEST(KFilesWin, FileSizeAndDates) {
    TempFolder folder;
    const std::string file = folder / "f.bin";
    WriteFile(file, std::string(1234, 'x'));
    EXPECT_EQ(KGetFileSize(file), 1234);
    // Folders with or without a trailing backslash, missing files and a bare drive all give -1,
    // not a size.
    EXPECT_EQ(KGetFileSize(folder.path()), -1);
    EXPECT_EQ(KGetFileSize(folder.path() + "\\"), -1);
    EXPECT_EQ(KGetFileSize(folder / "missing"), -1);
    EXPECT_EQ(KGetFileSize("C:"), -1);

    EXPECT_FALSE(KGetFileModifyDateTime(folder / "missing"));
    // A whole-second stamp, 1500000000 seconds after the system clock's epoch, must read back
    // equal from both a file and a folder.
    const auto stamp = std::chrono::system_clock::time_point(std::chrono::seconds(1500000000));
    SetFileDateTime(file, stamp);
    EXPECT_EQ(KGetFileModifyDateTime(file), stamp);
    SetFileDateTime(folder.path(), stamp);
    EXPECT_EQ(KGetFileModifyDateTime(folder.path()), stamp);
    SetFileDateTime(folder / "missing", stamp); // nothing to open: nothing happens
}

TEST(KFilesWin, ListingsAppendWithoutClearing) {
    TempFolder folder;
    MakeFolder(folder / "Sea");
    MakeFolder(folder / "Sky");
    WriteFile(folder / "Sea/theme.json", "{}");
    WriteFile(folder / "a.png", "");
    WriteFile(folder / "b.PNG", "");
    WriteFile(folder / "c.jpg", "");
    WriteFile(folder / "h.png", "");
    SetFileAttributesW(Win::toWide(folder / "h.png").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // Starting with "kept" shows that results are appended after existing entries.
    std::vector<std::string> dirs{"kept"};
    // With the name filter and the flag set, only Sea, which holds theme.json, is listed, as a
    // full path ending in a backslash; Sky is skipped.
    GetSubDirList(folder.path(), dirs, "theme.json", true);
    EXPECT_EQ(dirs, (std::vector<std::string>{"kept", folder / "Sea" + "\\"}));
    std::vector<std::string> all;
    // With no filter and the flag clear, every entry, files included, comes back as a bare name;
    // the order is not fixed, so it is sorted before comparing.
    GetSubDirList(folder.path() + "\\", all, "", false);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"Sea", "Sky", "a.png", "b.PNG", "c.jpg", "h.png"}));

    std::vector<std::string> files{"kept"};
    // Extension matching ignores case (b.PNG) and skips c.jpg; with both flags clear the hidden
    // h.png is left out and names are bare.
    GetFileList(folder.path(), files, "png", false, false);
    std::sort(files.begin() + 1, files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kept", "a.png", "b.PNG"}));
    std::vector<std::string> withHidden;
    // Setting both flags brings in h.png and gives paths that start with the folder and a
    // backslash.
    GetFileList(folder.path(), withHidden, "png", true, true);
    EXPECT_EQ(withHidden.size(), 3u);
    EXPECT_EQ(withHidden.front().rfind(folder.path() + "\\", 0), 0u);

    std::vector<std::string> none;
    // A missing folder appends nothing and does not fail.
    GetFileList(folder / "missing", none, "png", true, true);
    EXPECT_TRUE(none.empty());
}

TEST(KFilesWin, FolderMonitorRegistersOncePerFolderAndDelivers) {
    TempFolder folder;
    NotifyWindow window;
    // SHNotifyMap is global and survives between tests, so it is emptied first.
    SHNotifyMap.clear();

    ASSERT_TRUE(KRegisterDirMonitor(window.id(), folder.path(), false));
    std::string shouted = folder.path();
    std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::toupper);
    // Upper case plus leading and trailing spaces still name the same folder: the call succeeds
    // and the map keeps a single entry.
    EXPECT_TRUE(KRegisterDirMonitor(window.id(), "  " + shouted + " ", false));
    EXPECT_EQ(SHNotifyMap.size(), 1u);

    const std::wstring changed = Win::toWide(folder.path());
    // SHCNF_FLUSH makes SHChangeNotify deliver before returning; the window still pumps its queue
    // to pick up the message.
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW | SHCNF_FLUSH, changed.c_str(), nullptr);
    EXPECT_TRUE(window.waitForChange(3000));

    // Unregistering by the upper-case spelling removes the entry, so the original spelling then
    // finds nothing.
    EXPECT_TRUE(KUnRegisterSHNotify(shouted));
    EXPECT_FALSE(KUnRegisterSHNotify(folder.path()));
    EXPECT_TRUE(SHNotifyMap.empty());
    window.forgetChanges();
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW | SHCNF_FLUSH, changed.c_str(), nullptr);
    // After unregistering, no change message may arrive within 300 ms.
    EXPECT_FALSE(window.waitForChange(300));
}

TEST(KFilesWin, FolderMonitorFailureLeavesTheMapAlone) {
    NotifyWindow window;
    SHNotifyMap.clear();
    // A blank path and a folder that does not exist both fail without adding to the map.
    EXPECT_FALSE(KRegisterDirMonitor(window.id(), "   ", true));
    EXPECT_FALSE(KRegisterDirMonitor(window.id(), "Q:\\no\\such\\folder", true));
    EXPECT_TRUE(SHNotifyMap.empty());
    EXPECT_FALSE(KUnRegisterSHNotify("Q:\\no\\such\\folder"));
}

TEST(KFilesWin, ShellLinkIsReadBack) {
    TempFolder folder;
    const std::string target = folder / "tool.exe";
    WriteFile(target, "MZ");
    const std::string linkFile = folder / "My Tool.lnk";
    // The link stores a target, quoted arguments, a description, the target's folder as working
    // directory and a Ctrl+Alt+K hotkey, and each is checked after reading back.
    SaveShellLink(linkFile, target);
    ASSERT_TRUE(IsLink(linkFile));
    EXPECT_FALSE(IsLink(target));

    TKShortcut shortcut;
    // Preset so that the empty result proves GetPathInfo overwrites the icon location even when
    // the link has none.
    shortcut.iconLocation = "old.ico";
    GetPathInfo(linkFile, shortcut);
    // The name is the link's file name without .lnk.
    EXPECT_EQ(shortcut.name, "My Tool");
    EXPECT_TRUE(kStrings::eq(shortcut.path, target)) << shortcut.path;
    EXPECT_EQ(shortcut.arguments, "--start \"x y\"");
    EXPECT_EQ(shortcut.description, "A test link");
    EXPECT_TRUE(
        kStrings::eq(KPath::IncludeTrailingBackslash(shortcut.workingDirectory), folder.path() + "\\"));
    EXPECT_EQ(shortcut.hotkey, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT));
    // Wine's link reader does not restore the saved show command, so it is not checked here.
    EXPECT_EQ(shortcut.iconLocation, "");
}

TEST(KFilesWin, PathInfoOfPlainFilesAndBlanks) {
    TKShortcut shortcut;
    // Preset fields show which ones GetPathInfo resets for a plain file and which it leaves alone.
    shortcut.workingDirectory = "C:\\kept\\";
    shortcut.hotkey = 5;
    GetPathInfo("C:\\Apps\\run.exe", shortcut);
    // A non-link keeps its extension in the name and its own path; the hotkey and show command go
    // back to 0 and SW_SHOWNORMAL.
    EXPECT_EQ(shortcut.name, "run.exe");
    EXPECT_EQ(shortcut.path, "C:\\Apps\\run.exe");
    EXPECT_EQ(shortcut.hotkey, 0);
    EXPECT_EQ(shortcut.ShowCmd, SW_SHOWNORMAL);

    // A blank path gives the name "blank" and an empty path, and leaves the working directory as
    // it was.
    GetPathInfo("  ", shortcut);
    EXPECT_EQ(shortcut.name, "blank");
    EXPECT_EQ(shortcut.path, "");
    EXPECT_EQ(shortcut.workingDirectory, "C:\\kept\\");

    TKShortcut untouched;
    untouched.name = "before";
    // Reading a link that does not exist changes nothing in the shortcut.
    GetLinkInfo("C:\\no\\such.lnk", untouched);
    EXPECT_EQ(untouched.name, "before");
}
