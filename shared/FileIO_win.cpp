#include <windows.h>

#include "shared/FileIO.h"
#include "base/win/FileBytes.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

namespace FileIO {

namespace {

DWORD Attributes(std::string_view path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(Win::toWide(path).c_str());
}

} // namespace

bool FileExists(std::string_view path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(std::string_view path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(std::string_view path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::uint64_t> FileSize(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Win::toWide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
}

std::optional<std::int64_t> FileWriteTime(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Win::toWide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return static_cast<std::int64_t>(std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 |
                                     data.ftLastWriteTime.dwLowDateTime);
}

std::optional<std::string> ReadBytes(std::string_view path) { return Win::ReadFileBytes(path); }

std::optional<std::string> ReadFirstBytes(std::string_view path, std::uint64_t maxBytes) {
    return Win::ReadFileStart(path, maxBytes);
}

bool WriteBytesAtomic(std::string_view path, std::string_view bytes) {
    return Win::WriteFileBytesAtomic(path, bytes);
}

bool CreateDirectoryTree(std::string_view path) { return Win::CreateFolderTree(path); }

bool CreateNewDirectory(std::string_view path) {
    return !path.empty() && CreateDirectoryW(Win::toWide(path).c_str(), nullptr);
}

bool RenameFile(std::string_view from, std::string_view to) {
    return MoveFileExW(Win::toWide(from).c_str(), Win::toWide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool RemoveTree(std::string_view folder) {
    const DWORD a = Attributes(folder);
    if (a == INVALID_FILE_ATTRIBUTES)
        return true;
    const std::wstring wide = Win::toWide(folder);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY))
        return DeleteFileW(wide.c_str()) != FALSE;
    // A junction or folder link is removed itself; what it points at is left alone.
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        for (const DirEntry& entry : ListDirectory(folder))
            RemoveTree(WithTrailingDelimiter(folder) + entry.name);
    }
    return RemoveDirectoryW(wide.c_str()) != FALSE;
}

} // namespace FileIO

namespace FileIO {

char PathDelimiter() { return '\\'; }

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

bool IsAbsolutePath(std::string_view path) {
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool driveRoot = drive && path[1] == ':' && IsPathDelimiter(path[2]);
    const bool shareRoot = path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]);
    return driveRoot || shareRoot;
}

std::vector<DirEntry> ListDirectory(std::string_view folder, std::string_view pattern) {
    std::vector<DirEntry> entries;
    if (folder.empty())
        return entries;
    const std::wstring search = Win::toWide(WithTrailingDelimiter(folder) + std::string(pattern));
    WIN32_FIND_DATAW data{};
    Win::UniqueFind find(FindFirstFileExW(search.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return entries;
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..")
            continue;
        entries.push_back({Win::fromWide(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0,
                           (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                           (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow});
    } while (FindNextFileW(find.get(), &data));
    return entries;
}

} // namespace FileIO
