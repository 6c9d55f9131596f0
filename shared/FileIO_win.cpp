#include <windows.h>

#include "FileIO.h"
#include "win/UniqueHandle.h"
#include "win/WideText.h"

namespace FileIO {

namespace {

DWORD Attributes(std::string_view path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(Win::toWide(path).c_str());
}

// The folder part of a path, without its trailing delimiter ("" when there is none).
std::wstring ParentOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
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

std::optional<std::string> ReadBytes(std::string_view path) {
    if (!FileExists(path))
        return std::nullopt;
    Win::UniqueFile file(CreateFileW(Win::toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    return bytes;
}

bool WriteBytesAtomic(std::string_view path, std::string_view bytes) {
    const std::wstring target = Win::toWide(path);
    const std::wstring folder = ParentOf(target);
    if (!folder.empty())
        CreateDirectoryTree(Win::fromWide(folder));
    const std::wstring temp = target + L".tmp";
    {
        Win::UniqueFile file(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return false;
        DWORD written = 0;
        const bool ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size() && FlushFileBuffers(file.get());
        if (!ok) {
            file.reset();
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

bool CreateDirectoryTree(std::string_view path) {
    if (path.empty())
        return false;
    if (DirectoryExists(path))
        return true;
    std::wstring wide = Win::toWide(path);
    while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/'))
        wide.pop_back();
    const std::wstring parent = ParentOf(wide);
    // Stop at the drive ("C:") or share root; everything below it is created one level at a time.
    if (!parent.empty() && parent.back() != L':' && !DirectoryExists(Win::fromWide(parent)))
        CreateDirectoryTree(Win::fromWide(parent));
    CreateDirectoryW(wide.c_str(), nullptr);
    return DirectoryExists(path);
}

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
