/*
 * Fills the KPath folder globals from the Windows API, the per-user Shell Folders registry key and
 * environment variables. InitSysPath must set TempPath before it reads the special folders,
 * because FolderOrTemp and GetSpDirByName fall back to TempPath for a missing or nonexistent
 * folder. Buffer-filling calls go through QueryText or ModuleFileName, which grow the buffer until
 * the text fits. Win::fromWide turns each wide result into the narrow text the globals hold.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <shlobj.h>

namespace KPath {

namespace {

constexpr wchar_t kShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Calls a "fill this buffer" API, growing the buffer until the text fits.
template <typename Fill> std::string QueryText(Fill fill) {
    // The fill returns 0 on failure, the text length when the text fit, or else the size it needs;
    // the buffer is then regrown to that size plus one, for at most 8 tries, after which the text
    // counts as empty.
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return Win::fromWide(std::wstring_view(buffer.data(), n));
        buffer.assign(n + 1, L'\0');
    }
    return {};
}

std::string ModuleFileName() {
    std::wstring buffer(MAX_PATH, L'\0');
    // GetModuleFileNameW truncates instead of reporting the size it needs, so a result that fills
    // the buffer means too small. The buffer doubles from 260, the largest size tried is 16640
    // characters, and a longer name counts as unreadable.
    while (buffer.size() < 32768) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return Win::fromWide(std::wstring_view(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

std::string FolderOrTemp(const std::string& folder) {
    return FileIO::DirectoryExists(folder) ? folder : TempPath;
}

std::optional<std::wstring> ReadShellFolderValue(HKEY key, std::string_view valueName) {
    const std::wstring name = Win::toWide(valueName);
    DWORD type = 0;
    DWORD bytes = 0;
    // Only REG_SZ and REG_EXPAND_SZ values are read; any other type counts as missing.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // The first query only asked for the size in bytes; one character is added because a stored
    // string need not end in a NUL, so 10 bytes give a buffer of 6 characters.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()),
                         &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts at the first NUL, dropping the terminator and anything after it.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

} // namespace

std::string GetTempDir() {
    return QueryText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
}

std::string ExpandEnvirnnmentVariable(std::string_view text) {
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    const std::wstring source = Win::toWide(text);
    // The first call asks only for the needed size, NUL included; a second result above it means
    // the variables changed between the calls, and the text then comes back unexpanded.
    const DWORD needed = ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
    if (needed == 0)
        return std::string(text);
    std::wstring expanded(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(source.c_str(), expanded.data(), needed);
    if (written == 0 || written > needed)
        return std::string(text);
    expanded.resize(written - 1); // the count includes the terminating NUL
    return kStrings::Trim(Win::fromWide(expanded));
}

// A missing value counts as a missing folder: "\" alone would name the current drive's root.
std::string GetSpDirByName(std::string_view valueName) {
    Win::UniqueRegKey key;
    // A key that cannot be opened gives an empty text, while a missing value falls back to
    // TempPath.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return {};
    const auto value = ReadShellFolderValue(key.get(), valueName);
    if (!value)
        return TempPath;
    const std::string trimmed = kStrings::Trim(Win::fromWide(*value));
    if (trimmed.empty())
        return TempPath;
    // The backslash is added before expansion, and the expanded folder must exist or TempPath is
    // used instead.
    return FolderOrTemp(ExpandEnvirnnmentVariable(IncludeTrailingBackslash(trimmed)));
}

std::string getSpFolder(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return IncludeTrailingBackslash(Win::fromWide(buffer));
}

// Each step fills its own globals; one that fails leaves them empty and the rest still run.
void InitSysPath() {
    AppExeFilePath = ModuleFileName();
    // ExtractFilePath cuts after the last delimiter, so AppPath keeps its trailing backslash.
    AppPath = ExtractFilePath(AppExeFilePath);
    TempPath = GetTempDir();

    WindowsPath = QueryText([](wchar_t* b, DWORD n) { return GetWindowsDirectoryW(b, n); });
    SystemPath = QueryText([](wchar_t* b, DWORD n) { return GetSystemDirectoryW(b, n); });
    if (!WindowsPath.empty()) {
        WindowsPath = IncludeTrailingBackslash(WindowsPath);
        systemDisk = GetDiskNameFromPath(WindowsPath) + "\\";
    }
    if (!SystemPath.empty())
        SystemPath = IncludeTrailingBackslash(SystemPath);

    const std::string documents = getSpFolder(CSIDL_PERSONAL);
    // An empty documents folder, or one that does not exist, is replaced by TempPath.
    MyDocumentPath = documents.empty() ? TempPath : FolderOrTemp(documents);

    MyPicturePath = GetSpDirByName("My Pictures");
    MyMusicPath = GetSpDirByName("My Music");
    DesktopPath = GetSpDirByName("Desktop");
    MyVideodPath = GetSpDirByName("My Video");
    MyDownloadPath = GetSpDirByName("{374DE290-123F-4565-9164-39C4925E467B}");

    // Expansion leaves an unknown variable as written, so a remaining % means ProgramFiles is
    // unset and the global stays empty.
    const std::string programFiles = ExpandEnvirnnmentVariable("%ProgramFiles%");
    ProgramFilesPath =
        programFiles.find('%') == std::string::npos ? IncludeTrailingBackslash(programFiles) : "";
}

} // namespace KPath
