/*
 * The Windows half of the file helpers: file times and sizes through the Win32 attribute calls,
 * folder moves and recycling through SHFileOperationW, shell change notification for watched
 * folders, and shell-link reading through COM. Paths arrive as UTF-8 and are widened for each
 * call. Moves and removals must pass IsRemovableFolderPath first, and background removals go
 * through the shared shell worker. SHNotifyMap ties a folder key to its live registration id, so a
 * folder is registered and unregistered through the same key.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace KFiles {

namespace {

// FILETIME counts 100 ns ticks from 1601; the system clock counts from 1970.
constexpr std::int64_t kFileTimeTo1970 = 116444736000000000LL;
using FileTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

FILETIME ToFileTime(std::chrono::system_clock::time_point time) {
    // For example, the Unix epoch itself becomes exactly kFileTimeTo1970 ticks, split into its low
    // and high 32 bits.
    const std::int64_t ticks =
        std::chrono::duration_cast<FileTicks>(time.time_since_epoch()).count() + kFileTimeTo1970;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

std::chrono::system_clock::time_point FromFileTime(const FILETIME& time) {
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) - kFileTimeTo1970;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(FileTicks(ticks)));
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileAttributes(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // An empty path fails without a system call.
    if (path.empty() || !GetFileAttributesExW(Win::toWide(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data;
}

// SHFileOperation takes a list of paths ending in an empty one.
std::wstring ShellPathList(std::string_view path) {
    // The explicit L'\0' plus the string's own terminator make the double null the list needs.
    return Win::toWide(path) + L'\0';
}

void ShellFileOperation(UINT operation, std::string_view from, std::string_view to, FILEOP_FLAGS flags) {
    const std::wstring source = ShellPathList(from);
    const std::wstring target = ShellPathList(to);
    SHFILEOPSTRUCTW op{};
    op.wFunc = operation;
    op.pFrom = source.c_str();
    // pTo is null for an empty target, as a delete has none.
    op.pTo = to.empty() ? nullptr : target.c_str();
    op.fFlags = flags;
    // The result is ignored, so callers cannot learn of a failure.
    SHFileOperationW(&op);
}

// COM for the calling thread, for the lifetime of the scope.
class ComScope {
public:
    // m_initialized is also true when COM was already set up on the thread (S_FALSE), so each
    // successful init is balanced; a failed one, such as on a thread in another apartment mode, is
    // not undone.
    ComScope() : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (m_initialized)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialized;
};

// Clears the link-only fields so a reused shortcut keeps nothing from an earlier link;
// workingDirectory is left as it was.
void ResetToPlainFile(TKShortcut& shortcut, std::string name, std::string path) {
    shortcut.name = std::move(name);
    shortcut.path = std::move(path);
    shortcut.arguments.clear();
    shortcut.iconLocation.clear();
    shortcut.description.clear();
    shortcut.hotkey = 0;
    shortcut.ShowCmd = SW_SHOWNORMAL;
}

// Reads one text field of a link through a "fill this buffer" method.
template <typename Read> std::optional<std::string> LinkText(Read read) {
    // The buffer is one longer than the size passed, so the text stays null-terminated even when a
    // read fills it.
    wchar_t buffer[INFOTIPSIZE + 1] = {};
    if (FAILED(read(buffer, INFOTIPSIZE)))
        return std::nullopt;
    return Win::fromWide(buffer);
}

} // namespace

void SetFileDateTime(std::string_view path, std::chrono::system_clock::time_point time) {
    // Backup semantics let the same call open a folder.
    Win::UniqueFile file(CreateFileW(Win::toWide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return;
    // Creation, access and write times all get the same stamp.
    const FILETIME stamp = ToFileTime(time);
    SetFileTime(file.get(), &stamp, &stamp, &stamp);
}

std::optional<std::chrono::system_clock::time_point> KGetFileModifyDateTime(std::string_view file) {
    const auto data = FileAttributes(file);
    if (!data)
        return std::nullopt;
    return FromFileTime(data->ftLastWriteTime);
}

std::int64_t KGetFileSize(std::string_view file) {
    // A trailing ":" or "\" names a drive or folder and is rejected before the system is asked.
    if (file.empty() || file.back() == ':' || file.back() == '\\')
        return -1;
    const auto data = FileAttributes(file);
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return static_cast<std::int64_t>(data->nFileSizeHigh) << 32 | data->nFileSizeLow;
}

void KMoveDir(std::string_view src, std::string_view dst) {
    // src must pass the removable-folder check; dst is created with its parents when missing.
    if (!IsRemovableFolderPath(src))
        return;
    if (!FileIO::DirectoryExists(dst))
        FileIO::CreateDirectoryTree(dst);
    ShellFileOperation(FO_MOVE, KPath::ExcludeTrailingDelimiter(src), KPath::ExcludeTrailingDelimiter(dst),
                       FOF_NOCONFIRMATION | FOF_ALLOWUNDO);
}

void myRemoveDir(std::string_view folder) {
    if (!IsRemovableFolderPath(folder) || !FileIO::DirectoryExists(folder))
        return;
    // FOF_ALLOWUNDO sends the tree to the recycle bin instead of deleting it outright.
    ShellFileOperation(FO_DELETE, KPath::ExcludeTrailingDelimiter(folder), {},
                       FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI);
}

// On the shell worker rather than a thread per call: deletions and the shell actions queued
// around them keep their order, and tests can wait for them.
void myRemoveDir_Thread(std::string_view folder) {
    // The folder is copied into the task because the view may not outlive this call; myRemoveDir
    // repeats its own checks on the worker.
    if (folder == "/" || folder == "\\" || !FileIO::DirectoryExists(folder))
        return;
    Win::ShellWorker().post([folder = std::string(folder)] { myRemoveDir(folder); });
}

void OpenFile(std::string_view path, bool inThread) {
    if (inThread)
        Win::KSystem::RunExe_Thread(path, {}, SW_SHOWNORMAL);
    else
        Win::KSystem::RunExe(path, {}, SW_SHOWNORMAL);
}

void GetFileList(std::string_view folder, std::vector<std::string>& list, std::string_view ext,
                 bool includeHidden, bool fullPath) {
    // Full paths are the folder with a trailing backslash followed by the entry name.
    const std::string base = KPath::IncludeTrailingBackslash(folder);
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(folder, "*." + std::string(ext))) {
        if (includeHidden || !entry.isHidden)
            list.push_back(fullPath ? base + entry.name : entry.name);
    }
}

bool KRegisterDirMonitor(std::uintptr_t window, std::string_view folder, bool recursive) {
    const std::string key = DirMonitorKey(folder);
    if (key.empty())
        return false;
    // A folder already in the map answers true without a new registration, so this call's
    // recursive flag is not applied.
    if (SHNotifyMap.contains(key))
        return true;
    PIDLIST_ABSOLUTE item = nullptr;
    // The shell takes the folder as an item id list; the trimmed text is parsed here, while the
    // lower-cased key only indexes the map.
    if (FAILED(SHParseDisplayName(Win::toWide(kStrings::Trim(folder)).c_str(), nullptr, &item, 0, nullptr)) ||
        !item)
        return false;
    const SHChangeNotifyEntry entry{item, recursive ? TRUE : FALSE};
    const ULONG id = SHChangeNotifyRegister(reinterpret_cast<HWND>(window), 0xFF, SHCNE_ALLEVENTS,
                                            kDirChangeMessage, 1, &entry);
    // The id list is freed as soon as the register call has returned.
    CoTaskMemFree(item);
    // A zero id is a failed registration: storing it would answer "watched" for ever.
    if (id == 0)
        return false;
    SHNotifyMap[key] = id;
    return true;
}

bool KUnRegisterSHNotify(std::string_view folder) {
    const auto found = SHNotifyMap.find(DirMonitorKey(folder));
    // A failed deregistration keeps the entry, so the same id can be tried again.
    if (found == SHNotifyMap.end() || !SHChangeNotifyDeregister(found->second))
        return false;
    SHNotifyMap.erase(found);
    return true;
}

std::optional<std::string> getDisplayName(std::string_view path) {
    SHFILEINFOW info{};
    if (path.empty() || !SHGetFileInfoW(Win::toWide(path).c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return std::nullopt;
    return Win::fromWide(info.szDisplayName);
}

bool IsLink(std::string_view path) {
    // Needs both the ".lnk" ending, compared without case, and an existing file.
    return TextCase::AsciiLower(path).ends_with(".lnk") && FileIO::FileExists(path);
}

void GetPathInfo(std::string_view path, TKShortcut& shortcut) {
    // A blank path gives the placeholder name "blank" and an empty path.
    if (kStrings::Trim(path).empty()) {
        ResetToPlainFile(shortcut, "blank", "");
        return;
    }
    if (IsLink(path)) {
        GetLinkInfo(path, shortcut);
        return;
    }
    // A plain path is named by its last part and keeps its trimmed text as the target.
    ResetToPlainFile(shortcut, KPath::ExtractFileName(path), kStrings::Trim(path));
}

// Each field is written as soon as it is read; a failure ends the reading and keeps the rest.
void GetLinkInfo(std::string_view linkFile, TKShortcut& shortcut) {
    ComScope com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // If the link cannot be created or loaded, the shortcut is left untouched.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(Win::toWide(linkFile).c_str(), STGM_READ)))
        return;
    const auto name = getDisplayName(linkFile);
    if (!name)
        return;
    shortcut.name = *name;
    const auto target = LinkText([&](wchar_t* b, int n) {
        // GetPath is capped at MAX_PATH characters even though the buffer is larger.
        return link->GetPath(b, std::min(n, MAX_PATH), nullptr, SLGP_UNCPRIORITY);
    });
    if (!target)
        return;
    // A link with a blank target points at the link file itself.
    shortcut.path = kStrings::Trim(*target).empty() ? std::string(linkFile) : *target;
    const auto arguments = LinkText([&](wchar_t* b, int n) { return link->GetArguments(b, n); });
    const auto description = LinkText([&](wchar_t* b, int n) { return link->GetDescription(b, n); });
    const auto folder = LinkText([&](wchar_t* b, int n) { return link->GetWorkingDirectory(b, n); });
    WORD hotkey = 0;
    int showCmd = SW_SHOWNORMAL;
    // The remaining fields are stored together: one failed read leaves all of them, and the icon
    // location, as they were.
    if (!arguments || !description || !folder || FAILED(link->GetHotkey(&hotkey)) ||
        FAILED(link->GetShowCmd(&showCmd)))
        return;
    shortcut.arguments = *arguments;
    shortcut.description = *description;
    shortcut.workingDirectory = *folder;
    shortcut.hotkey = hotkey;
    shortcut.ShowCmd = showCmd;
    // The icon location is never read from the link, only cleared.
    shortcut.iconLocation.clear();
}

} // namespace KFiles
